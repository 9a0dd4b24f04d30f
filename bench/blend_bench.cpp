// Pixel primitives on a full canvas: blends, premultiplication and the INI store, each
// with a plain copy of the same pixels as its bound.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/blend.h"
#include "platform/ini.h"
#include "support.h"

namespace km::bench {
namespace {

constexpr int kW = 380, kH = 480;

// A layer like a feature image: an opaque ellipse with a soft rim, transparent around it.
Raster layer(int w, int h) {
    Raster r(w, h);
    const double cx = w / 2.0, cy = h / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - cx) / (w * 0.45), dy = (y + 0.5 - cy) / (h * 0.45);
            const double edge = (1.0 - std::sqrt(dx * dx + dy * dy)) * w * 0.45 / 4; // 4 px rim
            const int a = edge <= 0 ? 0 : edge >= 1 ? 255 : int(edge * 255);
            r.set(x, y, makePixel((x * 3) & 255, (y * 5) & 255, (x + y) & 255, a));
        }
    premultiply(r);
    return r;
}

// The worst case for the branches: alpha jumps between 0, 128 and 255 from pixel to pixel.
Raster noisyLayer(int w, int h) {
    Raster r(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int a = (x * 7 + y * 3) % 5 == 0 ? 0 : (x + y) % 3 == 0 ? 128 : 255;
            r.set(x, y, makePixel((x * 3) & 255, (y * 5) & 255, (x + y) & 255, a));
        }
    premultiply(r);
    return r;
}

double copyBound() {
    const Raster src(kW, kH, makePixel(1, 2, 3));
    Raster dst(kW, kH);
    return secondsPerRun(
        [&] {
            std::memcpy(dst.data(), src.data(), src.pixelCount() * sizeof(Pixel));
            benchmark::ClobberMemory();
        },
        2000);
}

void BM_BlendFullCanvas(benchmark::State& state) {
    const Raster src = layer(kW, kH);
    Raster dst(kW, kH, makePixel(200, 180, 160));
    measure(state, copyBound(), [&] { alphaBlend(dst, dst.rect(), src, src.rect()); });
}
BENCHMARK(BM_BlendFullCanvas)->Unit(benchmark::kMicrosecond);

void BM_BlendFullCanvasNoisyAlpha(benchmark::State& state) {
    const Raster src = noisyLayer(kW, kH);
    Raster dst(kW, kH, makePixel(200, 180, 160));
    measure(state, copyBound(), [&] { alphaBlend(dst, dst.rect(), src, src.rect()); });
}
BENCHMARK(BM_BlendFullCanvasNoisyAlpha)->Unit(benchmark::kMicrosecond);

void BM_BlendStretchedBilinearNoisyAlpha(benchmark::State& state) {
    const Raster src = noisyLayer(300, 380);
    Raster dst(kW, kH, makePixel(200, 180, 160));
    measure(state, copyBound(), [&] { alphaBlend(dst, dst.rect(), src, src.rect()); });
}
BENCHMARK(BM_BlendStretchedBilinearNoisyAlpha)->Unit(benchmark::kMicrosecond);

void BM_BlendStretchedBilinear(benchmark::State& state) {
    const Raster src = layer(300, 380);
    Raster dst(kW, kH, makePixel(200, 180, 160));
    measure(state, copyBound(), [&] { alphaBlend(dst, dst.rect(), src, src.rect()); });
}
BENCHMARK(BM_BlendStretchedBilinear)->Unit(benchmark::kMicrosecond);

void BM_BlendStretchedNearest(benchmark::State& state) {
    const Raster src = layer(300, 380);
    Raster dst(kW, kH, makePixel(200, 180, 160));
    measure(state, copyBound(),
            [&] { alphaBlend(dst, dst.rect(), src, src.rect(), Sampling::Nearest); });
}
BENCHMARK(BM_BlendStretchedNearest)->Unit(benchmark::kMicrosecond);

void BM_PremultiplyFullCanvas(benchmark::State& state) {
    Raster straight(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            straight.set(x, y, makePixel(x & 255, y & 255, 77, (x * y) & 255));
    Raster r;
    measure(state, copyBound(), [&] {
        r = straight;
        premultiply(r);
    });
}
BENCHMARK(BM_PremultiplyFullCanvas)->Unit(benchmark::kMicrosecond);

// Eleven sections of 63 keys, the size of the portrait store: write every key of one section
// in one load and save, then read them all back.
void BM_IniSectionWriteAndRead(benchmark::State& state) {
    IniDocument doc = IniDocument::fromBytes("");
    for (int s = 0; s <= 10; ++s)
        for (int k = 0; k < 63; ++k)
            doc.set("hx" + std::to_string(s), "key" + std::to_string(k), "/app/照片/c01.mmp");
    const std::string bytes = doc.toBytes();
    double sink = 0;
    measure(state, 1e-3, [&] { // bound: 1 ms
        IniDocument d = IniDocument::fromBytes(bytes);
        for (int k = 0; k < 63; ++k)
            d.set("hx10", "key" + std::to_string(k), std::to_string(k));
        for (int k = 0; k < 63; ++k)
            sink += double(d.get("hx10", "key" + std::to_string(k)).size());
        sink += double(d.toBytes().size());
    });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_IniSectionWriteAndRead)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace km::bench
BENCHMARK_MAIN();

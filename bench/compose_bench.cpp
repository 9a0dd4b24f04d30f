// Recomposition, sketch and history costs, each with its ratio to a bound measured in the same
// run: the least the same work can cost on this machine.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "compose/compositor.h"
#include "compose/feature_image.h"
#include "compose/layers.h"
#include "platform/blend.h"
#include "platform/spanned_raster.h"
#include "retouch/sketch.h"
#include "retouch/skin_mask.h"
#include "support.h"

namespace km::bench {
namespace {

// Reads a file whole with plain read() calls into a buffer kept between calls; returns its size.
std::size_t rawRead(const std::string& path) {
    static std::vector<char> buf(std::size_t(8) << 20);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::size_t total = 0;
    for (ssize_t n; (n = ::read(fd, buf.data(), buf.size())) > 0;)
        total += std::size_t(n);
    ::close(fd);
    return total;
}

// A portrait's layers as a recomposition draws them, prepared beforehand: the files they come
// from, and each blend's picture premultiplied, stretched to its size, with its row spans.
struct PreparedPortrait {
    std::vector<std::string> files;
    std::vector<std::pair<SpannedRaster, Rect>> blends;
};

PreparedPortrait prepare(const Studio& s, const LayerOrder& order) {
    PreparedPortrait out;
    const Slots& slots = s.portrait().slots;
    for (Layer l : order) {
        if (l == Layer::Decorations) // the portraits measured have no decorations
            continue;
        const std::string path = featureFilePath(layerImagePath(l, slots));
        Result<Raster> img = loadFeatureImage(path);
        if (!img)
            continue;
        out.files.push_back(path);
        const SpannedRaster picture = SpannedRaster::of(std::move(*img));
        for (const Blit& b :
             layerBlits(l, slots, picture.pixels.width(), picture.pixels.height())) {
            if (!blendDraws(b.dst, picture.pixels, b.src))
                continue;
            out.blends.push_back(
                {SpannedRaster::stretched(picture, b.src, b.dst.w, b.dst.h), b.dst});
        }
    }
    return out;
}

// From memory: the background written over the composite, then one vectorised blend pass over
// the pixels of every layer that are not transparent.
void blendFromMemory(const PreparedPortrait& p, const Raster& background, Raster& composite) {
    std::memcpy(composite.data(), background.data(), background.pixelCount() * sizeof(Pixel));
    for (const auto& [layer, at] : p.blends)
        blendSpanned(composite, at.x, at.y, layer);
}

struct Bounds {
    double fromMemory = 0, fromDisk = 0;
};

// Both recomposition bounds for the studio's current portrait.
Bounds recompositionBounds(const Studio& s, const LayerOrder& order) {
    const PreparedPortrait p = prepare(s, order);
    const Raster& background = s.canvas().Picbeijing.persistent;
    Raster composite(background.width(), background.height());
    std::size_t sink = 0;
    Bounds b;
    b.fromMemory = secondsPerRun([&] { blendFromMemory(p, background, composite); }, 200);
    b.fromDisk = secondsPerRun(
        [&] {
            for (const std::string& f : p.files)
                sink += rawRead(f);
            blendFromMemory(p, background, composite);
        },
        100);
    benchmark::DoNotOptimize(sink);
    benchmark::DoNotOptimize(composite.data());
    return b;
}

void BM_ManualRecomposition(benchmark::State& state) {
    auto s = makeStudio();
    const Bounds b = recompositionBounds(*s, manualOrder());
    s->huaban_hecheng1(); // the layers are in memory from here on
    measure(state, b.fromMemory, [&] { s->huaban_hecheng1(); });
}
BENCHMARK(BM_ManualRecomposition)->Unit(benchmark::kMicrosecond);

void BM_ManualRecompositionColdCache(benchmark::State& state) {
    auto s = makeStudio();
    const Bounds b = recompositionBounds(*s, manualOrder());
    measure(
        state, b.fromDisk, [&] { s->huaban_hecheng1(); },
        [&] { s->compositor().layerCache().clear(); });
}
BENCHMARK(BM_ManualRecompositionColdCache)->Unit(benchmark::kMicrosecond);

void BM_RandomRecomposition(benchmark::State& state) {
    // The bound: the from-memory bound over a sample of the faces this studio composes.
    auto s = makeStudio();
    double bound = 0;
    constexpr int kSample = 16;
    for (int i = 0; i < kSample; ++i) {
        s->huaban_hecheng();
        bound += recompositionBounds(*s, automaticOrder()).fromMemory / kSample;
    }
    measure(state, bound, [&] { s->huaban_hecheng(); });
}
BENCHMARK(BM_RandomRecomposition)->Unit(benchmark::kMicrosecond);

void BM_Sketch(benchmark::State& state) {
    // The bound: one pass that reads each canvas and mask pixel and writes one grey pixel.
    auto s = makeStudio();
    s->huaban_hecheng1();
    const Raster& mask = skinMask();
    const Raster& canvas = s->canvas().Pichuaban1.working;
    Raster out(canvas.width(), canvas.height());
    const double bound = secondsPerRun(
        [&] {
            const Pixel* c = canvas.data();
            const Pixel* m = mask.data();
            Pixel* o = out.data();
            for (std::size_t i = 0, n = out.pixelCount(); i < n; ++i) {
                const Pixel v = ((c[i] >> 8) & 0xFF) * ((m[i] >> 16) & 0xFF) >> 8;
                o[i] = 0xFF000000u | v * 0x010101u;
            }
            benchmark::ClobberMemory();
        },
        500);
    s->sumiao(); // the skin mask is built once, at the first sketch
    measure(state, bound, [&] { s->sumiao(); });
}
BENCHMARK(BM_Sketch)->Unit(benchmark::kMicrosecond);

// Writes bytes durably as any replacing save must: a temporary file written and flushed,
// renamed over the target, the folder flushed.
void rawDurableWrite(const std::string& folder, const std::string& bytes) {
    const std::string tmp = folder + "bound.tmp", path = folder + "bound.ini";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::fsync(fd);
    ::close(fd);
    ::rename(tmp.c_str(), path.c_str());
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::string fileBytes(const std::string& path) {
    std::string out(std::size_t(1) << 16, '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t n = fd < 0 ? 0 : ::read(fd, out.data(), out.size());
    if (fd >= 0)
        ::close(fd);
    out.resize(std::size_t(std::max<ssize_t>(n, 0)));
    return out;
}

void BM_Snapshot(benchmark::State& state) {
    // The bound: writing the snapshot's bytes durably with plain system calls.
    auto s = makeStudio();
    s->huifu_baochun();
    const std::string bytes = fileBytes(s->history().snapshotPath(1));
    const std::string folder = s->app().tempFolder();
    const double bound = secondsPerRun([&] { rawDurableWrite(folder, bytes); }, 20);
    measure(state, bound, [&] { s->huifu_baochun(); });
    s->gb();
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMicrosecond);

// Reading a snapshot with read() and one pass over its bytes.
double readSnapshotBound(const std::string& path) {
    std::size_t sink = 0;
    const double t = secondsPerRun(
        [&] {
            const std::string b = fileBytes(path);
            for (char c : b)
                sink += std::size_t(c == '=');
        },
        200);
    benchmark::DoNotOptimize(sink);
    return t;
}

void BM_Undo(benchmark::State& state) {
    // The history step alone: reading snapshot 2 back into the slots.
    auto s = makeStudio();
    for (int i = 0; i < 3; ++i)
        s->huifu_baochun();
    Slots slots = s->portrait().slots;
    const double bound = readSnapshotBound(s->history().snapshotPath(2));
    measure(state, bound, [&] { benchmark::DoNotOptimize(s->history().restore(2, slots)); });
    s->gb();
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMicrosecond);

void BM_UndoWithRecomposition(benchmark::State& state) {
    // The bound: reading the snapshot plus the from-memory recomposition bound.
    auto s = makeStudio();
    for (int i = 0; i < 3; ++i)
        s->huifu_baochun();
    const double bound = readSnapshotBound(s->history().snapshotPath(2)) +
                         recompositionBounds(*s, manualOrder()).fromMemory;
    s->recompose();
    measure(state, bound, [&] {
        s->history().restore(2, s->portrait().slots);
        s->recompose();
    });
    s->gb();
}
BENCHMARK(BM_UndoWithRecomposition)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace km::bench

BENCHMARK_MAIN();

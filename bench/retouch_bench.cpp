// The canvas tools and the skin tone on a composed portrait. Each reports its mean against a
// bound measured in the same run (a plain pass over the same pixels) or, where the target is a
// fixed time, against that time.
#include <benchmark/benchmark.h>

#include "retouch/brush_line.h"
#include "retouch/canvas_tools.h"
#include "retouch/skin_mask.h"
#include "retouch/skin_tone.h"
#include "support.h"

namespace km::bench {
namespace {

// The least a skin-tone adjustment can cost: one pass that reads the source and the mask and
// writes the canvas.
double readSourceAndMaskWriteCanvas(const Canvas& c, Raster& out) {
    const Raster& src = c.Pichuaban1.working;
    const Raster& mask = skinMask();
    for (int y = 0; y < src.height(); ++y) {
        const Pixel* s = src.row(y);
        const Pixel* m = mask.row(y);
        Pixel* d = out.row(y);
        for (int x = 0; x < src.width(); ++x)
            d[x] = s[x] ^ (m[x] << 24);
    }
    benchmark::ClobberMemory();
    return 0;
}

void BM_SkinTone(benchmark::State& state) {
    auto s = makeStudio();
    s->huaban_hecheng1();
    Canvas& c = s->canvas();
    Raster out(kCanvasWidth, kCanvasHeight);
    skinMask(); // built once, at the first use
    const double bound = secondsPerRun([&] { readSourceAndMaskWriteCanvas(c, out); }, 200);
    int value = 0;
    measure(state, bound, [&] {
        value = value == 30 ? -30 : value + 1;
        // The window's progress bar is told once per band of columns.
        adjustSkinTone(c, 0, {value, 0, 0}, false,
                       [](int columns) { benchmark::DoNotOptimize(columns); });
    });
    state.counters["target_ratio"] = state.counters["mean_us"] / 5000.0; // at most 5 ms
}
BENCHMARK(BM_SkinTone)->Unit(benchmark::kMicrosecond);

// Fixed targets: the deform release at most 1 ms; soften and clone steps well under 0.1 ms;
// a brush segment of width 15 under 0.05 ms.

void runStep(benchmark::State& state, ToolMode mode, double bound) {
    auto s = makeStudio();
    s->huaban_hecheng1();
    Canvas& c = s->canvas();
    ToolState& t = s->tools();
    t.mode = mode;
    t.cloneSource = {150, 200};
    canvasEvent(t, c, {CanvasEventKind::Press, kLeftButton, 0, 190, 210});
    double x = 190;
    measure(state, bound, [&] {
        x = x >= 230 ? 150 : x + 3; // a drag across the face and back
        canvasEvent(t, c, {CanvasEventKind::Move, kLeftButton, 0, x, 210 + (x - 190) / 4});
    });
}

void BM_SoftenStep(benchmark::State& state) {
    runStep(state, ToolMode::Soften, 1e-4);
}
BENCHMARK(BM_SoftenStep)->Unit(benchmark::kMicrosecond);

void BM_CloneStep(benchmark::State& state) {
    runStep(state, ToolMode::Clone, 1e-4);
}
BENCHMARK(BM_CloneStep)->Unit(benchmark::kMicrosecond);

void BM_RestoreStep(benchmark::State& state) {
    auto s = makeStudio();
    s->huaban_hecheng1();
    double x = 190;
    measure(state, 1e-4, [&] {
        x = x >= 230 ? 150 : x + 3;
        canvasEvent(s->tools(), s->canvas(), {CanvasEventKind::Move, kRightButton, 0, x, 210});
    });
}
BENCHMARK(BM_RestoreStep)->Unit(benchmark::kMicrosecond);

void BM_BrushSegmentWidth15(benchmark::State& state) {
    Raster canvas(kCanvasWidth, kCanvasHeight, makePixel(230, 200, 180));
    double x = 150;
    measure(state, 5e-5, [&] {
        const double x0 = x;
        x = x >= 230 ? 150 : x + 6; // a mouse step of about 7 pixels
        drawBrushLine(canvas, {x0, 200}, {x, 204}, 15, makePixel(20, 20, 20));
    });
}
BENCHMARK(BM_BrushSegmentWidth15)->Unit(benchmark::kMicrosecond);

// The whole brush step: the segment, the commit and the copy into the mirror.
void BM_BrushStepWidth15(benchmark::State& state) {
    auto s = makeStudio();
    s->huaban_hecheng1();
    ToolState& t = s->tools();
    t.brushSize = 15;
    canvasEvent(t, s->canvas(), {CanvasEventKind::Press, kLeftButton, 0, 150, 200});
    double x = 150;
    measure(state, 5e-5, [&] {
        x = x >= 230 ? 150 : x + 6;
        canvasEvent(t, s->canvas(), {CanvasEventKind::Move, kLeftButton, 0, x, 204});
    });
}
BENCHMARK(BM_BrushStepWidth15)->Unit(benchmark::kMicrosecond);

void BM_DeformRelease(benchmark::State& state) {
    auto s = makeStudio();
    s->huaban_hecheng1();
    ToolState& t = s->tools();
    t.mode = ToolMode::Deform;
    double x = 180;
    measure(state, 1e-3, [&] {
        x = x >= 200 ? 180 : x + 1;
        canvasEvent(t, s->canvas(), {CanvasEventKind::Press, kLeftButton, 0, x - 20, 230});
        canvasEvent(t, s->canvas(), {CanvasEventKind::Release, kLeftButton, 0, x, 240});
    });
}
BENCHMARK(BM_DeformRelease)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace km::bench

BENCHMARK_MAIN();

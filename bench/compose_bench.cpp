// Recomposition, sketch and history costs, each with its ratio to its bound.
#include <benchmark/benchmark.h>

#include "compose/compositor.h"
#include "compose/feature_image.h"
#include "compose/layers.h"
#include "retouch/sketch.h"
#include "support.h"

namespace km::bench {
namespace {

// The least a manual recomposition can cost: reading the layer files and one pass over their
// pixels.
double readAndTouchLayers(Studio& s) {
    const Slots& slots = s.portrait().slots;
    std::uint64_t sum = 0;
    for (Layer l : manualOrder()) {
        if (l == Layer::Decorations)
            continue;
        Result<Raster> r = readFeatureImageStraight(layerImagePath(l, slots));
        if (!r)
            continue;
        const Pixel* p = r->data();
        for (std::size_t i = 0; i < r->pixelCount(); ++i)
            sum += p[i] >> 24;
    }
    return double(sum);
}

void BM_ManualRecomposition(benchmark::State& state) {
    auto s = makeStudio();
    double sink = 0;
    const double bound = secondsPerRun([&] { sink += readAndTouchLayers(*s); }, 50);
    benchmark::DoNotOptimize(sink);
    measure(state, bound, [&] { s->huaban_hecheng1(); });
}
BENCHMARK(BM_ManualRecomposition)->Unit(benchmark::kMicrosecond);

void BM_RandomRecomposition(benchmark::State& state) {
    auto s = makeStudio();
    measure(state, 2e-3, [&] { s->huaban_hecheng(); }); // bound: 2 ms
}
BENCHMARK(BM_RandomRecomposition)->Unit(benchmark::kMicrosecond);

void BM_Sketch(benchmark::State& state) {
    auto s = makeStudio();
    s->huaban_hecheng1();
    s->sumiao();                                // the skin mask is built once, at the first sketch
    measure(state, 1e-3, [&] { s->sumiao(); }); // bound: 1 ms
}
BENCHMARK(BM_Sketch)->Unit(benchmark::kMicrosecond);

void BM_Snapshot(benchmark::State& state) {
    auto s = makeStudio();
    measure(state, 1e-3, [&] { s->huifu_baochun(); }); // bound: 1 ms
    s->gb();
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMicrosecond);

void BM_Undo(benchmark::State& state) {
    // Undo reads a snapshot and recomposes; the bound of 1 ms is for the history step itself.
    auto s = makeStudio();
    for (int i = 0; i < 3; ++i)
        s->huifu_baochun();
    Slots slots = s->portrait().slots;
    measure(state, 1e-3, [&] { benchmark::DoNotOptimize(s->history().restore(2, slots)); });
    s->gb();
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMicrosecond);

void BM_UndoWithRecomposition(benchmark::State& state) {
    auto s = makeStudio();
    for (int i = 0; i < 3; ++i)
        s->huifu_baochun();
    double sink = 0;
    const double bound = secondsPerRun([&] { sink += readAndTouchLayers(*s); }, 50);
    benchmark::DoNotOptimize(sink);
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

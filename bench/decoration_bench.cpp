// Placing a mark and the one-shot effects, each with its ratio to its bound.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "compose/feature_image.h"
#include "platform/bmp.h"
#include "platform/dirlist.h"
#include "retouch/decoration.h"
#include "retouch/sketch.h"
#include "support.h"

namespace km::bench {
namespace {

// The big mole of the library, or a mark of the same kind when the library has none.
void chooseMole(Studio& s) {
    s.chooseMark(2, 5);
    if (fileExists(s.decoration().mark.colourFile))
        return;
    const std::string dir = s.app().folder("temp");
    Raster colour(50, 30, makePixel(60, 40, 30, 255)), tmpl(50, 30, makePixel(255, 255, 255, 255));
    writeFeatureImage(dir + "bench-mark.mmp", colour);
    writeFeatureImage(dir + "bench-markp.mmp", tmpl);
    s.decoration().mark = {dir + "bench-mark.mmp", dir + "bench-markp.mmp", 25, 15};
}

// Placing a mark: stamp, recomposition and the snapshot pairs. Bound: one recomposition plus
// the two BMP writes of the layer's pictures.
void BM_PlaceMark(benchmark::State& state) {
    auto s = makeStudio();
    s->huaban_hecheng1();
    chooseMole(*s);
    const std::string a = s->app().file("temp", "bound.bmp"),
                      b = s->app().file("temp", "boundp.bmp");
    const double bound = secondsPerRun(
        [&] {
            s->huaban_hecheng1();
            writeBmp24(a, s->canvas().PicRGB.persistent);
            writeBmp24(b, s->canvas().PicA.persistent);
        },
        20);
    int k = 0;
    measure(state, bound, [&] {
        // Marks walk over the cheek so each stamp lands on earlier ones.
        s->xiushiPlace(150 + (k % 40), 260 + (k % 17));
        ++k;
    });
    s->gb();
}
BENCHMARK(BM_PlaceMark)->Unit(benchmark::kMicrosecond);

// Each one-shot effect: bound 1 ms.
void BM_Effect(benchmark::State& state) {
    auto s = makeStudio();
    s->huaban_hecheng1();
    const Effect e = Effect(state.range(0));
    s->applyEffect(e); // the skin mask is built once, at the first light sketch
    measure(state, 1e-3, [&] { s->applyEffect(e); });
}
BENCHMARK(BM_Effect)
    ->ArgName("effect")
    ->DenseRange(int(Effect::Grey), int(Effect::Threshold))
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace km::bench

BENCHMARK_MAIN();

// Opening a browser tab (listing, sorting, six thumbnails) and drawing one page, each against
// its bound: listing the folder and reading the page's files with one pass over their pixels.
// A page must be drawn within 10 ms. Means and bounds are this thread's CPU time; the
// benchmark's own Time column is wall time.
#include <benchmark/benchmark.h>

#include "compose/browser.h"
#include "compose/feature_image.h"
#include "platform/dirlist.h"
#include "support.h"

namespace km::bench {
namespace {

double readAndTouchPage(const Browser& b) {
    std::uint64_t sum = 0;
    for (int i = 0; i < b.thumbnailsOnPage(); ++i) {
        Result<Raster> r = readFeatureImageStraight(b.entryAt(i));
        if (!r)
            continue;
        const Pixel* p = r->data();
        for (std::size_t k = 0; k < r->pixelCount(); ++k)
            sum += p[k] >> 24;
    }
    return double(sum);
}

std::uint64_t drawPage(const Browser& b) {
    std::uint64_t sum = 0;
    for (int i = 0; i < b.thumbnailsOnPage(); ++i) {
        Result<Raster> t = loadThumbnail(b.category(), b.entryAt(i));
        if (t)
            sum += t->at(50 % t->width(), 20);
    }
    return sum;
}

// Opening: listing, sorting and drawing the first page.
void BM_OpenBrowserTab(benchmark::State& state) {
    auto s = makeStudio();
    const Category c = Category(state.range(0));
    Browser b;
    b.open(s->app(), s->portrait(), c);
    double sink = 0;
    const double bound = secondsPerRun(
        [&] {
            sink += double(listFiles(b.tkFolder(), b.namePattern()).size());
            sink += readAndTouchPage(b);
        },
        20);
    std::uint64_t drawn = 0;
    measure(state, bound, [&] {
        b.open(s->app(), s->portrait(), c);
        drawn += drawPage(b);
    });
    benchmark::DoNotOptimize(sink);
    benchmark::DoNotOptimize(drawn);
    state.counters["thumbnails"] = b.thumbnailsOnPage();
}
BENCHMARK(BM_OpenBrowserTab)
    ->Arg(int(Category::Hair))
    ->Arg(int(Category::Face))
    ->Arg(int(Category::Eyebrows))
    ->Arg(int(Category::Eyes))
    ->Arg(int(Category::Nose))
    ->Arg(int(Category::Clothing))
    ->Unit(benchmark::kMicrosecond);

// One page of six thumbnails from an open listing (what "下一页" draws).
void BM_DrawPage(benchmark::State& state) {
    auto s = makeStudio();
    const Category c = Category(state.range(0));
    Browser b;
    b.open(s->app(), s->portrait(), c);
    double sink = 0;
    const double bound = secondsPerRun([&] { sink += readAndTouchPage(b); }, 20);
    std::uint64_t drawn = 0;
    const double mean = measure(state, bound, [&] { drawn += drawPage(b); });
    state.counters["within_10ms"] = mean <= 10e-3 ? 1 : 0;
    benchmark::DoNotOptimize(sink);
    benchmark::DoNotOptimize(drawn);
    state.counters["thumbnails"] = b.thumbnailsOnPage();
}
BENCHMARK(BM_DrawPage)
    ->Arg(int(Category::Hair))
    ->Arg(int(Category::Face))
    ->Arg(int(Category::Eyes))
    ->Arg(int(Category::Clothing))
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace km::bench
BENCHMARK_MAIN();

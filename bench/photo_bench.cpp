// Photographs and portrait files: importing a large JPEG, a colour step and opening a template,
// each with its ratio to a bound measured in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <turbojpeg.h>
#include <unistd.h>

#include "photo/photo_adjust.h"
#include "platform/file_io.h"
#include "store/portrait_files.h"
#include "support.h"
#include "support/jpeg_fixture.h"

namespace km::bench {
namespace {

std::string scratchFile(const std::string& name) {
    static const std::string folder = [] {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("kesmori-photo-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    return folder + "/" + name;
}

// A 4000 x 3000 picture with the detail of a photograph (smooth shading plus grain), as a
// phone writes it: 4:2:0 at quality 90, a few megabytes.
const std::string& phonePhoto() {
    static const std::string bytes = [] {
        Raster r(4000, 3000);
        std::uint32_t seed = 12345;
        for (int y = 0; y < r.height(); ++y) {
            Pixel* row = r.row(y);
            for (int x = 0; x < r.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int grain = int(seed >> 27) - 16;
                const int shade = int(100 + 80 * std::sin(x * 0.003) * std::cos(y * 0.004));
                row[x] = makePixel(std::clamp(shade + grain, 0, 255),
                                   std::clamp(shade / 2 + 60 + grain, 0, 255),
                                   std::clamp(200 - shade / 2 + grain, 0, 255));
            }
        }
        tjhandle tj = tjInitCompress();
        unsigned char* out = nullptr;
        unsigned long size = 0;
        tjCompress2(tj, reinterpret_cast<const unsigned char*>(r.data()), r.width(), r.width() * 4,
                    r.height(), TJPF_BGRA, &out, &size, TJSAMP_420, 90, 0);
        std::string b(reinterpret_cast<char*>(out), size);
        tjFree(out);
        tjDestroy(tj);
        return b;
    }();
    return bytes;
}

// Bound: libjpeg-turbo's own decoder at the same reduced scale (a quarter: 1000 x 750, the
// smallest that still covers 380 x 480), from memory, nothing else.
void BM_ImportLargeJpeg(benchmark::State& state) {
    const std::string& jpeg = phonePhoto();
    const std::string path = scratchFile("phone.jpg");
    writeFileReplacing(path, jpeg);
    tjhandle tj = tjInitDecompress();
    std::vector<unsigned char> out(1000 * 750 * 4);
    const double bound = secondsPerRun(
        [&] {
            tjDecompress2(tj, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(),
                          out.data(), 1000, 1000 * 4, 750, TJPF_BGRA, 0);
        },
        10);
    tjDestroy(tj);
    auto s = makeStudio();
    const double mean = measure(state, bound, [&] {
        if (!importPhoto(*s, path))
            state.SkipWithError("import failed");
    });
    state.counters["file_kb"] = double(jpeg.size()) / 1024;
    state.counters["limit_ms"] = 40;
    state.counters["within_limit"] = mean <= 40e-3 ? 1 : 0;
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportLargeJpeg)->Unit(benchmark::kMillisecond);

// Bound: 1 ms plus the recomposition the step triggers, measured alone.
void BM_ColourStep(benchmark::State& state) {
    auto s = makeStudio();
    const std::string path = scratchFile("photo.jpg");
    writeFileReplacing(path, test::encodeJpeg(Raster(380, 480, makePixel(120, 110, 100)), 90));
    importPhoto(*s, path);
    const double recompose = secondsPerRun([&] { s->recompose(); }, 20);
    int v = 1;
    measure(state, 1e-3 + recompose, [&] {
        colourStep(*s, ColourStep::Brightness, v);
        v = -v; // back and forth, so the photograph never saturates
    });
    std::filesystem::remove(path);
}
BENCHMARK(BM_ColourStep)->Unit(benchmark::kMicrosecond);

// The colour step's own pixel work, for the 1 ms part of the bound above.
void BM_ColourStepPixelsOnly(benchmark::State& state) {
    Raster r(380, 480, makePixel(120, 110, 100));
    int v = 1;
    measure(state, 1e-3, [&] {
        shiftColour(r, ColourStep::CyanRed, v);
        v = -v;
    });
}
BENCHMARK(BM_ColourStepPixelsOnly)->Unit(benchmark::kMicrosecond);

// Opening a template (reading it and its decoration pictures, recomposing) against one
// recomposition; the target is a ratio of at most 1.5.
void BM_OpenTemplate(benchmark::State& state) {
    auto s = makeStudio();
    s->recompose();
    const std::string path = scratchFile("portrait.mb");
    if (!saveTemplate(*s, path)) {
        state.SkipWithError("template could not be saved");
        return;
    }
    const double bound = secondsPerRun([&] { s->recompose(); }, 20);
    measure(state, bound, [&] {
        if (!s->openTemplate(path))
            state.SkipWithError("template could not be opened");
        s->recompose();
    });
    for (const char* tail : {"", "t", "b", "p"})
        std::filesystem::remove(path + tail);
}
BENCHMARK(BM_OpenTemplate)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace km::bench

BENCHMARK_MAIN();

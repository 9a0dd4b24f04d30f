// Soak: 10,000 automatic-portrait ticks (a random face and its history snapshot each) through
// the studio, as a long unattended run makes them. Reports the resident memory at the start,
// after a warm-up of 1,000 ticks and at the end (it must stay flat: growth_kb near 0), and the
// files in the temporary folder at the end and after the exit clean-up.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/dirlist.h"
#include "platform/random.h"
#include "support.h"

namespace km::bench {
namespace {

namespace fs = std::filesystem;

double residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// A private application folder: the library's folders linked, a temporary folder of its own,
// so the run's snapshots never land in the shared library.
std::string privateFolder() {
    const std::string root =
        (fs::temp_directory_path() / ("kesmori-soak-" + std::to_string(getpid()))).string();
    fs::create_directories(root + "/temp");
    for (const auto& e : fs::directory_iterator(appFolder())) {
        const std::string name = e.path().filename().string();
        if (name != "temp" && !fs::exists(root + "/" + name))
            fs::create_directory_symlink(e.path(), root + "/" + name);
    }
    return root;
}

void BM_AutomaticTicks(benchmark::State& state) {
    const int ticks = int(state.range(0));
    const std::string root = privateFolder();
    for (auto _ : state) {
        Studio studio{AppFolder(root), std::make_unique<SeededRandom>(2026)};
        studio.CHUSHI_MOBAN();
        const double start = residentKb();
        double warm = start;
        int failed = 0;
        for (int i = 1; i <= ticks; ++i) {
            failed += !studio.randomFace().ok();
            studio.takeMessages(); // the status line takes them on every tick
            if (i == ticks / 10)
                warm = residentKb();
        }
        const double end = residentKb();
        const std::size_t left = listFiles(studio.app().tempFolder()).size();
        studio.gb();
        const std::size_t afterExit = listFiles(studio.app().tempFolder()).size();
        state.counters["rss_start_kb"] = start;
        state.counters["rss_warm_kb"] = warm;
        state.counters["rss_end_kb"] = end;
        state.counters["growth_kb"] = end - warm;
        state.counters["temp_files"] = double(left);
        state.counters["temp_after_exit"] = double(afterExit);
        state.counters["failed_ticks"] = failed;
    }
    fs::remove_all(root);
}
BENCHMARK(BM_AutomaticTicks)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace km::bench

BENCHMARK_MAIN();

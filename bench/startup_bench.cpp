// Start-up: from process start to the main window's first paint, with the generated library.
// Runs the program with --startup-probe, which starts at once, reports the time measured from
// the kernel's process start time and exits.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string buildDir() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::string program() {
    if (const char* p = std::getenv("KM_KESMORI"))
        return p;
    return buildDir() + "/bin/kesmori";
}

std::string appFolder() {
    if (const char* p = std::getenv("KM_APP_FOLDER"))
        return p;
    return buildDir() + "/kesmori";
}

// Milliseconds the program reported, or a negative value when it did not start.
double runOnce(const std::string& command) {
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return -1;
    double ms = -1;
    char line[256];
    while (std::fgets(line, sizeof line, out))
        std::sscanf(line, "main window shown after %lf ms", &ms);
    pclose(out);
    return ms;
}

void BM_StartupToMainWindowShown(benchmark::State& state) {
    if (!fs::exists(program()) || !fs::is_directory(appFolder())) {
        state.SkipWithError("program or generated application folder missing");
        return;
    }
    // A desktop when there is one (for example under xvfb-run), else the offscreen platform.
    const std::string platform = std::getenv("DISPLAY") ? "" : "QT_QPA_PLATFORM=offscreen ";
    const std::string command = platform + "'" + program() + "' --startup-probe --app-folder '" +
                                appFolder() + "' 2>/dev/null";
    for (auto _ : state) {
        const double ms = runOnce(command);
        if (ms < 0) {
            state.SkipWithError("the program reported no start-up time");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["target_ms"] = 500;
}
BENCHMARK(BM_StartupToMainWindowShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

BENCHMARK_MAIN();

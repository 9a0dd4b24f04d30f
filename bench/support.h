#pragma once
// Shared set-up for the benchmarks: the generated library when it exists, else a fixture library
// of realistic image sizes in a temporary folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>

#include "compose/studio.h"

namespace km::bench {

// The application folder to measure on: $KM_APP_FOLDER when it holds a library, else a fixture
// library made once per process.
const std::string& appFolder();

// A studio on that folder with the initial template (or a full fixture portrait) loaded.
std::unique_ptr<Studio> makeStudio(std::uint64_t seed = 1);

// CPU seconds of this thread: unlike wall time, not inflated by other work on the machine.
inline double threadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// CPU seconds of fn per run: after one warm-up run, the fastest of five batches of reps runs,
// so a bound is not inflated by a cold cache or a busy moment.
template <class F> double secondsPerRun(F&& fn, int reps) {
    fn();
    double best = 1e300;
    for (int batch = 0; batch < 5; ++batch) {
        const double t0 = threadSeconds();
        for (int i = 0; i < reps; ++i)
            fn();
        best = std::min(best, (threadSeconds() - t0) / reps);
    }
    return best;
}

// Runs work in the benchmark loop, reports its mean CPU time against bound seconds as the
// counters mean_us, bound_us and ratio, and returns the mean.
// setup runs before each run of work, untimed.
template <class F, class S>
double measure(benchmark::State& state, double bound, F&& work, S&& setup) {
    double total = 0;
    for (auto _ : state) {
        setup();
        const double t0 = threadSeconds();
        work();
        benchmark::ClobberMemory();
        total += threadSeconds() - t0;
    }
    const double mean = total / double(state.iterations());
    state.counters["mean_us"] = mean * 1e6;
    state.counters["bound_us"] = bound * 1e6;
    state.counters["ratio"] = mean / bound;
    return mean;
}
template <class F> double measure(benchmark::State& state, double bound, F&& work) {
    return measure(state, bound, std::forward<F>(work), [] {});
}

} // namespace km::bench

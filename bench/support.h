#pragma once
// Shared set-up for the benchmarks: the generated library when it exists, else a fixture library
// of realistic image sizes in a temporary folder.
#include <chrono>
#include <memory>
#include <string>

#include "app/studio.h"

namespace km::bench {

// The application folder to measure on: $KM_APP_FOLDER when it holds a library, else a fixture
// library made once per process.
const std::string& appFolder();

// A studio on that folder with the initial template (or a full fixture portrait) loaded.
std::unique_ptr<Studio> makeStudio(std::uint64_t seed = 1);

// Wall-clock seconds of fn averaged over reps runs.
template <class F> double secondsPerRun(F&& fn, int reps) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i)
        fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
}

} // namespace km::bench

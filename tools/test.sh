#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (core, windows, generated library,
# renderer), the core again under AddressSanitizer and UndefinedBehaviorSanitizer, and each
# fuzzing harness over its kept regressions and for a short while from its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESMORI_SANITIZE=ON \
  -DKESMORI_UI=OFF -DKESMORI_BENCH=OFF
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# 30 s per harness from a fixed seed, so that a finding here repeats on any machine; any
# finding fails the run (tools/fuzz.sh runs long campaigns from new seeds).
FUZZ_SEED=1 tools/fuzz-run.sh 30

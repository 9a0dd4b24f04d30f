#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz and runs each one: first over the inputs kept in fuzz/regressions/<name>, then
# for SECONDS seconds from its seed corpus. A finding fails the run; its input is copied into
# fuzz/regressions/<name> so the next runs replay it.
# Usage: tools/fuzz-run.sh SECONDS [NAME...]   (names: bmp, feature_image, ini, record, ...)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?seconds per harness}
shift
jobs=$(nproc)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DKESMORI_FUZZ=ON -DKESMORI_UI=OFF -DKESMORI_TESTS=OFF \
  -DKESMORI_BENCH=OFF -DKM_FUZZ_LIBRARY="$PWD/build/kesmori" >/dev/null
cmake --build build-fuzz -j"$jobs"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do
    n=$(basename "$f" _fuzz.cpp)
    names+=("$n")
  done
fi

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for n in "${names[@]}"; do
  bin=build-fuzz/fuzz/fuzz-$n
  corpus=build-fuzz/fuzz/corpus/$n
  work=build-fuzz/fuzz/work/$n
  kept=fuzz/regressions/$n
  found=build-fuzz/fuzz/found/$n
  mkdir -p "$corpus" "$work" "$kept" "$found"
  echo "== $n: regressions"
  if compgen -G "$kept/*" >/dev/null; then
    "$bin" -rss_limit_mb=2048 "$kept"/* || status=1
  fi
  echo "== $n: $seconds s"
  # -rss_limit_mb: a reader that allocates what a header claims is a finding too.
  if ! "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 \
      -timeout=10 -max_len=65536 -print_final_stats=1 -artifact_prefix="$found/" \
      "$work" "$corpus" 2>&1 | tee "build-fuzz/fuzz/$n.log" | grep -E "^#|ERROR|SUMMARY|stat::" ; then
    :
  fi
  if grep -qE "ERROR: (AddressSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|SUMMARY: |runtime error" \
      "build-fuzz/fuzz/$n.log"; then
    echo "!! $n: finding; input kept in $kept"
    cp "$found"/* "$kept"/ 2>/dev/null || true
    status=1
  fi
done
exit $status

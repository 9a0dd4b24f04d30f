#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz and runs each one: first over the inputs kept in fuzz/regressions/<name>, then
# for SECONDS seconds from its seed corpus. A finding fails the run; its input is copied into
# fuzz/regressions/<name> so the next runs replay it.
# Usage: tools/fuzz-run.sh SECONDS [NAME...]   (names: bmp, feature_image, ini, record, ...)
# FUZZ_SEED=N fixes libFuzzer's seed, so that a short run repeats on another machine what it
# did here; without it every run takes a new path.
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
seed_args=()
if [ -n "${FUZZ_SEED:-}" ]; then
  seed_args=(-seed="$FUZZ_SEED")
fi
status=0
summary=()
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
  if ! "$bin" "${seed_args[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 \
      -timeout=10 -max_len=65536 -print_final_stats=1 -artifact_prefix="$found/" \
      "$work" "$corpus" 2>&1 | tee "build-fuzz/fuzz/$n.log" | grep -E "^#|ERROR|SUMMARY|stat::" ; then
    :
  fi
  if grep -qE "ERROR: (AddressSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|SUMMARY: |runtime error" \
      "build-fuzz/fuzz/$n.log"; then
    echo "!! $n: finding; input kept in $kept"
    cp "$found"/* "$kept"/ 2>/dev/null || true
    status=1
    result="FINDING"
  else
    result="clean"
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/fuzz/$n.log")
  cov=$(grep -oE "^#[0-9]+[[:space:]]+(DONE|INITED|NEW|REDUCE|pulse).*cov: [0-9]+ ft: [0-9]+" \
    "build-fuzz/fuzz/$n.log" | tail -1 | grep -oE "cov: [0-9]+ ft: [0-9]+" || true)
  summary+=("$(printf '%-18s %-8s executions %-10s %s' "$n" "$result" "${execs:-?}" "${cov:-}")")
done
# Last, so that a log cut to its end still says which harness failed and why.
echo "== fuzzing summary (${seconds} s each)"
for line in "${summary[@]}"; do
  echo "$line"
done
for n in "${names[@]}"; do
  grep -hE "ERROR: (AddressSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|SUMMARY: |runtime error|^Base64: " \
    "build-fuzz/fuzz/$n.log" | sed "s/^/$n: /" || true
done
exit $status

#!/usr/bin/env bash
# A long fuzzing campaign on demand: each harness for MINUTES minutes (10 by default), one at a
# time at low priority. Inputs that fail are kept in fuzz/regressions/<name>, which the test
# script replays; commit them with the fix.
# Usage: tools/fuzz.sh [MINUTES] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
shift || true
exec nice -n 10 tools/fuzz-run.sh $((minutes * 60)) "$@"

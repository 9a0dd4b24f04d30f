#!/bin/bash
# The helper programs' command lines: help is printed, a bad option is refused with the usage,
# and neither ever takes an option for a folder to write into.
#   command_lines_test.sh BUILD_FOLDER SOURCE_FOLDER
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
library=$build/tools/library/kesmori-library
render=$build/kesmori-render

cd "$work" || exit 1
# kesmori-library: for help and for every kind of bad option, the usage and nothing written.
for args in "--help" "-h" "--bogus" "-x" "" "a b"; do
    # shellcheck disable=SC2086
    QT_QPA_PLATFORM=offscreen "$library" $args >out.txt 2>err.txt
    status=$?
    case "$args" in
    --help | -h) [ "$status" -eq 0 ] || fail "kesmori-library $args exits $status" ;;
    *) [ "$status" -eq 2 ] || fail "kesmori-library '$args' exits $status, not 2" ;;
    esac
    grep -q '用法：kesmori-library' out.txt err.txt || fail "kesmori-library '$args' shows no usage"
    left=$(find . -mindepth 1 -not -name out.txt -not -name err.txt)
    [ -z "$left" ] || fail "kesmori-library '$args' created: $left"
    rm -f out.txt err.txt
done

# kesmori-render --help: every option the parser knows is listed.
"$render" --help >help.txt 2>err.txt || fail "kesmori-render --help exits non-zero"
options=$(grep -o 'a == "--[a-z-]*"' "$source/tools/render/render.cpp" | grep -o -- '--[a-z-]*' | sort -u)
[ -n "$options" ] || fail "no options found in the renderer's parser"
for o in $options; do
    grep -q -- "^ *$o\\b" help.txt || grep -q -- "^ *-[a-z], $o\\b" help.txt ||
        fail "kesmori-render --help does not list $o"
done
"$render" --bogus >/dev/null 2>err.txt && fail "kesmori-render accepts --bogus"
grep -q 'unknown option --bogus' err.txt || fail "kesmori-render names the bad option"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "command lines test passed"

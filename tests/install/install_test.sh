#!/bin/bash
# Installs the build into a temporary prefix and starts the installed program offscreen with an
# empty data folder: the first start copies the delivered application folder, a second start
# uses that copy as it is, and after a reinstall the newer delivery is merged in while the
# user's portraits, quick slots and thumbnails stay.
#   install_test.sh BUILD_FOLDER
set -u
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix
data=$work/data
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; "$@" || fail "$what"; }
differs() { ! cmp -s "$1" "$2"; }

install_once() {
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
}

start_program() {
    # HOME points at an empty folder too: nothing may come from the real user's files.
    env -u DISPLAY QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_DATA_HOME="$data" \
        timeout 120 "$prefix/bin/kesmori" --startup-probe >"$work/run.log" 2>&1
}

mkdir -p "$work/home"
install_once

# What the installation puts in place.
delivered=$prefix/share/kesmori
check "program installed" test -x "$prefix/bin/kesmori"
check "renderer installed" test -x "$prefix/bin/kesmori-render"
check "library stamp" test -s "$delivered/library.stamp"
check "help page delivered" test -f "$delivered/hx.html"
check "portrait store delivered" test -f "$delivered/ziyuan/qelvix.ini"
check "delivered folder read-only" test -z "$(find "$delivered" -type f -perm /222 -print -quit)"
desktop=$prefix/share/applications/kesmori.desktop
check "desktop entry" grep -qx 'Name=Kesmori 模拟画像系统' "$desktop"
check "desktop comment in Chinese" grep -q '^Comment=按目击者的描述' "$desktop"
check "desktop category" grep -q '^Categories=Graphics;' "$desktop"
check "desktop icon name" grep -qx 'Icon=kesmori' "$desktop"
for size in 16 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/kesmori.png
    check "icon $size" test -s "$png"
    # A PNG of the named size: the width and height fields of the IHDR chunk.
    dims=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | tr -s ' ' | sed 's/^ //')
    check "icon $size is ${size}x${size}" test "$dims" = "0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))"
done
check "AppStream metadata" grep -q '<launchable type="desktop-id">kesmori.desktop</launchable>' \
    "$prefix/share/metainfo/kesmori.metainfo.xml"

# The command line works without any display.
env -u DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/kesmori" --version >"$work/version.txt" 2>&1
check "--version" grep -qx "kesmori [0-9.]*" "$work/version.txt"
env -u DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/kesmori" --help >"$work/help.txt" 2>&1
check "--help lists --app-folder" grep -q -- '--app-folder' "$work/help.txt"
check "--help creates no data folder" test ! -e "$data"

# First start: the copy is made.
start_program
check "first start" grep -q 'main window shown' "$work/run.log"
copy=$data/kesmori
check "copy made" cmp -s "$delivered/ziyuan/qelvix.ini" "$copy/ziyuan/qelvix.ini"
check "library copied" diff -rq -x library.stamp -x .delivered-library -x temp "$delivered" "$copy"
check "copy records its delivery" cmp -s "$delivered/library.stamp" "$copy/.delivered-library"
check "copy writable" test -w "$copy/ziyuan/qelvix.ini"

# The user works: a saved template, a quick slot and its thumbnail; and a library file goes
# missing, which shows whether a later start copies again.
mkdir -p "$copy/user"
printf '[hx]\r\nfaxingname=mine\r\n' >"$copy/user/mine.mb"
printf '[hx1]\r\nfaxingname=saved-slot\r\n' >"$copy/ziyuan/qelvix.ini"
printf 'my slot picture' >"$copy/hx/hx1.bmp"
printf 'my slot marks' >"$copy/ziyuan/hx1.mmp"
library_file=$(cd "$copy" && find faxing -name '*.mmp' | sort | head -n 1)
rm "$copy/$library_file"

# Second start: the copy is used as it is.
start_program
check "second start" grep -q 'main window shown' "$work/run.log"
check "second start does not copy again" test ! -e "$copy/$library_file"

# Reinstall a newer delivery (its stamp names the install time, to the second).
sleep 1
install_once
check "reinstall stamps a new delivery" differs "$delivered/library.stamp" "$copy/.delivered-library"
start_program
check "start after reinstall" grep -q 'main window shown' "$work/run.log"
check "newer library merged in" test -f "$copy/$library_file"
check "merge recorded" cmp -s "$delivered/library.stamp" "$copy/.delivered-library"
check "saved template survives" grep -q 'faxingname=mine' "$copy/user/mine.mb"
check "quick slots survive" grep -q 'saved-slot' "$copy/ziyuan/qelvix.ini"
check "slot thumbnail survives" grep -q 'my slot picture' "$copy/hx/hx1.bmp"
check "slot marks survive" grep -q 'my slot marks' "$copy/ziyuan/hx1.mmp"

# --app-folder still wins over the user's copy.
mkdir -p "$work/own"
env -u DISPLAY QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_DATA_HOME="$data" \
    timeout 60 "$prefix/bin/kesmori" --app-folder "$work/missing" --startup-probe \
    >"$work/own.log" 2>&1
check "--app-folder overrides" grep -q "$work/missing" "$work/own.log"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "install test passed"

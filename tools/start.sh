#!/usr/bin/env bash
# Installs what Kesmori needs, builds it (which generates the application folder) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

if [ -x build/bin/kesmori ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: starting Kesmori under Xvfb (screen :99)."
    exec xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/kesmori "$@"
  fi
  exec build/bin/kesmori "$@"
fi

# Without the windows, show the initial portrait as a picture.
build/kesmori-render --initial --out build/initial-portrait.png
echo "The initial portrait is in build/initial-portrait.png"

#!/usr/bin/env bash
# Makes the README's pictures from the real renderer: builds the release tree with the sample game
# (as scripts/play.sh does) and writes docs/screenshots/main_menu.png and first_room.png.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh"
build="$here/build/release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHX_TESTS=OFF -DHX_BENCH=OFF \
  -DHX_FUZZ=OFF -DHX_WERROR=OFF -DHX_CONTENT=ON
cmake --build "$build" -j "$(nproc)" --target hx_screenshot content_sample
SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" \
  "$build/tools/screenshot/hx_screenshot" "$build/content/sample" "$here/docs/screenshots"

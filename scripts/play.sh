#!/usr/bin/env bash
# Builds the release tree and the sample content, then starts the game on it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh"
build="$here/build/release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
if [ -x "$build/game/hxgame" ]; then
  exec "$build/game/hxgame"
fi
echo "The engine is built; the game program does not exist yet."

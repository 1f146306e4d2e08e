#!/usr/bin/env bash
# Builds the game and its sample content in the release tree (no tests, benchmarks or fuzz targets),
# then starts the game on that content.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh"
build="$here/build/release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHX_TESTS=OFF -DHX_BENCH=OFF \
  -DHX_FUZZ=OFF -DHX_WERROR=OFF -DHX_CONTENT=ON
cmake --build "$build" -j "$(nproc)"
if [ -x "$build/game/hxgame" ]; then
  exec "$build/game/hxgame" "$build/content/sample"
fi
echo "The build made no game program (build/release/game/hxgame)." >&2
exit 1

#!/usr/bin/env bash
# Kills the real game with SIGKILL at random moments, many while it writes its save, profile and
# settings files, and checks after each kill that the next start continues the same profile from
# its last complete save: scripts/killtest.sh [kills] [seed]. Builds the program and its content
# in the release tree (HX_JOBS parallel jobs, every core by default) and plays it under Xvfb.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh" --dev
build="$here/build/release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHX_TESTS=OFF -DHX_BENCH=OFF \
  -DHX_FUZZ=OFF -DHX_WERROR=OFF -DHX_CONTENT=ON >/dev/null
cmake --build "$build" -j "${HX_JOBS:-$(nproc)}" --target hxgame content_sample
exec python3 "$here/scripts/killtest.py" --program "$build/game/hxgame" \
  --content "$build/content/sample" --work "$build/killtest" --kills "${1:-200}" --seed "${2:-1}"

#!/usr/bin/env bash
# Feeds the sample game random input for longer than CI does: scripts/soak.sh [seconds] [seed].
# Uses the sanitized test tree that scripts/test.sh builds.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build/test"
cmake --build "$build" --target hx_game_sample_soak_test
cd "$build"
HX_SOAK_SECONDS="${1:-600}" HX_SOAK_SEED="${2:-1}" \
  ctest -R '^hx_game_sample_soak_test$' --output-on-failure --timeout 0

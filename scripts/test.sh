#!/usr/bin/env bash
# Builds the sanitized debug tree, warnings as errors, and runs every test, fuzz-corpus replay
# included.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh" --dev
build="$here/build/test"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHX_SANITIZE=ON -DHX_WERROR=ON \
  -DHX_TESTS=ON -DHX_BENCH=ON -DHX_SHARED_ENGINE=ON
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600

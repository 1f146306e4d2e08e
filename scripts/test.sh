#!/usr/bin/env bash
# Builds the sanitized debug tree, warnings as errors, and runs every test, fuzz-corpus replay
# included. Each step prints its wall and processor time.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build/test"
jobs=$(nproc)

step() {
  local name=$1 start=$SECONDS
  shift
  local before
  before=$(awk '{print $14+$15+$16+$17}' /proc/$$/stat)
  "$@"
  local ticks
  ticks=$(awk -v b="$before" '{print $14+$15+$16+$17-b}' /proc/$$/stat)
  printf '== %s: %d s wall, %d s processor\n' "$name" $((SECONDS - start)) \
    $((ticks / $(getconf CLK_TCK)))
}

step "packages" "$here/scripts/deps.sh" --dev
# clang compiles the test programs about a third faster than GCC, and lld links them in a fraction
# of the time; GCC's own warnings are checked by CI's Release tree.
compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld)
# Line tables are enough for the sanitizers' reports and cost a fraction of full debug info.
step "configure" cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${compilers[@]}" \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DHX_SANITIZE=ON -DHX_WERROR=ON \
  -DHX_TESTS=ON -DHX_BENCH=OFF -DHX_SHARED_ENGINE=ON -DHX_PCH=ON
step "build" cmake --build "$build" -j "$jobs"
cd "$build"
# The sample game's tests wait on the real clock (sounds, films, the frame pacer) as much as they
# compute, so a few more run at once than there are cores.
step "tests" ctest --output-on-failure -j $((jobs + 2)) --timeout 1200

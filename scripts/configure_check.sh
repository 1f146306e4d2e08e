#!/usr/bin/env bash
# Configures the tree once for every combination of HX_TESTS, HX_BENCH, HX_FUZZ and HX_CONTENT,
# each into a fresh temporary folder, configure only (nothing is built). The fuzz forms use clang
# and a static engine, as scripts/fuzz.sh does. Prints one line per combination and ends with the
# number that failed as its status (0: every form configures); the log of a failure is printed.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/hx-configure.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
for tests in ON OFF; do
  for bench in ON OFF; do
    for fuzz in OFF ON; do
      for content in ON OFF; do
        name="tests=$tests bench=$bench fuzz=$fuzz content=$content"
        build="$work/tree"
        rm -rf "$build"
        compilers=()
        if [ "$fuzz" = ON ]; then
          compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DHX_SHARED_ENGINE=OFF)
        fi
        if cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${compilers[@]}" \
          -DHX_TESTS=$tests -DHX_BENCH=$bench -DHX_FUZZ=$fuzz -DHX_CONTENT=$content \
          >"$work/log" 2>&1; then
          echo "ok      $name"
        else
          echo "FAILED  $name"
          sed 's/^/        /' "$work/log" | grep -v '^        --' | tail -40
          failed=$((failed + 1))
        fi
      done
    done
  done
done
echo "$failed of 16 combinations failed to configure"
exit "$failed"

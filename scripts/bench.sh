#!/usr/bin/env bash
# Builds the release tree with benchmarks, runs every benchmark program and prints one table:
# engine time, peer time and their ratio per comparison, then the benchmarks that stand alone.
# Extra arguments go to every program (e.g. --benchmark_filter=xml --benchmark_repetitions=3).
# Without any, each program runs its benchmarks five times in a random interleaving, so that a
# machine whose speed drifts slows both halves of a comparison alike; the table takes the medians.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh" --dev
build="$here/build/release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHX_BENCH=ON -DHX_FUZZ=OFF
cmake --build "$build" -j "$(nproc)"

# Headless unless the caller names a driver: both halves of a comparison see the same one.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
[ $# -gt 0 ] || set -- --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
results="$build/bench-results"
rm -rf "$results"
mkdir -p "$results"
status=0
while IFS= read -r program; do
  [ -n "$program" ] || continue
  name=$(basename "$program")
  echo "running $name" >&2
  if ! "$program" --benchmark_out_format=json --benchmark_out="$results/$name.json" "$@" \
      > "$results/$name.log" 2>&1; then
    echo "$name failed; see $results/$name.log" >&2
    status=1
  fi
done < "$build/benchmarks.txt"
python3 "$here/scripts/bench_table.py" "$results"/*.json
exit $status

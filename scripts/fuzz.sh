#!/usr/bin/env bash
# Builds the libFuzzer tree (clang, every library instrumented) in build/fuzz and runs every fuzz
# target for the given number of seconds (default 60), half as many at once as there are cores,
# each on a copy of its seed corpus in a fresh folder. Prints target, executions, coverage and
# result (ok; what was found and where the input that found it lies; or that the seed corpus never
# ran, which fails the target too). HX_FUZZ_JOBS overrides how many run at once.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds="${1:-60}"
case "$seconds" in
  ''|*[!0-9]*) echo "usage: $0 [seconds]" >&2; exit 2 ;;
esac
"$here/scripts/deps.sh" --dev
build="$here/build/fuzz"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DHX_FUZZ=ON -DHX_TESTS=OFF -DHX_BENCH=OFF
cmake --build "$build" -j "$(nproc)"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
# Leaks that lie in uninstrumented system libraries are not ours to mend.
export LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
runs="$build/runs/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$runs"
jobs="${HX_FUZZ_JOBS:-$(( $(nproc) / 2 ))}"
[ "$jobs" -ge 1 ] || jobs=1

# Runs one target in its own folder and leaves one result line in it.
run_one() {
  local name="$1" program="$2" corpus="$3"
  local dir="$runs/$name"
  mkdir -p "$dir/corpus"
  if [ -d "$corpus" ]; then cp -r "$corpus/." "$dir/corpus/"; fi
  local result=ok
  # Absolute paths: a harness must not depend on the folder it is started in.
  if ! (cd "$dir" && "$program" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$dir/" "$dir/corpus" > "$dir/log" 2>&1); then
    local artifact
    artifact=$(find "$dir" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
      -o -name 'oom-*' -o -name 'slow-unit-*' \) | head -n 1)
    if [ -n "$artifact" ]; then
      result="$(basename "$artifact" | cut -d- -f1) $artifact"
    else
      result="failed, see $dir/log"
    fi
  fi
  local execs cov
  # A run that stopped before its first stats line still gets its row.
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1 || true)
  cov=$( (grep -o 'cov: [0-9]*' "$dir/log" || true) | tail -n 1 | cut -d' ' -f2)
  # libFuzzer says INITED once it has run the whole seed corpus; a run that never got there (it
  # found no input, or stopped at once) fuzzed nothing, whatever its exit status.
  if [ "$result" = ok ] && { ! grep -q 'INITED' "$dir/log" || [ "${execs:-0}" -eq 0 ]; }; then
    result="corpus not run, see $dir/log"
  fi
  printf '%s\t%s\t%s\t%s\n' "$name" "${execs:--}" "${cov:--}" "$result" > "$dir/result"
}

running=0
while IFS=$'\t' read -r name program corpus; do
  [ -n "$name" ] || continue
  run_one "$name" "$program" "$corpus" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done < "$build/fuzz-targets.txt"
wait || true

status=0
printf '%-34s %12s %7s  %s\n' target executions cov result
for file in "$runs"/*/result; do
  IFS=$'\t' read -r name execs cov result < "$file"
  printf '%-34s %12s %7s  %s\n' "$name" "$execs" "$cov" "$result"
  [ "$result" = ok ] || status=1
done
exit $status

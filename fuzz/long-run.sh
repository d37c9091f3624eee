#!/usr/bin/env bash
# The long fuzz run: every harness for up to N inputs or S seconds, P harnesses at a time.
#   bash fuzz/long-run.sh [seconds=900] [parallel=3] [runs=10000000] [bin folder=build/fuzz]
#                         [out folder=build/fuzz-long] [harness...]
# Each harness writes <out>/<name>.log; a crashing input lands in <out>/artifacts/.
# Prints one line per harness and exits non-zero when any crashed.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-900}
parallel=${2:-3}
runs=${3:-10000000}
bin=${4:-build/fuzz}
out=${5:-build/fuzz-long}
mkdir -p "$out/artifacts"

run_one() { # name
  local h=$1
  mkdir -p "$out/corpus/$h"
  "$bin/fuzz-$h" -runs="$runs" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$out/artifacts/$h-" "$out/corpus/$h" "fuzz/corpus/$h" \
    >"$out/$h.log" 2>&1
  local rc=$?
  local done
  done=$(grep -E '^Done [0-9]+ runs' "$out/$h.log" | tail -1)
  echo "$h: rc=$rc ${done:-$(grep -E 'stat::number_of_executed_units' "$out/$h.log" | tail -1)}"
  return $rc
}
export -f run_one
export out seconds runs bin
# The named harnesses in that order, else all of them.
harnesses=${*:6}
harnesses=${harnesses:-$(grep -oE '^tarvo_harness\([a-z_]+' fuzz/CMakeLists.txt | sed 's/tarvo_harness(//')}
printf '%s\n' $harnesses | xargs -P "$parallel" -I{} bash -c 'run_one {}'

#!/usr/bin/env bash
# Builds Tarvo four ways and runs its tests: the whole suite in a normal build and
# under AddressSanitizer + UndefinedBehaviorSanitizer, the threaded tests under
# ThreadSanitizer, and the fuzz harnesses of the parsers (clang, libFuzzer, ASan + UBSan)
# for a fixed number of inputs each. Exits non-zero when any build, test or harness fails.
#   bash scripts/test.sh [normal] [asan] [tsan] [fuzz]    (no stage named: all four)
set -uo pipefail
cd "$(dirname "$0")/.."

all_stages=(normal asan tsan fuzz)
declare -A wanted=()
for stage in "$@"; do
  case $stage in
    normal|asan|tsan|fuzz) wanted[$stage]=1 ;;
    *) echo "usage: $0 [normal] [asan] [tsan] [fuzz]   (no stage named: all four)" >&2; exit 2 ;;
  esac
done
if [ $# -eq 0 ]; then
  for stage in "${all_stages[@]}"; do wanted[$stage]=1; done
fi

bash scripts/install-deps.sh || exit 1

jobs=$(nproc)
status=0
summary=()

# Line tables only (-g1) in the optimised builds: enough for every backtrace and sanitizer report,
# and a third less compile time than full debug information.
lines_only=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")

# Ninja: the objects of a library compile while the libraries below it are still building,
# which keeps both cores of a small machine busy. A folder made by another generator is made anew.
fresh_ninja_dir() { # dir
  if [ -f "$1/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$1/CMakeCache.txt"; then
    rm -rf "$1"
  fi
}

configure_and_build() { # dir sanitizer build-type [target]
  local dir=$1 san=$2 type=$3 target=${4:-all}
  fresh_ninja_dir "$dir"
  cmake -G Ninja -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DTARVO_SANITIZE="$san" "${lines_only[@]}" \
    >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
  cmake --build "$dir" -j "$jobs" --target "$target"
}

# Twice as many tests as cores at a time: the engine's shards mostly wait on sockets and timers.
run_ctest() { # name dir [ctest args...]; TARVO_WRAP may hold a command prefix
  local name=$1 dir=$2; shift 2
  local log="$PWD/$dir/ctest.log"
  (cd "$dir" && ${TARVO_WRAP:-} ctest --output-on-failure --no-tests=error -j $((jobs * 2)) "$@") 2>&1 \
    | tee "$log"
  local rc=${PIPESTATUS[0]}
  local line cases
  line=$(grep -E 'tests passed|tests failed|No tests were found' "$log" | tail -1)
  # Each ctest test is a whole program: gtest's own count of the cases that ran.
  cases=$(grep -hoE '^\[==========\] [0-9]+ tests? from [0-9]+ test suites? ran' \
    "$dir"/Testing/Temporary/LastTest*.log 2>/dev/null | awk '{ n += $2 } END { print n + 0 }')
  summary+=("$name: ${line:-no ctest summary} ($cases gtest cases ran)")
  return "$rc"
}

# Wall and CPU seconds (user + sys of the commands run) of each stage, for the summary.
# `times` runs in this shell itself (a subshell would count only its own children).
cpu_seconds() { # the children's user + sys so far, into $cpu_now
  times >build/.times
  cpu_now=$(tail -1 build/.times | sed 's/[ms]/ /g' | awk '{ printf "%.1f", $1 * 60 + $2 + $3 * 60 + $4 }')
}
stage_start() { stage_wall=$(date +%s); cpu_seconds; stage_cpu=$cpu_now; }
stage_end() { # name
  cpu_seconds
  times_summary+=("$1: $(( $(date +%s) - stage_wall )) s wall, \
$(awk -v a="$cpu_now" -v b="$stage_cpu" 'BEGIN { printf "%.0f", a - b }') s CPU")
}
times_summary=()

mkdir -p build

stage_normal() {
  echo "=== normal build"
  if configure_and_build build/normal "" RelWithDebInfo; then
    run_ctest normal build/normal || status=1
  else
    summary+=("normal: BUILD FAILED"); status=1
  fi
}

stage_asan() {
  echo "=== AddressSanitizer + UndefinedBehaviorSanitizer build"
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  # Only what the tests run: the benchmarks and tools compile in the normal build already.
  if configure_and_build build/asan address Debug test_programs; then
    run_ctest asan build/asan || status=1
  else
    summary+=("asan: BUILD FAILED"); status=1
  fi
}

stage_tsan() {
  echo "=== ThreadSanitizer build (threaded tests)"
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp"
  if configure_and_build build/tsan thread Debug threaded_tests; then
    # TSan needs a fixed address layout on kernels with wide mmap randomisation.
    if setarch "$(uname -m)" -R true 2>/dev/null; then TARVO_WRAP="setarch $(uname -m) -R"; fi
    TARVO_WRAP=${TARVO_WRAP:-} run_ctest tsan build/tsan -L threaded || status=1
  else
    summary+=("tsan: BUILD FAILED"); status=1
  fi
}

stage_fuzz() {
  echo "=== fuzz build (clang++, libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer)"
  # Inputs per harness (TARVO_FUZZ_RUNS overrides). A fixed seed and a fresh work folder make a
  # run repeatable.
  fuzz_runs=${TARVO_FUZZ_RUNS:-20000}
  fresh_ninja_dir build/fuzz
  mkdir -p build/fuzz
  if cmake -G Ninja -S fuzz -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
       -DCMAKE_C_COMPILER=clang "${lines_only[@]}" >build/fuzz.configure.log 2>&1 \
     && cmake --build build/fuzz -j "$jobs"; then
    rm -rf build/fuzz/work build/fuzz/artifacts build/fuzz/*.rc
    mkdir -p build/fuzz/artifacts
    fuzz_one() { # harness runs: one harness, its log in build/fuzz/<name>.log, its status in .rc
      local h=$1 runs=$2
      mkdir -p "build/fuzz/work/$h"
      build/fuzz/fuzz-"$h" -runs="$runs" -seed=1 -timeout=30 -rss_limit_mb=4096 \
        -artifact_prefix="build/fuzz/artifacts/$h-" "build/fuzz/work/$h" "fuzz/corpus/$h" \
        >"build/fuzz/$h.log" 2>&1
      echo $? >"build/fuzz/$h.rc"
      echo "--- fuzz-$h ($runs inputs): $(tail -1 "build/fuzz/$h.log")"
    }
    export -f fuzz_one
    while read -r h; do
      [ -n "$h" ] || continue
      echo "$h $fuzz_runs"
    done <build/fuzz/harnesses.txt | xargs -P "$jobs" -L 1 bash -c 'fuzz_one "$0" "$1"'
    fuzz_failed=()
    fuzz_count=0
    while read -r h; do
      [ -n "$h" ] || continue
      fuzz_count=$((fuzz_count + 1))
      if [ "$(cat "build/fuzz/$h.rc" 2>/dev/null)" != 0 ]; then
        echo "--- fuzz-$h failed:"
        tail -40 "build/fuzz/$h.log"
        fuzz_failed+=("$h")
      fi
    done <build/fuzz/harnesses.txt
    if [ ${#fuzz_failed[@]} -eq 0 ] && [ $fuzz_count -gt 0 ]; then
      summary+=("fuzz: $fuzz_count harnesses passed")
    else
      summary+=("fuzz: FAILED: ${fuzz_failed[*]:-no harnesses} (inputs in build/fuzz/artifacts/)"); status=1
    fi
  else
    cat build/fuzz.configure.log
    summary+=("fuzz: BUILD FAILED"); status=1
  fi
}

for stage in "${all_stages[@]}"; do
  [ -n "${wanted[$stage]:-}" ] || continue
  stage_start
  "stage_$stage"
  stage_end "$stage"
done

echo
echo "=== summary"
printf '%s\n' "${times_summary[@]}"
printf '%s\n' "${summary[@]}"
exit $status

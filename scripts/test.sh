#!/usr/bin/env bash
# Builds Tarvo three ways and runs its tests: the whole suite in a normal build and
# under AddressSanitizer + UndefinedBehaviorSanitizer, the threaded tests under
# ThreadSanitizer. Exits non-zero when any build or test fails.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh || exit 1

jobs=$(nproc)
status=0
summary=()

configure_and_build() { # dir sanitizer build-type [target]
  local dir=$1 san=$2 type=$3 target=${4:-all}
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DTARVO_SANITIZE="$san" >"$dir.configure.log" 2>&1 \
    || { cat "$dir.configure.log"; return 1; }
  cmake --build "$dir" -j "$jobs" --target "$target"
}

run_ctest() { # name dir [ctest args...]; TARVO_WRAP may hold a command prefix
  local name=$1 dir=$2; shift 2
  local log="$PWD/$dir/ctest.log"
  (cd "$dir" && ${TARVO_WRAP:-} ctest --output-on-failure --no-tests=error -j "$jobs" "$@") 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local line
  line=$(grep -E 'tests passed|tests failed|No tests were found' "$log" | tail -1)
  summary+=("$name: ${line:-no ctest summary}")
  return "$rc"
}

mkdir -p build

echo "=== normal build"
if configure_and_build build/normal "" RelWithDebInfo; then
  run_ctest normal build/normal || status=1
else
  summary+=("normal: BUILD FAILED"); status=1
fi

echo "=== AddressSanitizer + UndefinedBehaviorSanitizer build"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
if configure_and_build build/asan address Debug; then
  run_ctest asan build/asan || status=1
else
  summary+=("asan: BUILD FAILED"); status=1
fi

echo "=== ThreadSanitizer build (threaded tests)"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp"
if configure_and_build build/tsan thread Debug threaded_tests; then
  # TSan needs a fixed address layout on kernels with wide mmap randomisation.
  if setarch "$(uname -m)" -R true 2>/dev/null; then TARVO_WRAP="setarch $(uname -m) -R"; fi
  TARVO_WRAP=${TARVO_WRAP:-} run_ctest tsan build/tsan -L threaded || status=1
else
  summary+=("tsan: BUILD FAILED"); status=1
fi

echo
echo "=== summary"
printf '%s\n' "${summary[@]}"
exit $status

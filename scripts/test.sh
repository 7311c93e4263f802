#!/bin/bash
# Installs what is missing (Debian, as root), builds everything and runs every test:
#   scripts/test.sh [STAGE...]     (default: all stages, in this order)
#   format    every C and C++ source as .clang-format has it
#   build     gcc build of the programs, tests and benchmarks; the whole suite,
#             the layering check among it
#   sanitize  clang build with AddressSanitizer and UBSan: the whole suite under
#             it (the programs the tests start are checked too), and every
#             committed fuzz input through its libFuzzer target
# QUEXOR_WERROR=ON makes warnings in our code errors (CI sets it); BUILD_DIR
# and SANITIZE_BUILD_DIR name the build directories (build, build-sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(format build sanitize)
jobs=$(nproc)
werror="${QUEXOR_WERROR:-OFF}"

bash scripts/install-deps.sh

# Each stage returns non-zero at its first failing step; the stages after a
# failed one still run, so that one CI run shows every kind of fault.
stage_build() {
  local build="${BUILD_DIR:-build}"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUEXOR_TESTS=ON -DQUEXOR_BENCH=ON \
    -DQUEXOR_WERROR="$werror" >/dev/null || return
  cmake --build "$build" -j"$jobs" || return
  (cd "$build" && ctest --output-on-failure -j"$jobs")
}

stage_sanitize() {
  local build="${SANITIZE_BUILD_DIR:-build-sanitize}"
  CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" \
    -DQUEXOR_TESTS=ON -DQUEXOR_FUZZ=ON -DQUEXOR_SANITIZE=ON -DQUEXOR_WERROR="$werror" >/dev/null || return
  cmake --build "$build" -j"$jobs" || return
  # Reports go to files as well as failing the process: a child whose exit
  # code a test does not look at is caught by the check after the suite.
  local reports status=0
  reports="$(cd "$build" && pwd)/sanitizer-reports"
  rm -rf "$reports" && mkdir -p "$reports" || return
  (
    export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:log_path=$reports/asan"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
    cd "$build" && ctest --output-on-failure -j"$jobs"
  ) || status=1
  if [ -n "$(ls -A "$reports")" ]; then
    cat "$reports"/* >&2
    echo "sanitize: the reports above came from the suite's processes" >&2
    status=1
  fi
  bash scripts/replay_corpora.sh "$build" || status=1
  return $status
}

stage_format() {
  bash scripts/format.sh --check
}

failed=()
for stage in "${stages[@]}"; do
  case "$stage" in
    format | build | sanitize) ;;
    *) echo "unknown stage: $stage (format, build, sanitize)" >&2 && exit 2 ;;
  esac
  echo "== $stage"
  SECONDS=0
  "stage_$stage" || failed+=("$stage")
  echo "== $stage: $((SECONDS / 60)) min $((SECONDS % 60)) s"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}" >&2
  exit 1
fi

#!/bin/bash
# Runs every committed fuzz input once through its libFuzzer target:
#   scripts/replay_corpora.sh BUILD_DIR   (a build with -DQUEXOR_FUZZ=ON)
# Fails when a target is missing or any input crashes, leaks or times out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: replay_corpora.sh BUILD_DIR}" && pwd)"
failed=0
for corpus in "$root"/tests/fuzz/corpus/*/; do
  target=$(basename "$corpus")
  binary="$build/tests/fuzz/$target"
  if [ ! -x "$binary" ]; then
    echo "replay: no $target in $build" >&2
    failed=1
    continue
  fi
  # Absolute names: some targets change into a scratch directory of their own.
  inputs=("$corpus"*)
  log=$(mktemp)
  if "$binary" -timeout=30 "${inputs[@]}" >"$log" 2>&1; then
    echo "replay: $target ${#inputs[@]} inputs"
  else
    cat "$log" >&2
    echo "replay: $target FAILED" >&2
    failed=1
  fi
  rm -f "$log"
done
exit $failed

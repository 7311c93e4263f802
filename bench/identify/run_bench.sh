#!/bin/bash
# Times "qx D:\*.* /I" over a tree of mixed files against "file -b" over the
# same files, side by side, and prints the rate of each and their ratio.
# Usage: run_bench.sh <qx binary> [file count] [work dir]
set -euo pipefail
QX=${1:?qx binary}
COUNT=${2:-5000}
WORK=${3:-$(mktemp -d /tmp/qxbench.XXXXXX)}
HERE=$(cd "$(dirname "$0")" && pwd)
TREE="$WORK/tree"
command -v file >/dev/null || { echo "file(1) is not installed" >&2; exit 1; }

if [ ! -d "$TREE" ] || [ "$(ls "$TREE" | wc -l)" -ne "$COUNT" ]; then
  rm -rf "$TREE"
  python3 "$HERE/make_tree.py" "$TREE" "$COUNT"
fi
now() { date +%s.%N; }
elapsed() { awk -v a="$(now)" -v b="$1" 'BEGIN { print a - b }'; }
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b) ? a : b }'; }

run_qx() {
  DOSDRIVES="D=$TREE" "$QX" 'D:\*.*' /I >"$WORK/qx.out" </dev/null || true
}
run_file() {
  (cd "$TREE" && file -b -- * >"$WORK/file.out")
}

# One warm-up run of each (page and directory caches), then the best of three.
run_qx
run_file
qx_time=1000000
file_time=1000000
for _ in 1 2 3; do
  start=$(now); run_qx; qx_time=$(min "$qx_time" "$(elapsed "$start")")
  start=$(now); run_file; file_time=$(min "$file_time" "$(elapsed "$start")")
done
qx_reports=$(grep -c "The archive type of" "$WORK/qx.out" || true)

qx_rate=$(awk -v n="$COUNT" -v t="$qx_time" 'BEGIN { print n / t }')
file_rate=$(awk -v n="$COUNT" -v t="$file_time" 'BEGIN { print n / t }')
ratio=$(awk -v a="$file_time" -v b="$qx_time" 'BEGIN { print a / b }')
printf 'files:        %d (qx reported %d)\n' "$COUNT" "$qx_reports"
printf 'qx /I:        %8.3f s  %10.0f files/s\n' "$qx_time" "$qx_rate"
printf 'file -b:      %8.3f s  %10.0f files/s\n' "$file_time" "$file_rate"
printf 'ratio:        %8.1f x faster than file -b\n' "$ratio"

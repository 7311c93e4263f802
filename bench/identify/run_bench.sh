#!/bin/bash
# Times "qx D:\*.* /I" against the floor (bare_loop.c: list the folder and
# open, read 4 KB of and close every file) and against "file -b", side by
# side, over two folders of 5000 files: real files from /usr (hard links to
# a fixed random pick) and a generated mix of archives and other files.
# Usage: run_bench.sh <qx binary> [file count] [work dir]
set -euo pipefail
QX=${1:?qx binary}
COUNT=${2:-5000}
WORK=${3:-$(mktemp -d /tmp/qxbench.XXXXXX)}
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$WORK" "$WORK/empty"
command -v file >/dev/null || { echo "file(1) is not installed" >&2; exit 1; }
${CC:-cc} -O2 -o "$WORK/bare_loop" "$HERE/bare_loop.c"

USR="$WORK/usr$COUNT"
if [ ! -f "$USR.done" ]; then
  rm -rf "$USR"; mkdir -p "$USR"
  find /usr -type f -size +0 -readable 2>/dev/null | shuf -n "$COUNT" --random-source=<(yes) >"$USR.list"
  python3 - "$USR" "$USR.list" <<'PY'
import os, sys
d, listing = sys.argv[1], sys.argv[2]
for i, f in enumerate(open(listing).read().splitlines()):
    ext = os.path.splitext(f)[1][:5]  # the file's own extension, for the name rules
    name = os.path.join(d, "u%06d%s" % (i, ext))
    try:
        os.link(f, name)  # the same file, no link to follow
    except OSError:
        os.symlink(f, name)
PY
  touch "$USR.done"
fi
MIX="$WORK/tree"
if [ ! -d "$MIX" ] || [ "$(ls "$MIX" | wc -l)" -ne "$COUNT" ]; then
  rm -rf "$MIX"
  python3 "$HERE/make_tree.py" "$MIX" "$COUNT"
fi

now() { date +%s.%N; }
elapsed() { awk -v a="$(now)" -v b="$1" 'BEGIN { print a - b }'; }
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b) ? a : b }'; }
# The best wall time of five runs after one warm-up run (page and directory caches).
best() {
  "$@"
  local t=1000000 start
  for _ in 1 2 3 4 5; do
    start=$(now); "$@"; t=$(min "$t" "$(elapsed "$start")")
  done
  echo "$t"
}
# Instructions (user and kernel) of one run, when perf can count them
# ("-" where the machine has no counters: perf then says "not supported").
instructions() {
  command -v perf >/dev/null || { echo -; return; }
  perf stat -x, -e instructions:u,instructions:k "$@" 2>&1 >/dev/null |
    awk -F, '/instructions/ && $1 ~ /^[0-9]+$/ { s += $1; n++ } END { if (n == 2) printf "%.0f", s; else print "-" }'
}
calls() {
  command -v strace >/dev/null || { echo -; return; }
  strace -c -f -o "$WORK/calls.txt" "$@" >/dev/null 2>&1 || true
  awk '$NF == "total" { print $(NF-2) }' "$WORK/calls.txt"
}

for dir in "$USR" "$MIX"; do
  count=$(ls "$dir" | wc -l)
  run_qx() { DOSDRIVES="D=$dir" "$QX" 'D:\*.*' /I >"$WORK/qx.out" </dev/null || true; }
  run_loop() { "$WORK/bare_loop" "$dir" >/dev/null; }
  # What the look for an archive inside a file needs at the least: its
  # first 68 KB in one read (the tail of the few larger files aside).
  run_head() { "$WORK/bare_loop" "$dir" 69632 >/dev/null; }
  run_empty() { DOSDRIVES="D=$WORK/empty" "$QX" 'D:\*.*' /I >/dev/null </dev/null || true; }
  run_file() { (cd "$dir" && ls -U | xargs -d '\n' file -b -- >"$WORK/file.out"); }
  tq=$(best run_qx); tl=$(best run_loop); th=$(best run_head); te=$(best run_empty); tf=$(best run_file)
  reports=$(grep -c "The archive type of" "$WORK/qx.out" || true)
  iq=$(instructions env DOSDRIVES="D=$dir" "$QX" 'D:\*.*' /I); il=$(instructions "$WORK/bare_loop" "$dir")
  cq=$(calls env DOSDRIVES="D=$dir" "$QX" 'D:\*.*' /I); cl=$(calls "$WORK/bare_loop" "$dir")
  echo "== $(basename "$dir"): $count files (qx reported $reports)"
  rate() { awk -v n="$count" -v t="$1" 'BEGIN { printf "%8.0f files/s", n / t }'; }
  per() { awk -v n="$count" -v v="$1" 'BEGIN { if (v == "-") print "-"; else printf "%.1f", v / n }'; }
  per0() { awk -v n="$count" -v v="$1" 'BEGIN { if (v == "-") print "-"; else printf "%.0f", v / n }'; }
  printf '  qx /I       %7.3f s %s   %6s instructions per file  %4s system calls per file\n' "$tq" "$(rate "$tq")" "$(per0 "$iq")" "$(per "$cq")"
  printf '  bare loop   %7.3f s %s   %6s instructions per file  %4s system calls per file\n' "$tl" "$(rate "$tl")" "$(per0 "$il")" "$(per "$cl")"
  printf '  bare loop, first 68 KB %7.3f s\n' "$th"
  printf '  qx on an empty folder  %7.3f s (start-up)\n' "$te"
  printf '  file -b     %7.3f s %s\n' "$tf" "$(rate "$tf")"
  awk -v q="$tq" -v l="$tl" -v f="$tf" -v iq="$iq" -v il="$il" 'BEGIN {
    printf "  qx / bare loop: %.2f (wall)", q / l
    if (iq != "-" && il != "-") printf ", %.2f (instructions)", iq / il
    printf "; file -b / qx: %.1f\n", f / q }'
done

#!/bin/bash
# The DOS layer at scale, measured as a user runs QX (use a Release build):
#   - "qx DIR\NOSUCH.XYZ /I" over folders of 2k ... 100k files named
#     longprefix_%05d.txt (the alias listing of a folder);
#   - "qx DIR\*.* /I" over 5 000 files, quiet and while another process adds
#     a file every 10 ms;
#   - 50 000 files with long host names against 50 000 8.3 names;
#   - system calls per file at depth 4 and depth 14 (strace -c), and the
#     bytes read per file;
#   - "qx /I" over a random mix of 5 000 and 50 000 /usr files against
#     "file -b" on the same files.
#
#   bash bench/dos_scale/run.sh [qx binary]   (BUILD=dir, WORK=dir to change;
#                                              SIZES="2000 4000" narrows the sizes)
#
# Without a binary it builds a Release tree in build-bench/. The folders are
# made once and kept in WORK for later runs (about 200 000 small files).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$root/build-bench}
if [ $# -ge 1 ]; then
  QX=$(readlink -f "$1")
else
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUEXOR_TESTS=OFF >/dev/null
  cmake --build "$build" -j"${JOBS:-8}" --target qx >/dev/null
  QX=$build/qx/qx
fi
WORK=${WORK:-$build/bench-dos-scale}
SIZES=${SIZES:-"2000 4000 8000 16000 100000"}
mkdir -p "$WORK"
WORK=$(readlink -f "$WORK")
# strace counts the system calls (installed here only, not for the tests).
command -v strace >/dev/null || { apt-get install -y strace >/dev/null 2>&1 || true; }
command -v file >/dev/null || { echo "file(1) is not installed" >&2; exit 1; }

now() { date +%s.%N; }
since() { awk -v a="$(now)" -v b="$1" 'BEGIN { printf "%.3f", a - b }'; }
# Best of three runs of a command, in seconds.
best() {
  local t=1000000 s e
  for _ in 1 2 3; do
    s=$(now); "$@" >/dev/null 2>&1 || true; e=$(since "$s")
    t=$(awk -v a="$t" -v b="$e" 'BEGIN { print (b < a) ? b : a }')
  done
  echo "$t"
}
# A folder of n files named by a printf format, made once.
folder() {
  local dir=$1 n=$2 fmt=$3
  if [ ! -f "$dir/.done" ]; then
    rm -rf "$dir"; mkdir -p "$dir"
    python3 - "$dir" "$n" "$fmt" <<'PY'
import os, sys
d, n, fmt = sys.argv[1], int(sys.argv[2]), sys.argv[3]
for i in range(n):
    with open(os.path.join(d, fmt % i), "wb") as f:
        f.write(b"text %d\n" % i)
PY
    touch "$dir/.done"
  fi
}
qx_in() { local dir=$1; shift; DOSDRIVES="D=$dir" "$QX" "$@" </dev/null; }

echo "== folder size: qx 'D:\\NOSUCH.XYZ' /I over longprefix_%05d.txt"
for n in $SIZES; do
  folder "$WORK/f$n" "$n" "longprefix_%05d.txt"
  printf '%7d files  %8.3f s\n' "$n" "$(best qx_in "$WORK/f$n" 'D:\NOSUCH.XYZ' /I)"
done

echo "== busy folder: qx 'D:\\*.*' /I over 5 000 files"
folder "$WORK/busy" 5000 "longprefix_%05d.txt"
quiet=$(best qx_in "$WORK/busy" 'D:\*.*' /I)
( i=0; while :; do : >"$WORK/busy/new_arrival_$i.txt"; i=$((i + 1)); sleep 0.01; done ) &
writer=$!
sleep 0.2
busy=$(best qx_in "$WORK/busy" 'D:\*.*' /I)
kill "$writer"; wait "$writer" 2>/dev/null || true
rm -f "$WORK"/busy/new_arrival_*
printf 'quiet         %8.3f s\nbusy          %8.3f s  (%.2f x quiet)\n' "$quiet" "$busy" \
  "$(awk -v a="$busy" -v b="$quiet" 'BEGIN { print a / b }')"

echo "== 50 000 files: long host names against 8.3 names, qx 'D:\\*.*' /I"
folder "$WORK/long" 50000 "a long host name number %05d.text"
folder "$WORK/short" 50000 "F%07d.TXT"
tl=$(best qx_in "$WORK/long" 'D:\*.*' /I)
ts=$(best qx_in "$WORK/short" 'D:\*.*' /I)
printf 'long names    %8.3f s  %8.0f files/s\n8.3 names     %8.3f s  %8.0f files/s\n' \
  "$tl" "$(awk -v t="$tl" 'BEGIN { print 50000 / t }')" "$ts" "$(awk -v t="$ts" 'BEGIN { print 50000 / t }')"

echo "== system calls and bytes read per file, qx 'D:\\...\\*.*' /I over 2 000 files"
for depth in 4 14; do
  path=""; for k in $(seq 1 "$depth"); do path="$path/d$k"; done
  folder "$WORK/deep$depth$path" 2000 "file%04d.txt"
  dospath='D:'$(echo "$path" | tr '/' '\\')'\*.*'
  if command -v strace >/dev/null; then
    DOSDRIVES="D=$WORK/deep$depth" strace -f -c -o "$WORK/strace$depth.txt" "$QX" "$dospath" /I >/dev/null </dev/null || true
    calls=$(awk '$NF == "total" { print $(NF-2) }' "$WORK/strace$depth.txt")
    DOSDRIVES="D=$WORK/deep$depth" strace -f -e trace=read,pread64 -o "$WORK/reads$depth.txt" "$QX" "$dospath" /I >/dev/null </dev/null || true
    bytes=$(awk -F'= ' '/^[0-9]+ +(read|pread64)\(/ && $NF ~ /^[0-9]+$/ { s += $NF } END { print s + 0 }' "$WORK/reads$depth.txt")
    printf 'depth %2d      %6.1f calls per file  %8.0f bytes read per file (%d-byte files)\n' "$depth" \
      "$(awk -v c="$calls" 'BEGIN { print c / 2000 }')" "$(awk -v b="$bytes" 'BEGIN { print b / 2000 }')" 9
  else
    echo "depth $depth: strace is not installed"
  fi
done

echo "== qx /I against file -b on a random mix of /usr files"
for n in 5000 50000; do
  mix="$WORK/usr$n"
  if [ ! -f "$mix/.done" ]; then
    rm -rf "$mix"; mkdir -p "$mix"
    find /usr -type f -size +0 -readable 2>/dev/null | shuf -n "$n" --random-source=<(yes) >"$mix.list"
    python3 - "$mix" "$mix.list" <<'PY'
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
    touch "$mix/.done"
  fi
  count=$(find "$mix" -mindepth 1 -name 'u*' | wc -l)
  run_file() { (cd "$mix" && ls -U | grep '^u' | xargs -d '\n' file -b -- >/dev/null); }
  qx_in "$mix" 'D:\*.*' /I >/dev/null || true; run_file
  tq=$(best qx_in "$mix" 'D:\*.*' /I)
  tf=$(best run_file)
  bytes=-
  if command -v strace >/dev/null; then
    DOSDRIVES="D=$mix" strace -f -e trace=read,pread64 -o "$WORK/reads-usr$n.txt" "$QX" 'D:\*.*' /I >/dev/null </dev/null || true
    bytes=$(awk -F'= ' '/^[0-9]+ +(read|pread64)\(/ && $NF ~ /^[0-9]+$/ { s += $NF } END { printf "%.0f", s / '"$count"' }' "$WORK/reads-usr$n.txt")
  fi
  printf '%6d files   qx /I %7.3f s %8.0f files/s   file -b %7.3f s %8.0f files/s   %5.1f x   qx read %s bytes per file\n' "$count" \
    "$tq" "$(awk -v n="$count" -v t="$tq" 'BEGIN { print n / t }')" \
    "$tf" "$(awk -v n="$count" -v t="$tf" 'BEGIN { print n / t }')" \
    "$(awk -v a="$tf" -v b="$tq" 'BEGIN { print a / b }')" "$bytes"
done

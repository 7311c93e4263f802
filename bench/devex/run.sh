#!/bin/bash
# DEVEX speed and memory: tests ("devex t") a VEX archive of 64 MB of
# text-like data made with a 1 MB dictionary, and decompresses the same data
# with gzip ("gzip -t" and "gzip -dc >/dev/null"), in one run. Reports the
# best of three wall times, the user times, peak memory and the speed ratio.
#
#   bash bench/devex/run.sh            (BUILD=dir, WORK=dir, SIZE=bytes to change)
#
# Making the archive takes a few minutes; it is kept in WORK for later runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$root/build-bench}
work=${WORK:-$build/bench-devex}
size=${SIZE:-67108864}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUEXOR_BENCH=ON -DQUEXOR_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target devex vexwrite devex_make_text >/dev/null
devex=$build/vex/devex
mkdir -p "$work"
cd "$work"
if [ ! -f BENCH.VEX ] || [ ! -f TEXT.TXT.gz ] || [ "$(stat -c %s TEXT.TXT 2>/dev/null || echo 0)" -lt "$size" ]; then
  echo "making $size bytes of text, BENCH.VEX (dictionary 1 MB) and TEXT.TXT.gz ..."
  rm -f BENCH.VEX TEXT.TXT.gz
  "$build/bench/devex/devex_make_text" "$size" TEXT.TXT
  "$build/tools/vexwriter/vexwrite" -d 10 BENCH.VEX TEXT.TXT >/dev/null
  gzip -k -6 TEXT.TXT
fi

# measure KEY LABEL COMMAND...: best wall time, its user time and peak memory.
measure() {
  local key=$1 label=$2
  shift 2
  local best="" line
  for _ in 1 2 3; do
    line=$(/usr/bin/time -f "%e %U %M" "$@" 2>&1 >/dev/null </dev/null | tail -1)
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN{exit !(a<b)}'; then best=$line; fi
  done
  read -r wall user peak <<<"$best"
  printf '%-28s %6.2f s wall  %6.2f s user  %7d KB peak\n' "$label" "$wall" "$user" "$peak"
  eval "${key}_wall=$wall ${key}_user=$user"
}

echo "data: $(stat -c %s TEXT.TXT) bytes; BENCH.VEX $(stat -c %s BENCH.VEX) bytes; TEXT.TXT.gz $(stat -c %s TEXT.TXT.gz) bytes"
"$devex" t BENCH.VEX </dev/null | grep -a "CRC" || { echo "devex did not test the archive"; exit 1; }
measure devex "devex t BENCH.VEX" "$devex" t BENCH.VEX
measure gzipt "gzip -t TEXT.TXT.gz" gzip -t TEXT.TXT.gz
measure gzipdc "gzip -dc TEXT.TXT.gz >/dev/null" sh -c 'gzip -dc TEXT.TXT.gz >/dev/null'
awk -v d="$devex_wall" -v t="$gzipt_wall" -v c="$gzipdc_wall" \
    -v du="$devex_user" -v tu="$gzipt_user" -v cu="$gzipdc_user" 'BEGIN {
  printf "speed ratio, wall: gzip -t / devex t = %.2f, gzip -dc / devex t = %.2f\n", t / d, c / d
  if (du > 0) printf "speed ratio, user: gzip -t / devex t = %.2f, gzip -dc / devex t = %.2f\n", tu / du, cu / du
}'

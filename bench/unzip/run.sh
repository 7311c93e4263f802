#!/bin/bash
# QX with the stand-in UNZIP.EXE against Debian's unzip: both unpack the
# same ZIP of about 100 MB (text-like members, deflated, and random ones,
# stored) into a fresh directory, side by side in one run. Reports the best
# of three wall times, user times, peak memory and the ratio (goal: QX at
# most 1.2 times unzip's wall time).
#
#   bash bench/unzip/run.sh            (BUILD=dir, WORK=dir to change)
#
# The archive is made once and kept in WORK for later runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$root/build-bench}
work=${WORK:-$build/bench-unzip}
stage=$build/stage

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUEXOR_BENCH=ON -DQUEXOR_TESTS=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-8}" >/dev/null
cmake --install "$build" --prefix "$stage" >/dev/null
mkdir -p "$work"
cd "$work"
if [ ! -f BIG.ZIP ]; then
  echo "making BIG.ZIP ..."
  rm -rf data && mkdir -p data/text data/random
  for i in 1 2 3 4 5 6 7 8 9 10 11 12; do "$build/bench/devex/devex_make_text" 10485760 "data/text/part$i.txt"; done
  for i in 1 2 3; do head -c 20971520 /dev/urandom >"data/random/block$i.bin"; done
  (cd data && zip -q -r -6 ../BIG.ZIP .)
fi

# measure KEY LABEL DIR COMMAND...: best wall time of three runs into a fresh
# DIR (removed before each run, outside the time), its user time, peak memory.
measure() {
  local key=$1 label=$2 dir=$3
  shift 3
  local best="" line
  for _ in 1 2 3; do
    rm -rf "$dir"
    line=$(/usr/bin/time -f "%e %U %M" "$@" 2>&1 >/dev/null </dev/null | tail -1)
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN{exit !(a<b)}'; then best=$line; fi
  done
  read -r wall user peak <<<"$best"
  printf '%-34s %6.2f s wall  %6.2f s user  %7d KB peak\n' "$label" "$wall" "$user" "$peak"
  eval "${key}_wall=$wall ${key}_user=$user"
}

echo "BIG.ZIP: $(stat -c %s BIG.ZIP) bytes, $(unzip -Zt BIG.ZIP)"
measure unzip "unzip -q BIG.ZIP -d a" a unzip -q BIG.ZIP -d a
measure qx "qx BIG.ZIP B\\ (stand-in UNZIP.EXE)" b "$stage/bin/qx" BIG.ZIP 'B\'
diff -r a b >/dev/null || { echo "the two trees differ"; exit 1; }
awk -v u="$unzip_wall" -v q="$qx_wall" 'BEGIN {
  printf "ratio, wall: qx / unzip = %.2f (goal: at most 1.20)\n", q / u
}'

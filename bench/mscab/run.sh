#!/bin/bash
# QX with the stand-ins BUNZIP2.EXE and EXTRACT.EXE against the host tools
# that read the same formats, side by side in one run: a BZip2 file of about
# 40 MB against `bzip2 -dc`, a cabinet (MSZIP) of the same data against
# `cabextract`. Reports the best of three wall times, user times, peak
# memory and the ratios (goal: QX at most 1.2 times the host tool's time);
# the stand-in EXTRACT.EXE also alone, without QX's start before it.
#
#   bash bench/mscab/run.sh        (BUILD=dir, WORK=dir to change;
#                                   STAGE=dir: an installation to use as is)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$root/build-bench}
work=${WORK:-$build/bench-mscab}
stage=${STAGE:-}
if [ -z "$stage" ]; then
  stage=$build/stage
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUEXOR_TESTS=OFF >/dev/null
  cmake --build "$build" -j"${JOBS:-8}" >/dev/null
  cmake --install "$build" --prefix "$stage" >/dev/null
fi
mkdir -p "$work"
cd "$work"
if [ ! -f BIG.CAB ]; then
  echo "making BIG.BZ2 and BIG.CAB ..."
  rm -rf data && mkdir -p data
  : >data/text.txt
  while [ "$(stat -c %s data/text.txt)" -lt 33554432 ]; do cat /usr/include/*.h >>data/text.txt; done
  head -c 8388608 /dev/urandom >data/random.bin
  cat data/text.txt data/random.bin >data/big
  bzip2 -9 -c data/big >BIG.BZ2
  (cd data && gcab -c -z ../BIG.CAB text.txt random.bin)
fi

# measure KEY LABEL DIR COMMAND...: best wall time of three runs into a fresh
# DIR (made empty before each run, outside the time), user time, peak memory.
measure() {
  local key=$1 label=$2 dir=$3
  shift 3
  local best="" line
  for _ in 1 2 3; do
    rm -rf "$dir" && mkdir -p "$dir"
    line=$(/usr/bin/time -f "%e %U %M" "$@" 2>&1 >/dev/null </dev/null | tail -1)
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN{exit !(a<b)}'; then best=$line; fi
  done
  read -r wall user peak <<<"$best"
  printf '%-40s %6.2f s wall  %6.2f s user  %7d KB peak\n' "$label" "$wall" "$user" "$peak"
  eval "${key}_wall=$wall"
}

echo "BIG.BZ2: $(stat -c %s BIG.BZ2) bytes; BIG.CAB: $(stat -c %s BIG.CAB) bytes; $(stat -c %s data/big) bytes unpacked"
measure bzip2 "bzip2 -dc BIG.BZ2 >a/big" a sh -c 'bzip2 -dc BIG.BZ2 >a/big'
measure bunzip "qx BIG.BZ2 B\\ (stand-in BUNZIP2.EXE)" b "$stage/bin/qx" BIG.BZ2 'B\'
cmp a/big b/big || { echo "the BZip2 outputs differ"; exit 1; }
measure cabx "cabextract -q -d a BIG.CAB" a cabextract -q -d a BIG.CAB
measure extract "qx BIG.CAB B\\ (stand-in EXTRACT.EXE)" b "$stage/bin/qx" BIG.CAB 'B\'
diff -r a b >/dev/null || { echo "the CAB trees differ"; exit 1; }
measure alone "EXTRACT.EXE /E /L C BIG.CAB (alone)" c "$stage/lib/quexor/unpack/extract" /E /L C BIG.CAB
diff -r a c >/dev/null || { echo "the CAB trees differ"; exit 1; }
awk -v a="$bzip2_wall" -v b="$bunzip_wall" -v c="$cabx_wall" -v d="$extract_wall" 'BEGIN {
  printf "ratio, wall: BZip2 qx / bzip2 = %.2f, CAB qx / cabextract = %.2f (goal: at most 1.20)\n", b / a, d / c
}'

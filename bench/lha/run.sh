#!/bin/bash
# QX with the stand-in LHARK.EXE (lhasa's decoders behind it) against the
# host's `lha` (jlha-utils): both unpack the same LHA archive into a fresh
# directory, side by side in one run. LH5.LZH: text-like files and a random
# one, -lh5-, made by the host's lha. LH1.LZH: -lh1- (no tool here writes
# it): the -lh1- member of LHarc 1.13 from the test fixtures, 1000 times
# under as many names. Reports the best of three wall
# times, their CPU times (user and system), peak memory and the ratios
# (goal: QX at most 1.2 times lha's time; on a busy machine the CPU time is
# the fairer measure: lha's Java threads get more of a shared machine).
#
#   bash bench/lha/run.sh            (BUILD=dir, WORK=dir to change)
#
# The archives are made once (by the host's lha) and kept in WORK.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$root/build-bench}
work=${WORK:-$build/bench-lha}
stage=$build/stage

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUEXOR_BENCH=ON -DQUEXOR_TESTS=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-8}" >/dev/null
cmake --install "$build" --prefix "$stage" >/dev/null
mkdir -p "$work"
cd "$work"
if [ ! -f LH5.LZH ]; then
  echo "making LH5.LZH ..."
  rm -rf data5 && mkdir -p data5
  for i in 1 2 3; do "$build/bench/devex/devex_make_text" 8388608 "data5/part$i.txt"; done
  head -c 4194304 /dev/urandom >data5/block.bin
  (cd data5 && lha ao5q ../LH5.LZH part1.txt part2.txt part3.txt block.bin)
fi
if [ ! -f LH1.LZH ]; then
  echo "making LH1.LZH ..."
  python3 - "$root/tests/unpackers/fixtures/lha/lharc113/lh1.lzh" <<'PY'
import os, sys
one = open(sys.argv[1], 'rb').read()
size = one[0] + 2
base, data = one[:size], one[size:-1]  # level 0: header, data, end mark
os.makedirs('data1', exist_ok=True)
out = bytearray()
for i in range(1000):
    name = b'Gpl%05d.txt' % i
    h = base[2:21] + bytes([len(name)]) + name + base[22 + base[21]:]
    out += bytes([len(h), sum(h) & 0xFF]) + h + data
out += b'\0'
open('LH1.LZH', 'wb').write(out)
PY
  # The member is the GPL version 2 text every Debian system carries.
  rm -rf data1 && mkdir data1
  for i in $(seq -f %05g 0 999); do cp /usr/share/common-licenses/GPL-2 "data1/Gpl$i.txt"; done
fi

# measure KEY LABEL DIR COMMAND...: best wall time of three runs into a fresh
# DIR (made empty before each run, outside the time), its CPU time, peak
# memory. COMMAND runs in DIR's parent.
measure() {
  local key=$1 label=$2 dir=$3
  shift 3
  local best="" line
  for _ in 1 2 3; do
    rm -rf "$dir" && mkdir "$dir"
    line=$(/usr/bin/time -f "%e %U %S %M" "$@" 2>&1 >/dev/null </dev/null | tail -1)
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN{exit !(a<b)}'; then best=$line; fi
  done
  read -r wall user sys peak <<<"$best"
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
  printf '  %-36s %6.2f s wall  %6.2f s CPU  %7d KB peak\n' "$label" "$wall" "$cpu" "$peak"
  eval "${key}_wall=$wall ${key}_cpu=$cpu"
}

for archive in LH1.LZH LH5.LZH; do
  data=data${archive:2:1}
  echo "$archive: $(stat -c %s $archive) bytes, $(ls $data | wc -l) files, $(du -sb $data | cut -f1) bytes unpacked"
  "$stage/lib/quexor/unpack/lha" v "$archive" | sed -n '4,5p'
  measure lha "lha xq $archive (in a)" a sh -c "cd a && exec lha xq ../$archive"
  measure qx "qx $archive B\\ (stand-in LHARK.EXE)" b "$stage/bin/qx" "$archive" 'B\'
  diff -r "$data" b >/dev/null || { echo "the stand-in's files differ from the originals"; exit 1; }
  wrong=$(diff -rq "$data" a | wc -l) || true
  [ "$wrong" = 0 ] || echo "  lha: $wrong of its files differ from the originals"
  awk -v l="$lha_wall" -v q="$qx_wall" -v lc="$lha_cpu" -v qc="$qx_cpu" 'BEGIN {
    printf "  ratio qx / lha: wall %.2f, CPU %.2f (goal: at most 1.20)\n", q / l, qc / lc }'
done

#!/bin/bash
# Our Shrink and Implode decoders against Debian's unzip: both print every
# member of the same archive (shrunk and imploded members, about 24 MB of
# text each way) to standard output (/dev/null), side by side in one run:
# the stand-in UNZIP.EXE with -p, and unzip -p. Reports the best of three
# wall times, user times, peak memory and the ratio (goal: the stand-in at
# most 1.2 times unzip's wall time), once for all members and once per
# method.
#
#   bash bench/zipold/run.sh            (BUILD=dir, WORK=dir to change)
#
# The archive is made once and kept in WORK for later runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$root/build-bench}
work=${WORK:-$build/bench-zipold}
stage=$build/stage

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUEXOR_BENCH=ON -DQUEXOR_TESTS=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-8}" >/dev/null
cmake --install "$build" --prefix "$stage" >/dev/null
mkdir -p "$work"
cd "$work"
if [ ! -f OLD.ZIP ]; then
  echo "making OLD.ZIP ..."
  for i in 1 2 3; do "$build/bench/devex/devex_make_text" 8388608 "part$i.txt"; done
  "$build/bench/zipold/zipold_make_archive" OLD.ZIP part1.txt part2.txt part3.txt
  rm -f part?.txt
fi
standin=$stage/lib/quexor/unpack/unzip

# measure KEY LABEL COMMAND...: best wall time of three runs, its user time
# and peak memory; the output goes to /dev/null.
measure() {
  local key=$1 label=$2
  shift 2
  local best="" line
  for _ in 1 2 3; do
    line=$(/usr/bin/time -f "%e %U %M" "$@" 2>&1 >/dev/null </dev/null | tail -1)
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN{exit !(a<b)}'; then best=$line; fi
  done
  read -r wall user peak <<<"$best"
  printf '  %-30s %6.2f s wall  %6.2f s user  %7d KB peak\n' "$label" "$wall" "$user" "$peak"
  eval "${key}_wall=$wall"
}

# The same bytes from both, or no figures.
cmp <(unzip -p OLD.ZIP) <("$standin" -p OLD.ZIP 2>/dev/null) || { echo "the outputs differ"; exit 1; }
echo "OLD.ZIP: $(stat -c %s OLD.ZIP) bytes, $(unzip -Zt OLD.ZIP)"
for set in "all:*" "shrink:*.SHR" "implode:*.IMP"; do
  name=${set%%:*} spec=${set#*:}
  echo "$name ($spec)"
  measure unzip "unzip -p OLD.ZIP '$spec'" unzip -p OLD.ZIP "$spec"
  measure ours "UNZIP.EXE -p OLD.ZIP $spec" "$standin" -p OLD.ZIP "$spec"
  awk -v u="$unzip_wall" -v q="$ours_wall" 'BEGIN { printf "  ratio, wall: stand-in / unzip = %.2f (goal: at most 1.20)\n", q / u }'
done

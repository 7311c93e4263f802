#!/bin/bash
# The VEX writer and DEVEX's decoder against gzip, xz, bzip2 and libdeflate,
# in one run, on real text from /usr:
#
#   1. vexwrite at every level against gzip -6, xz -6 and bzip2 -9 on
#      documentation and Perl modules (TEXT) and on C headers (HEADERS):
#      best wall time, user time, peak memory, size in % of the input;
#   2. the default level on one core and on all against gzip -6 on one core,
#      on TEXT, HEADERS, programs from /usr/bin and random bytes: best wall time, and
#      with perf the fewest user cycles and the instructions;
#   3. devex t of both together (MIX, 1 MB dictionary, default level) against
#      gzip -dc and libdeflate-gunzip -c of the same data: best wall time of
#      several runs, user time, peak memory and the speed ratios;
#   4. with BIG=1, a streaming run of the default level over 1 GiB: peak memory.
#
#   bash bench/vexwriter/run.sh      (BUILD=dir, WORK=dir, SIZE=bytes per corpus, RUNS=n)
#
# The corpora are made once and kept in WORK (sorted file lists, text files only).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$root/build-bench}
work=${WORK:-$build/bench-vexwriter}
size=${SIZE:-16777216}
runs=${RUNS:-5}

command -v libdeflate-gunzip >/dev/null || apt-get install -y -qq libdeflate-tools >/dev/null
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUEXOR_BENCH=ON -DQUEXOR_TESTS=OFF >/dev/null
cmake --build "$build" -j8 --target devex vexwrite >/dev/null 2>&1
devex=$build/vex/devex
vexwrite=$build/tools/vexwriter/vexwrite
mkdir -p "$work"
cd "$work"

# corpus NAME BYTES "DIRS" [NAME-PATTERN...]: the text files under DIRS
# (with one of the name patterns) in name order, cut to BYTES.
corpus() {
  local name=$1 bytes=$2 dirs=$3 pattern=()
  shift 3
  [ "$(stat -c %s "$name" 2>/dev/null || echo 0)" -eq "$bytes" ] && return
  for p in "$@"; do pattern+=(${pattern:+-o} -name "$p"); done
  # shellcheck disable=SC2086
  find $dirs -type f -size -2M ${pattern:+\(} "${pattern[@]}" ${pattern:+\)} -print0 2>/dev/null |
    LC_ALL=C sort -z | xargs -0 grep -IlZ '' 2>/dev/null | xargs -0 cat 2>/dev/null | head -c "$bytes" >"$name" || true
}
corpus DOCS.TXT $((size * 5 / 8)) /usr/share/doc
corpus PERL.TXT $((size * 3 / 8)) "/usr/share/perl /usr/lib/x86_64-linux-gnu/perl" '*.pm' '*.pl' '*.pod'
cat DOCS.TXT PERL.TXT >TEXT.TXT
corpus HEADERS.H "$size" /usr/include '*.h'
cat TEXT.TXT HEADERS.H >MIX.TXT

# measure COMMAND...: best wall time of $runs runs (one run when the first
# takes over 5 s), with its user time and peak memory, in wall user peak.
measure() {
  local best="" line n=$runs
  for ((i = 0; i < n; i++)); do
    line=$(/usr/bin/time -f "%e %U %M" "$@" 2>&1 >/dev/null </dev/null | tail -1)
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN{exit !(a<b)}'; then best=$line; fi
    awk -v a="${line%% *}" 'BEGIN{exit !(a>5)}' && n=1
  done
  echo "$best"
}

row() {  # row LABEL SIZE INPUT-SIZE WALL USER PEAK
  awk -v l="$1" -v s="$2" -v i="$3" -v w="$4" -v u="$5" -v p="$6" \
    'BEGIN { printf "  %-14s %6.2f s %7.2f s user %7.1f MB peak %6.2f %%\n", l, w, u, p / 1024, 100 * s / i }'
}

for input in TEXT.TXT HEADERS.H; do
  bytes=$(stat -c %s "$input")
  echo "$input: $bytes bytes (time, user time, peak memory, size of the input)"
  for level in 1 2 3 4 5 6 7 8 9; do
    rm -f OUT.VEX
    read -r wall user peak <<<"$(measure "$vexwrite" -$level -t 20000101000000 OUT.VEX "$input")"
    row "vexwrite -$level" "$(stat -c %s OUT.VEX)" "$bytes" "$wall" "$user" "$peak"
  done
  for tool in "gzip -6" "xz -6" "bzip2 -9"; do
    read -r wall user peak <<<"$(measure sh -c "$tool -c $input >OUT.CMP")"
    row "$tool" "$(stat -c %s OUT.CMP)" "$bytes" "$wall" "$user" "$peak"
  done
  echo
done

# The default level on one core and on all, beside gzip -6 on one core, on
# text, C headers, programs from /usr/bin and random bytes (which are stored).
[ "$(stat -c %s BINARIES.BIN 2>/dev/null || echo 0)" -eq "$size" ] ||
  { find /usr/bin -type f -size -4M -print0 | LC_ALL=C sort -z | xargs -0 cat 2>/dev/null | head -c "$size" >BINARIES.BIN; } || true
[ "$(stat -c %s RANDOM.BIN 2>/dev/null || echo 0)" -eq "$size" ] || head -c "$size" /dev/urandom >RANDOM.BIN
core=$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')
# counted COMMAND...: the fewest user cycles of $runs runs and the
# instructions of that run (perf stat); on a shared machine cycles move
# less than wall time.
counted() {
  local best="" line
  for ((i = 0; i < runs; i++)); do
    rm -f OUT.VEX
    line=$(perf stat -x, -e cycles:u,instructions:u "$@" 2>&1 >/dev/null </dev/null |
      awk -F, '/cycles/ { c = $1 } /instructions/ { n = $1 } END { print c, n }')
    if [ -z "$best" ] || [ "${line%% *}" -lt "${best%% *}" ]; then best=$line; fi
  done
  echo "$best"
}
# Cycles only where perf can count them (not in every virtual machine).
counters=0
command -v perf >/dev/null && perf stat -x, -e cycles:u true 2>&1 >/dev/null | grep -q '^[0-9]' && counters=1
echo "The default level on one core (core $core) and on all $(nproc), against gzip -6 on one core"
for input in TEXT.TXT HEADERS.H BINARIES.BIN RANDOM.BIN; do
  bytes=$(stat -c %s "$input")
  echo "$input: $bytes bytes"
  rm -f OUT.VEX OUT.CMP
  read -r wall user peak <<<"$(measure taskset -c "$core" "$vexwrite" -t 20000101000000 OUT.VEX "$input")"
  row "vexwrite, 1 core" "$(stat -c %s OUT.VEX)" "$bytes" "$wall" "$user" "$peak"
  one=$wall
  read -r wall user peak <<<"$(measure "$vexwrite" -t 20000101000000 OUT.VEX "$input")"
  row "vexwrite, all" "$(stat -c %s OUT.VEX)" "$bytes" "$wall" "$user" "$peak"
  read -r wall user peak <<<"$(measure taskset -c "$core" sh -c "gzip -6 -c $input >OUT.CMP")"
  row "gzip -6, 1 core" "$(stat -c %s OUT.CMP)" "$bytes" "$wall" "$user" "$peak"
  awk -v g="$wall" -v v="$one" 'BEGIN { printf "  speed on one core: gzip -6 / vexwrite = %.2f\n", g / v }'
  if [ "$counters" = 1 ]; then
    read -r vc vi <<<"$(counted taskset -c "$core" "$vexwrite" -t 20000101000000 OUT.VEX "$input")"
    read -r gc gi <<<"$(counted taskset -c "$core" sh -c "gzip -6 -c $input >OUT.CMP")"
    awk -v vc="$vc" -v vi="$vi" -v gc="$gc" -v gi="$gi" 'BEGIN {
      printf "  user cycles, instructions (fewest of the runs): vexwrite %.2f G, %.2f G; gzip -6 %.2f G, %.2f G;" \
        " cycles gzip -6 / vexwrite = %.2f\n", vc / 1e9, vi / 1e9, gc / 1e9, gi / 1e9, gc / vc }'
  fi
done
echo

bytes=$(stat -c %s MIX.TXT)
rm -f MIX.VEX MIX.TXT.gz
"$vexwrite" -t 20000101000000 MIX.VEX MIX.TXT
gzip -6 -k MIX.TXT
"$devex" t MIX.VEX </dev/null | grep -aq "CRC OK" || { echo "devex did not test the archive"; exit 1; }
echo "MIX.TXT: $bytes bytes; MIX.VEX (default level, 1 MB dictionary) $(stat -c %s MIX.VEX) bytes;" \
  "MIX.TXT.gz $(stat -c %s MIX.TXT.gz) bytes"
# fastest COMMAND...: the best wall time in seconds of $runs * 4 runs, with
# a clock finer than /usr/bin/time's hundredths (the runs are short).
fastest() {
  local best=999999999 start stop
  for ((i = 0; i < runs * 4; i++)); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 </dev/null
    stop=$(date +%s%N)
    ((stop - start < best)) && best=$((stop - start))
  done
  awk -v n="$best" 'BEGIN { printf "%.4f", n / 1e9 }'
}
decoder() {  # decoder LABEL COMMAND...: best wall, user time and peak memory
  local label=$1 wall user peak
  shift
  wall=$(fastest "$@")
  read -r _ user peak <<<"$(measure "$@")"
  printf '  %-24s %7.1f ms %6.2f s user %7.1f MB peak\n' "$label" "$(awk -v w="$wall" 'BEGIN{print w*1000}')" \
    "$user" "$(awk -v p="$peak" 'BEGIN{print p/1024}')"
  echo "$wall" >"WALL.$label"
}
decoder "devex t" "$devex" t MIX.VEX
decoder "gzip -dc" sh -c 'gzip -dc MIX.TXT.gz >/dev/null'
decoder "libdeflate-gunzip -c" sh -c 'libdeflate-gunzip -c MIX.TXT.gz >/dev/null'
awk -v d="$(cat "WALL.devex t")" -v g="$(cat "WALL.gzip -dc")" -v l="$(cat "WALL.libdeflate-gunzip -c")" 'BEGIN {
  printf "  speed, wall: gzip -dc / devex t = %.2f, libdeflate-gunzip -c / devex t = %.2f\n", g / d, l / d }'
rm -f WALL.*

if [ "${BIG:-0}" = 1 ]; then
  echo
  [ "$(stat -c %s BIG.TXT 2>/dev/null || echo 0)" -eq 1073741824 ] ||
    { while cat MIX.TXT; do :; done | head -c 1073741824 >BIG.TXT; } || true
  rm -f BIG.VEX
  read -r wall user peak <<<"$(RUNS=1 runs=1 measure "$vexwrite" BIG.VEX BIG.TXT)"
  printf '  vexwrite (default level) of 1 GiB: %.1f s, %.1f s user, %.1f MB peak, %s bytes\n' \
    "$wall" "$user" "$(awk -v p="$peak" 'BEGIN{print p/1024}')" "$(stat -c %s BIG.VEX)"
  rm -f BIG.VEX
fi

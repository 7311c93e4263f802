#!/bin/bash
# Compares the size of VEX archives made by vexwrite (1 MB dictionary,
# parameter 10) with gzip -6 on the files given, and the time each takes.
# Usage: compare_gzip.sh VEXWRITE FILE...
set -euo pipefail
vexwrite=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-28s %10s %10s %10s %8s %8s %7s %7s\n' file size gzip-6 vex gzip% vex% gzip-s vex-s
for f in "$@"; do
  size=$(stat -c %s "$f")
  t0=$(date +%s.%N)
  gz=$(gzip -6 -c "$f" | wc -c)
  t1=$(date +%s.%N)
  cp "$f" "$work/IN.TXT"
  (cd "$work" && "$vexwrite" -d 10 -t 20000101000000 OUT.VEX IN.TXT)
  t2=$(date +%s.%N)
  vex=$(stat -c %s "$work/OUT.VEX")
  rm -f "$work/OUT.VEX" "$work/IN.TXT"
  printf '%-28s %10d %10d %10d %7.2f%% %7.2f%% %7.2f %7.2f\n' "$(basename "$f")" "$size" "$gz" "$vex" \
    "$(echo "100*$gz/$size" | bc -l)" "$(echo "100*$vex/$size" | bc -l)" \
    "$(echo "$t1-$t0" | bc -l)" "$(echo "$t2-$t1" | bc -l)"
done

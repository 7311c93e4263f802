#!/bin/bash
# tovex from the installed programs: a ZIP and an ARJ (long names, a
# subfolder) repacked into VEX archives that DEVEX tests and extracts to the
# same files; a file QX cannot unpack and an existing VEX leave everything
# as it was; --delete removes the original only after success.
set -u
BIN=$1
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail=0
check() {  # description, condition...
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; fail=1; fi
}
export TMPDIR="$T/tmp"
mkdir -p "$TMPDIR" "$T/in/src/sub"
cd "$T/in"
printf 'hello\r\n' > src/a.txt
head -c 30000 /dev/urandom > "src/sub/Long File.bin"
seq 1 5000 > src/sub/numbers.txt
(cd src && zip -qr "../Holiday Photos.zip" . && arj a -r ../PACK.ARJ '*' >/dev/null)

"$BIN/tovex" "Holiday Photos.zip" PACK.ARJ > out.txt 2>&1
rc=$?
check "tovex of a ZIP and an ARJ ends 0" test $rc = 0
check "the VEX archives lie beside the originals" test -f "Holiday Photos.vex" -a -f PACK.vex
check "the originals stay" test -f "Holiday Photos.zip" -a -f PACK.ARJ
for v in "Holiday Photos.vex" PACK.vex; do
  "$BIN/devex" t "$v" > /dev/null 2>&1
  check "devex t $v" test $? = 0
  rm -rf x && mkdir x
  "$BIN/devex" x "$v" x/ > /dev/null 2>&1
  check "devex x $v gives the same files" diff -r src x
done
check "no staging directory is left" test -z "$(ls -A "$TMPDIR")"

printf 'not an archive' > junk.dat
"$BIN/tovex" junk.dat > out.txt 2>&1
check "a file QX cannot unpack ends 1" test $? = 1
check "... and leaves no VEX" test ! -e junk.vex
check "... and keeps the original" test -f junk.dat
check "... and leaves no staging directory" test -z "$(ls -A "$TMPDIR")"

cp PACK.vex before.vex
"$BIN/tovex" PACK.ARJ > out.txt 2>&1
check "an existing VEX ends 1" test $? = 1
check "... and is not replaced" cmp -s PACK.vex before.vex

cp PACK.ARJ COPY.ARJ
"$BIN/tovex" --delete COPY.ARJ > out.txt 2>&1
check "--delete ends 0" test $? = 0
check "... and removes the original after success" test ! -e COPY.ARJ -a -f COPY.vex

exit $fail

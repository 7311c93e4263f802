#!/bin/bash
# Runs two installations of the programs over one corpus of archives, the
# way users run them, and shows where their output, exit codes or the files
# they write differ. For checking that a change of structure changed no
# behaviour: compare_installs.sh OLD_PREFIX NEW_PREFIX [WORK_DIR]
# (prefixes as given to `cmake --install --prefix`). Exit code 0 when both
# behave alike, 1 when they differ, 2 on a usage error.
set -u
[ $# -ge 2 ] && [ -x "$1/bin/qx" ] && [ -x "$2/bin/qx" ] || { echo "usage: $0 OLD_PREFIX NEW_PREFIX [WORK_DIR]" >&2; exit 2; }
OLD=$(realpath "$1"); NEW=$(realpath "$2"); WORK=$(realpath -m "${3:-/tmp/compare-installs}")
REPO=$(cd "$(dirname "$0")/../.." && pwd)
C=$WORK/corpus
have() { command -v "$1" >/dev/null; }

make_corpus() {
  rm -rf "$C"; mkdir -p "$C/made" "$C/damaged" "$C/odd/Nested Dir" "$WORK/payload/dir/sub" "$WORK/payload/Long Folder"
  local P=$WORK/payload
  printf 'hello\r\n%.0s' {1..200} > "$P/readme.txt"; seq 1 4000 > "$P/dir/numbers.log"
  head -c 20000 /dev/urandom > "$P/dir/rand.bin"; echo deep > "$P/dir/sub/deep.txt"
  echo long > "$P/Long Folder/Long File Name.txt"; : > "$P/empty.dat"
  find "$P" -exec touch -d '2001-02-03 04:05:06' {} +
  cp -p "$REPO"/samples/sample.* "$C/made/"
  (cd "$P"
   have zip && { zip -qr "$C/made/deflate.zip" .; zip -qr0 "$C/made/stored.zip" .; zip -qr -P secret "$C/made/crypt.zip" readme.txt dir; }
   have arj && { arj a -r -y "$C/made/plain.arj" '*' >/dev/null; arj a -r -y -gsecret "$C/made/crypt.arj" '*' >/dev/null; }
   have lha && lha aq "$C/made/plain.lzh" readme.txt dir >/dev/null
   tar czf "$C/made/tree.tgz" .; have bzip2 && bzip2 -c dir/numbers.log > "$C/made/numbers.bz2"
   have lzop && lzop -c dir/numbers.log > "$C/made/numbers.lzo"
   have gcab && gcab -cz "$C/made/mszip.cab" readme.txt dir/numbers.log
   have arc && (cd dir && arc a "$C/made/plain.arc" numbers.log rand.bin >/dev/null 2>&1))
  "$OLD/bin/vexwrite" -t 20010203040506 "$C/made/plain.vex" "$P" >/dev/null
  "$OLD/bin/vexwrite" -s -t 20010203040506 "$C/made/solid.vex" "$P" >/dev/null
  for f in "$C"/made/*; do  # cut in half, and three bytes flipped
    b=$(basename "$f"); n=$(stat -c %s "$f")
    head -c $((n / 2)) "$f" > "$C/damaged/half-$b"; cp "$f" "$C/damaged/flip-$b"
    for at in 40 $((n / 3)) $((n / 2)); do [ $at -lt $n ] && printf '\x55' | dd of="$C/damaged/flip-$b" bs=1 seek=$at conv=notrunc status=none; done
  done
  cp "$C/made/plain.vex" "$C/odd/My Photos 2024.vex"; cp "$C/made/tree.tgz" "$C/odd/x.tar.gz"
  cp "$C/made/sample.zip" "$C/odd/Nested Dir/what?.zip"; printf 'no archive\n' > "$C/odd/plain text.txt"
  for i in $(seq -w 1 2000); do : > "$C/odd/Nested Dir/longname-file-$i.dat"; done
}

# run_all PREFIX RESULTS: every case in the same layout, whatever the prefix.
run_all() {
  local I=$WORK/inst W=$WORK/w R=$2
  rm -rf "$I" "$W" "$R"; mkdir -p "$W/out" "$W/tmp" "$R"; cp -a "$1" "$I"; cp -a "$C" "$W/in"
  local B=$I/bin U=$I/lib/quexor/unpack
  c() { local name=$1 cwd=$2; shift 2
    (cd "$cwd" && env -u DOSKEYS -u DOSCONSOLE -u DOSPRN -u DOSMACHINE -u DOSSESSION -u COMSPEC \
       DOSDRIVES="D=$W/in;E=$W/out" TMPDIR="$W/tmp" timeout 60 "$@" </dev/null >"$R/$name.out" 2>"$R/$name.err"
     echo $? >"$R/$name.rc"); }
  local f k
  while IFS= read -r f; do
    k=$(echo "$f" | tr -c 'A-Za-z0-9.\n-' _); cd "$W/in/$(dirname "$f")"
    c "i.$k" . "$B/qx" "$(basename "$f")" /I; c "t.$k" . "$B/qx" "$(basename "$f")" /T
    c "v.$k" . "$B/qx" "$(basename "$f")" /V; c "x.$k" . "$B/qx" "$(basename "$f")" "E:\\X\\$k\\"
    c "x2.$k" . "$B/qx" "$(basename "$f")" "E:\\X\\$k\\"; c "r.$k" . "$B/qx" "$(basename "$f")" "E:\\X\\$k\\" /R
    case "$f" in *.vex) for v in l v t; do c "dv$v.$k" . "$B/devex" $v "$(basename "$f")"; done
                        c "dvx.$k" . "$B/devex" x "$(basename "$f")" "E:\\DX\\$k";; esac
  done < <(cd "$W/in" && find made damaged odd -maxdepth 1 -type f | LC_ALL=C sort)
  c wild.id "$W" "$B/qx" 'D:\MADE\*.*' /I; c wild.odd "$W" "$B/qx" 'D:\ODD\NESTED~1\*.*' /I
  c wild.a "$W" "$B/qx" 'D:\MADE\*.*' 'E:\A\' /A; c wild.b "$W" "$B/qx" 'D:\DAMAGED\*.*' 'E:\B\' '/BE:\BAD'
  c pw.zip "$W/in/made" "$B/qx" crypt.zip 'E:\G1\' /Gsecret; c pw.arj "$W/in/made" "$B/qx" crypt.arj 'E:\G2\' /Gsecret
  c pw.bad "$W/in/made" "$B/qx" crypt.arj 'E:\G3\' /Gwrong
  c linux.long "$W/in/odd" "$B/qx" 'My Photos 2024.vex' out/; c linux.what "$W/in/odd" "$B/qx" 'Nested Dir/what?.zip' /V
  mkdir -p "$W/in/inbound"; cp "$W/in/made/sample.zip" "$W/in/inbound/0000ABCD.MO0"; c mail "$W" "$B/qx" 'D:\INBOUND' /M
  c usage "$W" "$B/qx" '/?'; c devex.usage "$W" "$B/devex"; c hutch.usage "$W" "$B/hutch"
  printf '@ECHO OFF\r\nHUTCH E:\\\r\nECHO %%HUTCH%% %%ADIR%%\r\nHUTCH E:\\ /D\r\nCD\r\n' > "$W/in/H.BAT"
  c hutch "$W" env PATH="$B:$PATH" "$B/dosshell" /C 'D:\H.BAT'
  # The repacked bytes follow vexwrite's choices; what they hold is compared.
  c tovex "$W/in/odd" "$B/tovex" x.tar.gz; c tovex.test "$W/in/odd" "$B/devex" t x.tar.vex
  for k in ver 'dir D:\ODD' 'dir /B D:\ODD\NESTED~1' 'md E:\NEW' 'copy D:\MADE\*.ZIP E:\NEW' 'type D:\MADE\SAMPLE.TXT'; do
    c "shell.$(echo "$k" | tr -c 'A-Za-z0-9\n' _)" "$W" "$B/dosshell" /C "$k"; done
  for k in "unzip -l deflate.zip" "pkunzip -v stored.zip" "lha l plain.lzh" "arj l plain.arj" "untgz -l tree.tgz" \
           "lzop -l numbers.lzo" "vex l solid.vex" "extract /D mszip.cab" "bunzip2 -t numbers.bz2"; do
    set -- $k; [ -f "$W/in/made/${*: -1}" ] && c "standin.$1" "$W/in/made" "$U/$1" "${@:2}"; done
  # What changes from run to run: free space, and the dates of what was made now.
  sed -i -E 's/[0-9,]+ bytes free/N bytes free/; s/[0-9]{2}-[0-9]{2}-[0-9]{2}  [ 0-9]{2}:[0-9]{2}[ap]/DATE/' "$R"/*.out
  (cd "$W" && find out in -printf '%y %m %s %p\n' | LC_ALL=C sort > "$R/tree.txt"
   find out in -type f ! -name x.tar.vex -print0 | LC_ALL=C sort -z | xargs -0 md5sum > "$R/md5.txt"; ls -A tmp > "$R/tmp-left.txt")
}

mkdir -p "$WORK"; make_corpus
run_all "$OLD" "$WORK/old"; run_all "$NEW" "$WORK/new"
echo "corpus: $(find "$C" -type f | wc -l) files; cases: $(ls "$WORK/old" | grep -c '\.rc$')"
if diff -rq "$WORK/old" "$WORK/new" >/dev/null; then echo "no differences"; exit 0; fi
diff -rq "$WORK/old" "$WORK/new" | sed "s|$WORK/old/||; s| and $WORK/new/.*||"
echo "compare with: diff -r $WORK/old $WORK/new"
exit 1

#!/bin/bash
# A Linux user's habits with the installed programs on PATH, over a
# Downloads folder of real archives made here by zip, arj (with volumes),
# lha, gzip, tar and vexwrite, with long names, blanks and accents. One row
# per habit: each runs in a fresh copy of the folder, types the command as a
# user would, and checks the exit code and the files on disk afterwards.
# Usage: linux_habits_e2e.sh BINDIR (the bin/ of an installation)
set -u
BIN=$(cd "$1" && pwd)
export PATH="$BIN:/usr/bin:/bin"
unset DOSDRIVES DOSPRN DOSCONSOLE
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
failures=0

fail() {
  echo "FAIL [$row]: $*"
  failures=$((failures + 1))
}
# expect_rc WANT: the exit code of the row's last command.
expect_rc() { [ "$rc" = "$1" ] || fail "exit code $rc, expected $1; output: $(tr -d '\r' <"$T/out")"; }
expect_file() { [ -f "$1" ] || fail "no file $1 (have: $(find . -path ./src -prune -o -print | sort | tr '\n' ' '))"; }
expect_no() { [ ! -e "$1" ] || fail "$1 should not be there"; }
expect_same() { cmp -s "$1" "$2" || fail "$1 differs from $2"; }
expect_out() { tr -d '\r' <"$T/out" | grep -qF -- "$1" || fail "output lacks '$1': $(tr -d '\r' <"$T/out")"; }
expect_err() { grep -qF -- "$1" "$T/err" || fail "standard error lacks '$1': $(cat "$T/err")"; }
# run COMMAND...: runs it in the row's folder, output and error kept.
run() {
  "$@" >"$T/out" 2>"$T/err"
  rc=$?
}

# The Downloads folder.
D0="$T/downloads"
mkdir -p "$D0/src" && cd "$D0/src" || exit 1
printf 'menu of the day\n' >"Café menu.txt"
printf 'plain text\n' >plain.txt
printf 'top secret\n' >secret.txt
printf 'read me first\n' >"README first.txt"
printf 'some notes\n' >notes.txt
head -c 150000 /dev/urandom >big.bin
zip -q "../Holiday Photos 2024.zip" "Café menu.txt" plain.txt
zip -q -P secret123 ../secret-docs.zip secret.txt
arj a -y ../locked.arj plain.txt >/dev/null
vexwrite ../locked.vex secret.txt >/dev/null
gzip -c notes.txt >../notes.txt.gz
tar czf ../pack.tgz notes.txt
lha aq ../old.lzh notes.txt >/dev/null
lha aq "../Old Notes 1991.lzh" notes.txt >/dev/null
zip -q ../X.MO0 "README first.txt"
cp "../Holiday Photos 2024.zip" ../broken-download.zip
printf 'XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX' | dd of=../broken-download.zip bs=1 seek=40 conv=notrunc 2>/dev/null
mkdir -p ../volumes
arj a -v60k -y ../volumes/MULTI.ARJ big.bin >/dev/null
vexwrite -v 70000 ../volumes/X.VEX big.bin >/dev/null
cd "$D0" || exit 1
[ -f volumes/MULTI.A02 ] && [ -f volumes/X.V00 ] || { echo "FAIL: the volume sets were not made"; exit 1; }

# Each row: a name and a function that runs in a fresh copy of the folder.
row_new_folder() {
  run qx 'Holiday Photos 2024.zip' out/ /R
  expect_rc 0
  expect_same "out/Café menu.txt" "src/Café menu.txt"
}
row_new_folder_with_blanks() {
  run qx 'Holiday Photos 2024.zip' './My files/' /R
  expect_rc 0
  expect_same "My files/plain.txt" src/plain.txt
}
row_new_long_folder() {
  run qx 'Holiday Photos 2024.zip' ./ExtractedPhotos2024/ /R
  expect_rc 0
  expect_file ExtractedPhotos2024/plain.txt
  expect_no extracte
}
row_existing_folder_without_slash() {
  mkdir there
  run qx locked.arj there /R
  expect_rc 0
  expect_same there/plain.txt src/plain.txt
}
row_folders_named_after_archives() {
  run qx 'locked.*' a/ /A /R
  expect_rc 0
  expect_same a/locked/plain.txt src/plain.txt
  expect_same a/locked.vex/secret.txt src/secret.txt
  run qx 'Holiday*.zip' a/ /A /R
  expect_rc 0
  expect_file "a/Holiday Photos 2024/plain.txt"
  # An unpacker that is given its folder on the line (LHA) gets the long one too.
  run qx 'Old*.lzh' a/ /A /R
  expect_rc 0
  expect_same "a/Old Notes 1991/notes.txt" src/notes.txt
  expect_same a/old/notes.txt src/notes.txt
}
row_wildcards_on_long_names() {
  run qx 'Holiday*.zip' /I
  expect_rc 2
  expect_out "The archive type of Holiday Photos 2024.zip is:  ZIP (2)"
  run qx 'secret*.zip' /I
  expect_rc 2
}
row_names_with_wildcard_characters() {
  cp locked.arj 'what?.zip'
  cp locked.arj 'star*.arj'
  run qx 'what?.zip' /I
  expect_rc 8
  run qx 'star*.arj' w/ /R
  expect_rc 0
  expect_file w/plain.txt
}
row_folder_for_a_name_dos_does_not_allow() {
  # The host holds these names; a folder named after them cannot be made, so
  # it takes the 8.3 name, and the run goes on with the next archive.
  cp locked.arj 'lt<gt>.arj'
  cp locked.arj 'pipe|x.arj'
  run qx '*.arj' f/ /A /R
  expect_rc 0
  expect_same f/locked/plain.txt src/plain.txt
  [ "$(find f -name plain.txt | wc -l)" = 3 ] || fail "not every archive got its folder: $(find f | sort | tr '\n' ' ')"
}
row_password_out_of_the_box() {
  run qx secret-docs.zip pw/ /R /Gsecret123
  expect_rc 0
  expect_same pw/secret.txt src/secret.txt
}
row_print_writes_no_file() {
  for archive in notes.txt.gz pack.tgz old.lzh; do
    run qx "$archive" /P
    expect_rc 0
    expect_out "some notes"
    expect_no notes.txt
  done
}
row_bad_archive_keeps_its_long_name() {
  run qx broken-download.zip o/ /BBAD
  [ "$rc" != 0 ] || fail "a broken archive ended with 0"
  expect_file bad/broken-download.zip
  expect_no broken-download.zip
  # A taken name gets the .001 rule with the long base; the folder /B makes
  # keeps the spelling typed.
  cp bad/broken-download.zip .
  run qx broken-download.zip o/ /BBAD
  expect_file bad/broken-download.001
  cp bad/broken-download.zip .
  run qx broken-download.zip o/ /BBadArchives
  expect_file BadArchives/broken-download.zip
}
row_mail_mode_keeps_long_names() {
  mkdir in && mv X.MO0 in/
  run qx in /M
  expect_rc 0
  expect_same "in/README first.txt" "src/README first.txt"
  expect_no in/X.MO0
}
row_volume_sets_are_one_archive() {
  cd volumes || return
  run qx '*.*' ../out/ /A /D
  expect_rc 0
  expect_out "MULTI.A01: a volume of the set of MULTI.ARJ, passed over"
  expect_same ../out/multi/big.bin ../src/big.bin
  expect_same ../out/x/big.bin ../src/big.bin
  [ -z "$(ls)" ] || fail "volumes left after /D: $(ls | tr '\n' ' ')"
  cd ..
}
row_continuation_volume_named_alone() {
  run qx volumes/MULTI.A02 o/
  expect_rc 1
  expect_out "is a continuation volume: name the first volume, MULTI.ARJ"
  expect_no o
}
row_unreadable_file_says_why() {
  mkfifo pipe.zip
  run qx pipe.zip /I
  expect_rc 0
  expect_out "unknown (0)"
  expect_err "Cannot read PIPE.ZIP: a named pipe"
  if [ "$(id -u)" != 0 ]; then
    chmod 000 locked.arj
    run qx locked.arj /I
    expect_err "permission denied"
  fi
}
row_devex_says_not_a_vex_archive() {
  run devex l notes.txt.gz
  expect_rc 8
  expect_out "is not a VEX archive"
}
row_dos_command_lines_as_before() {
  DOSDRIVES="D=$PWD" run qx locked.arj 'D:\OUT\' /R
  expect_rc 0
  expect_file out/plain.txt
  DOSDRIVES="D=$PWD" run qx broken-download.zip 'D:\OUT\' '/BD:\BAD' /R
  expect_file bad/broken-download.zip
}

for row in new_folder new_folder_with_blanks new_long_folder existing_folder_without_slash \
  folders_named_after_archives wildcards_on_long_names names_with_wildcard_characters \
  folder_for_a_name_dos_does_not_allow \
  password_out_of_the_box print_writes_no_file bad_archive_keeps_its_long_name \
  mail_mode_keeps_long_names volume_sets_are_one_archive continuation_volume_named_alone \
  unreadable_file_says_why devex_says_not_a_vex_archive dos_command_lines_as_before; do
  rm -rf "$T/d" && cp -a "$D0" "$T/d" && cd "$T/d" || exit 1
  "row_$row"
done
cd /
[ "$failures" = 0 ] && echo "every habit passed"
exit $((failures != 0))

#!/bin/bash
# End-to-end runs of HUTCH under the command interpreter: a repack-style batch
# file prepares, uses and removes the staging directory; the failure cases
# give their messages and exit codes.
set -u
HUTCH_BIN=$1
SHELL_BIN=$2
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail=0
check() {  # description, condition...
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; fail=1; fi
}
contains() { grep -qF -- "$2" "$1"; }
count() { grep -cF -- "$2" "$1"; }

mkdir -p "$T/bin" "$T/d/src/arc" "$T/d/work"
ln -s "$HUTCH_BIN" "$T/bin/hutch"
ln -s "$SHELL_BIN" "$T/bin/dosshell"
run() {  # batch text on stdin; extra interpreter switches in $1
  cat > "$T/d/src/TOVEX.BAT"
  (cd "$T/d/src" && env -i PATH="$T/bin:/usr/bin:/bin" DOSDRIVES="D=$T/d" TMPDIR="$T" \
     "$T/bin/dosshell" $1 '/C D:\SRC\TOVEX.BAT' > "$T/out.txt" 2>&1)
  echo $? > "$T/rc.txt"
}

# Prepare, use, remove.
run "" <<'B'
@ECHO OFF
D:
CD \SRC
SET ANAME=ARC\TEST.ZIP
HUTCH D:\WORK
IF ERRORLEVEL 1 GOTO END
ECHO H=%HUTCH% A=%ADIR% N=%ANAME% E=%AEXT%
CD
ECHO DATA > FILE.TXT
IF EXIST D:\WORK\TOVEX$$$.$$$\FILE.TXT ECHO STAGED
CD \SRC
HUTCH D:\WORK
HUTCH D:\WORK /d
CD
SET
:END
B
check "prepare sets the variables" contains "$T/out.txt" 'H=D:\WORK\TOVEX$$$.$$$ A=D:\SRC N=D:\SRC\ARC\TEST E=.ZIP'
check "prepare changes into the staging directory" contains "$T/out.txt" 'STAGED'
check "erasing line" contains "$T/out.txt" $'\r\nErasing temporary directory D:\\WORK\\TOVEX$$$.$$$.\r\n\r\n'
check "back in ADIR after /D" test "$(grep -c '^D:\\SRC' "$T/out.txt")" -ge 1
check "staging tree removed" test ! -e "$T/d/work/tovex\$\$\$.\$\$\$"
check "base directory kept" test -d "$T/d/work"
check "HUTCH once" test "$(count "$T/out.txt" 'HUTCH=')" -eq 1
check "ADIR once" test "$(count "$T/out.txt" 'ADIR=')" -eq 1
check "ANAME once" test "$(count "$T/out.txt" 'ANAME=')" -eq 1
check "exit code 0" test "$(cat "$T/rc.txt")" -eq 0
ls "$T"/qxsession.* >/dev/null 2>&1 && { echo "FAIL session file left behind"; fail=1; }

# /D with a third parameter removes the base directory too.
mkdir -p "$T/d/work2"
run "" <<'B'
@ECHO OFF
D:
CD \SRC
HUTCH D:\WORK2
HUTCH D:\WORK2 /D X
CD
B
check "third parameter removes the base" test ! -e "$T/d/work2"
check "current directory back at the caller" contains "$T/out.txt" 'D:\SRC'

# The staging directory cannot be made: exit 1, back in the caller's directory.
echo blocker > "$T/d/file"
run "" <<'B'
@ECHO OFF
D:
CD \SRC
HUTCH D:\FILE
IF ERRORLEVEL 2 GOTO END
IF ERRORLEVEL 1 ECHO RC=1
:END
CD
B
check "cannot create message" contains "$T/out.txt" $'\r\nError: Cannot create directory D:\\FILE\\TOVEX$$$.$$$ !\r\n\r\n'
check "exit code 1" contains "$T/out.txt" 'RC=1'

# Not enough room in the master environment: exit 2, nothing changed.
run "/E:160" <<'B'
@ECHO OFF
D:
CD \SRC
SET PAD=XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
HUTCH D:\WORK
IF ERRORLEVEL 3 GOTO END
IF ERRORLEVEL 2 ECHO RC=2
SET
:END
B
check "environment space message" contains "$T/out.txt" $'\r\nError: Not enough environment space.\r\nPlease increase it in CONFIG.SYS with SHELL=... /E:n (see DOS manual).\r\n\r\n'
check "exit code 2" contains "$T/out.txt" 'RC=2'
check "no variable set" test "$(count "$T/out.txt" 'HUTCH=')" -eq 0
check "no staging directory" test ! -e "$T/d/work/tovex\$\$\$.\$\$\$"

# A small master environment that holds the variables once: /D replaces
# them, so it fits whenever the first call did (it failed with exit 2 and
# left the staging tree as the current directory).
run "/E:256" <<'B'
@ECHO OFF
D:
CD \SRC
SET ANAME=ARC\TEST.ZIP
HUTCH D:\WORK
IF ERRORLEVEL 1 GOTO END
HUTCH D:\WORK /D
IF ERRORLEVEL 2 ECHO ERASE-RC=2
CD
:END
B
check "small environment: /D works" contains "$T/out.txt" $'\r\nErasing temporary directory D:\\WORK\\TOVEX$$$.$$$.\r\n\r\n'
check "small environment: no error" test "$(count "$T/out.txt" 'ERASE-RC=2')" -eq 0
check "small environment: back in the caller's directory" contains "$T/out.txt" $'D:\\SRC\r\n'
check "small environment: staging tree removed" test ! -e "$T/d/work/tovex\$\$\$.\$\$\$"

# A base directory whose staging directory does not fit DOS's 67 characters:
# refused with exit 1, and /D does not remove the base directory.
long='D:\AAAAAAAA\BBBBBBBB\CCCCCCCC\DDDDDDDD\EEEEEEEE\FFFFFFFF\GGGGGGG\H'  # 66: cut, it names itself
mkdir -p "$T/d/aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/ggggggg/h"
echo keep > "$T/d/aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/ggggggg/h/keep.txt"
run "" <<B
@ECHO OFF
D:
CD \SRC
HUTCH $long
IF ERRORLEVEL 1 ECHO PREPARE-RC=1
HUTCH $long /D
IF ERRORLEVEL 1 ECHO ERASE-RC=1
CD
B
check "long base: message" contains "$T/out.txt" $'\r\nError: Cannot create directory '"$long"$'\\TOVEX$$$.$$$ !\r\n\r\n'
check "long base: prepare exit 1" contains "$T/out.txt" 'PREPARE-RC=1'
check "long base: /D exit 1" contains "$T/out.txt" 'ERASE-RC=1'
check "long base: base directory kept" test -f "$T/d/aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/ggggggg/h/keep.txt"
check "long base: nothing created" test -z "$(ls "$T/d/aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/ggggggg/h" | grep -v keep.txt)"
check "long base: no erasing line" test "$(count "$T/out.txt" 'Erasing')" -eq 0

# Without a parameter: the notice and exit code 0.
(cd "$T" && "$T/bin/hutch" > "$T/out.txt"); rc=$?
check "notice" cmp -s "$T/out.txt" <(printf '\r\nHutch is only called internally by TOVEX.BAT.\r\n\r\n')
check "notice exit code" test $rc -eq 0

[ $fail -eq 0 ] && echo "hutch end to end: all passed"
exit $fail

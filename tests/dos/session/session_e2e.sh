#!/bin/bash
# The DOS session that DOS-layer processes share (master environment,
# current directories): kept in a private directory, never taken from a file
# or link another user planted, refused loudly when it cannot be written, and
# removed when the root is killed.
set -u
HUTCH_BIN=$(realpath "$1")
SHELL_BIN=$(realpath "$2")
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
chmod 755 "$T"
fail=0
check() {  # description, condition...
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; fail=1; fi
}
contains() { grep -qF -- "$2" "$1"; }
no_session_left() { ! ls -d "$1"/qxsession.* >/dev/null 2>&1; }
session_of() { ls -d "$1"/qxsession."$2".* >/dev/null 2>&1; }

mkdir -p "$T/bin" "$T/d/src" "$T/d/work" "$T/tmp"
chmod 1777 "$T/tmp"
ln -s "$HUTCH_BIN" "$T/bin/hutch"
ln -s "$SHELL_BIN" "$T/bin/dosshell"
# A host program the batch runs: shows how the session it was given looks.
cat > "$T/bin/probe" <<'P'
#!/bin/bash
d=$(dirname "$DOSSESSION")
echo "dirmode=$(stat -c %a "$d") filemode=$(stat -c %a "$DOSSESSION") owner=$(stat -c %u "$DOSSESSION")"
cp "$DOSSESSION" "$PROBE_COPY" 2>/dev/null
[ -n "${PROBE_PIDFILE:-}" ] && echo $$ > "$PROBE_PIDFILE"
[ -n "${PROBE_SLEEP:-}" ] && sleep "$PROBE_SLEEP"
exit 0
P
chmod +x "$T/bin/probe"
cat > "$T/d/src/TOVEX.BAT" <<'B'
@ECHO OFF
D:
CD \SRC
HUTCH D:\WORK
IF ERRORLEVEL 2 ECHO RC=2
IF ERRORLEVEL 2 ECHO HUTCH FAILED
ECHO HUTCH=[%HUTCH%]
PROBE
CD
B
# Runs the batch file under a root interpreter whose pid is known beforehand
# (exec keeps it), so that the old predictable session names can be planted.
# $1: a command run with $ROOTPID set before the interpreter starts.
run() {
  local plant=$1
  (cd "$T/d/src" && env -i PATH="$T/bin:/usr/bin:/bin" DOSDRIVES="D=$T/d" TMPDIR="${TMPDIR_FOR:-$T/tmp}" \
     PROBE_COPY="$T/copy" PLANT="$plant" \
     bash -c 'ROOTPID=$$; eval "$PLANT"; exec dosshell "/C D:\SRC\TOVEX.BAT"' > "$T/out.txt" 2> "$T/err.txt")
  echo $? > "$T/rc.txt"
}

# A normal run: private directory and file, gone afterwards.
run ":"
check "session directory is private" contains "$T/out.txt" "dirmode=700 filemode=600 owner=$(id -u)"
check "Hutch works through the session" contains "$T/out.txt" 'HUTCH=[D:\WORK\TOVEX$$$.$$$]'
check "session removed at the end" no_session_left "$T/tmp"
rm -rf "$T/d/work/"*

if [ "$(id -u)" = 0 ]; then
  # Another user plants, under the names a root of this pid would have used,
  # a link to a root-only file and world-writable files of its own.
  echo "root secret" > "$T/secret"; chmod 600 "$T/secret"
  run 'ln -s '"$T"'/secret "$TMPDIR/qxsession.$ROOTPID.new"; chown -h 65534 "$TMPDIR/qxsession.$ROOTPID.new";
       install -m 666 -o 65534 /dev/null "$TMPDIR/qxsession.$ROOTPID"'
  check "planted link does not redirect the session" test "$(cat "$T/secret")" = "root secret"
  check "run still works" contains "$T/out.txt" 'HUTCH=[D:\WORK\TOVEX$$$.$$$]'
  for f in "$T/tmp"/qxsession.[0-9]*; do
    [ -L "$f" ] || [ -f "$f" ] || continue
    if [ -L "$f" ]; then
      check "planted link $(basename "$f") untouched" test "$(stat -c %u "$f")" = 65534 -a "$(readlink "$f")" = "$T/secret"
    else
      check "planted file $(basename "$f") untouched" test "$(stat -c %u "$f")" = 65534 -a ! -s "$f"
    fi
  done
  rm -f "$T/tmp"/qxsession.*
  rm -rf "$T/d/work/"*

  # A session file another user could write is never joined.
  evil="$T/evil"; mkdir -m 777 "$evil"
  cp "$T/copy" "$evil/session"
  # Make its root pid the pid of this test, so that it looks alive.
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($$ & 255)) $(($$ >> 8 & 255)) $(($$ >> 16 & 255)) $(($$ >> 24 & 255)))" |
    dd of="$evil/session" bs=1 seek=8 conv=notrunc status=none
  chown 65534 "$evil/session"; chmod 666 "$evil/session"
  cp "$evil/session" "$T/planted"
  (cd "$T/d/src" && env -i PATH="$T/bin:/usr/bin:/bin" DOSDRIVES="D=$T/d" TMPDIR="$T/tmp" DOSSESSION="$evil/session" \
     ANAME=X.ZIP "$T/bin/hutch" 'D:\WORK' > "$T/out.txt" 2> "$T/err.txt"); rc=$?
  check "planted session refused" contains "$T/err.txt" "DOS session: cannot join $evil/session"
  check "Hutch fails on a refused session" test $rc -eq 2
  check "Hutch says why" contains "$T/out.txt" $'\r\nError: Cannot pass the variables to the command interpreter.\r\n\r\n'
  check "planted session unchanged" cmp -s "$T/planted" "$evil/session"
  check "no staging directory after the refusal" test ! -e "$T/d/work/tovex\$\$\$.\$\$\$"
else
  echo "skip planted-file cases: not root"
fi

# The session cannot be made: the interpreter says so, Hutch fails.
TMPDIR_FOR="$T/missing" run ":"
check "unwritable session reported" contains "$T/err.txt" "DOS session: cannot create a private directory in $T/missing"
check "Hutch exit code 2 without a session" contains "$T/out.txt" 'RC=2'
check "batch sees the failure" contains "$T/out.txt" 'HUTCH FAILED'
check "Hutch message without a session" contains "$T/out.txt" $'Error: Cannot pass the variables to the command interpreter.'
check "no staging directory without a session" test ! -e "$T/d/work/tovex\$\$\$.\$\$\$"

# A root killed by SIGTERM or SIGHUP removes its session.
for sig in TERM HUP; do
  rm -f "$T/probe.pid"
  cat > "$T/d/src/WAIT.BAT" <<'B'
@ECHO OFF
PROBE
B
  (cd "$T/d/src" && exec env -i PATH="$T/bin:/usr/bin:/bin" DOSDRIVES="D=$T/d" TMPDIR="$T/tmp" \
     PROBE_COPY="$T/copy" PROBE_SLEEP=30 PROBE_PIDFILE="$T/probe.pid" dosshell '/C D:\SRC\WAIT.BAT' > "$T/out.txt" 2>&1) &
  root=$!
  for _ in $(seq 200); do [ -s "$T/probe.pid" ] && break; sleep 0.05; done
  check "session exists while the root runs ($sig)" session_of "$T/tmp" $root
  kill -$sig $root
  wait $root 2>/dev/null
  [ -s "$T/probe.pid" ] && kill "$(cat "$T/probe.pid")" 2>/dev/null
  check "session removed after SIG$sig" no_session_left "$T/tmp"
done

# A root whose output pipe was closed (`dosshell ... | head`) is ended by
# SIGPIPE at its next write, and removes its session as well.
cat > "$T/d/src/PIPE.BAT" <<'B'
@ECHO OFF
PROBE
ECHO after the probe
ECHO after the probe
B
for _ in 1 2 3; do
  (cd "$T/d/src" && exec env -i PATH="$T/bin:/usr/bin:/bin" DOSDRIVES="D=$T/d" TMPDIR="$T/tmp" \
     PROBE_COPY="$T/copy" PROBE_SLEEP=0.3 dosshell '/C D:\SRC\PIPE.BAT') | true
done
check "session removed after SIGPIPE" no_session_left "$T/tmp"

[ $fail -eq 0 ] && echo "session end to end: all passed"
exit $fail

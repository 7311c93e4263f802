#!/bin/bash
# Comments on a real terminal (a tmux pane of 100 x 40): text written through
# the video BIOS reaches the terminal while standard output goes to a file,
# cursor positions land where the emulated 80 x 25 screen says, and clearing
# the screen clears its rows only (not the lines above it, not the
# scroll-back). Each run starts with 30 lines already on the terminal, so the
# screen's rows do not fit below the cursor at first.
set -u
DEVEX=$(realpath "$1")
VEXWRITE=$(realpath "$2")
command -v tmux >/dev/null || { echo "tmux missing"; exit 77; }
T=$(mktemp -d)
SOCK="$T/tmux.sock"
trap 'tmux -S "$SOCK" kill-server 2>/dev/null; rm -rf "$T"' EXIT
fail=0
check() {  # description, condition...
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; fail=1; fi
}

cd "$T" || exit 1
printf 'hello' > a.txt
printf 'First line of comment\r\nSecond line' > redir.c
printf 'line1\r\nline2\r\n\033[12;40HX here' > pos.c
printf 'before\r\n\033[2Jafter clear\033[5;10Hat 5,10' > clear.c
for n in redir pos clear; do
  "$VEXWRITE" -c $n.c "$(echo $n | tr a-z A-Z).VEX" a.txt > /dev/null || exit 1
done
mkdir tmp

# Runs a command line in its own pane after 30 lines of output; the pane's
# text (and its whole history) goes to <name>.pane / <name>.history.
# The first session starts the server. A client that meets a server on its
# way out (a loaded machine widens that moment) fails; it tries again.
start() {  # name, devex arguments and redirection
  local name=$1 i; shift
  for i in 1 2 3 4 5; do
    tmux -S "$SOCK" new-session -d -s "$name" -x 100 -y 40 \
      "env -u DOSSESSION -u DOSMACHINE TMPDIR=$T/tmp bash --norc --noprofile -c 'seq 30; $*; echo DONE; sleep 60'" &&
      return
    sleep 0.5
  done
}
# The three runs share one deadline, long enough for a loaded machine (a
# sanitizer build on two busy cores); a run that has not ended by then fails
# its checks.
deadline=$((SECONDS + 75))
finish() {  # name
  local name=$1
  while :; do
    tmux -S "$SOCK" capture-pane -p -t "$name" > "$name.pane"
    grep -q '^DONE' "$name.pane" && break
    [ $SECONDS -lt $deadline ] || break
    sleep 0.2
  done
  tmux -S "$SOCK" capture-pane -p -S - -t "$name" > "$name.history"
}
# The pane row (0-based) of the first line holding text.
row_of() { grep -n -F -m1 -- "$2" "$1" | cut -d: -f1 | awk '{print $1 - 1}'; }
line_at() { sed -n "$(($2 + 1))p" "$1"; }

start redir "$DEVEX x REDIR.VEX OUT1 > redir.txt"
start pos "$DEVEX x POS.VEX OUT2"
start clear "$DEVEX x CLEAR.VEX OUT3"
for n in redir pos clear; do finish $n; done

# Standard output redirected: the comment is on the terminal, not in the file.
check "comment shown on the terminal" grep -q '^First line of comment' redir.pane
check "its second line too" grep -q '^Second line' redir.pane
check "not in the redirected output" bash -c '! grep -q "First line" redir.txt'
check "titles and progress in the file" bash -c 'grep -q "Main comment" redir.txt && grep -q "CRC OK" redir.txt'

# The screen's row 0 is the line before the banner (which begins with a line
# feed); ESC[12;40H is its row 11, column 39.
top=$(( $(row_of pos.pane 'Free DEVEX utility') - 1 ))
check "the screen fits on the terminal" test "$top" -ge 0 -a $((top + 24)) -le 39
check "both comment lines shown" bash -c 'grep -q "^line1$" pos.pane && grep -q "^line2$" pos.pane'
check "ESC[12;40H lands on row 11, column 39" \
  bash -c "[[ \"$(line_at pos.pane $((top + 11)))\" == \"$(printf '%39s' '')X here\" ]]"

# ESC[2J: the screen's rows are cleared; the lines above stay, and so does
# the scroll-back.
after=$(row_of clear.pane 'after clear')
check "cleared screen starts with the text after it" test -n "$after"
check "the line above the screen stays" bash -c "[[ \"$(line_at clear.pane $((after - 1)))\" == 30 ]]"
check "row 4, column 9 after the clear" bash -c "[[ \"$(line_at clear.pane $((after + 4)))\" == \"$(printf '%9s' '')at 5,10\" ]]"
check "the banner inside the screen was cleared" bash -c '! grep -q "Free DEVEX" clear.pane'
check "scroll-back keeps every earlier line" bash -c "[ \"\$(grep -c -x '[0-9][0-9]*' clear.history)\" -ge 30 ]"
check "no session left" bash -c "[ -z \"\$(ls -A $T/tmp)\" ]"

if [ $fail != 0 ]; then
  for n in redir pos clear; do echo "--- $n.pane"; cat -A $n.pane; done
fi
exit $fail

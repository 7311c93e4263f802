#!/bin/bash
# The layering between folders: fails when a file includes a header of a
# folder that the table below does not let its own folder use. The folders'
# READMEs and CMake libraries state the same directions.
#
# A row names a folder and the folders whose headers its files may include
# besides its own. A file belongs to the longest row that is a prefix of its
# folder, so a row stands for its folder and every sub-folder without a row of
# its own (dos/ with all of its sub-folders is the one layer "dos", whose
# folders check_layering.sh keeps in their order; the
# files directly in qx/ are main.cpp and the run-wide records job.h).
# tests/ and bench/ are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."

table='
dos                  -
common               dos
qx                   qx/driver common dos
qx/swap              common dos
qx/identify          qx common dos
qx/launch            qx/swap common dos
qx/dispatch          qx/identify qx/launch qx common dos
qx/driver            qx/dispatch qx/identify qx/launch qx common dos
hutch                common dos
shell                common dos
vex                  vex/decoder dos
vex/decoder          -
unpackers            unpackers/lines unpackers/backends unpackers/engine dos
unpackers/namelist   unpackers
unpackers/lines      unpackers/engine dos
unpackers/backends   unpackers/zipmethods unpackers/engine vex/decoder dos
unpackers/zipmethods unpackers/engine
unpackers/engine     dos
tools/vexwriter      vex/decoder dos
tools/pigen          -
tools/recorder       -
'

awk -v table="$table" '
  function rowOf(dir,    d) {
    for (d = dir; d != ""; ) {
      if (d in allowed) return d
      if (d !~ /\//) return ""
      sub(/\/[^\/]*$/, "", d)
    }
    return ""
  }
  BEGIN {
    n = split(table, lines, "\n")
    for (i = 1; i <= n; i++) {
      if (split(lines[i], f, " ") == 0) continue
      allowed[f[1]] = " "
      for (j = 2; j in f; j++) if (f[j] != "-") allowed[f[1]] = allowed[f[1]] f[j] " "
    }
  }
  FNR == 1 {
    dir = FILENAME
    sub(/\/[^\/]*$/, "", dir)
    own = rowOf(dir)
    if (own == "") {
      printf "%s: in a folder the layering table does not name\n", FILENAME
      bad = 1
      nextfile
    }
  }
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    inc = $0
    sub(/^[^"]*"/, "", inc)
    sub(/".*$/, "", inc)
    if (inc !~ /\//) next  # beside the including file
    incDir = inc
    sub(/\/[^\/]*$/, "", incDir)
    row = rowOf(incDir)
    if (row == own) next
    if (row == "") why = "a folder the layering table does not name"
    else if (index(allowed[own], " " row " ")) next
    else why = own " may not use " row
    printf "%s:%d: %s (%s)\n", FILENAME, FNR, inc, why
    bad = 1
  }
  END { exit bad }
' $(find dos common qx hutch shell vex unpackers tools -name '*.cpp' -o -name '*.h' | sort) >&2 || {
  echo "Includes against the layering (see the table in $0)." >&2
  exit 1
}
echo "layering: every folder includes only the folders it may use"

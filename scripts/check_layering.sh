#!/bin/bash
# The layering the build depends on:
# - only dos/ talks to the host: fails when a program's own code (in any
#   folder but dos/, tests/, tools/ and bench/) includes a POSIX header or
#   <filesystem>;
# - inside dos/, a folder includes only its own headers and those of the
#   folders below it (text <- names <- files <- session <- pc <- exec; the
#   headers in dos/ itself are below them all).
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

posix='unistd|fcntl|dirent|termios|poll|spawn|pthread|glob|fnmatch|pwd|grp|dlfcn|sched|semaphore|pty|utime|utmp|libgen|ftw|wordexp|syslog|netdb|mqueue|aio|sys/[a-z_/]+|arpa/[a-z_/]+|netinet/[a-z_/]+|linux/[a-z_/]+'
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*<(($posix)\\.h|filesystem)>"
hits=$(find . -mindepth 1 \( -path ./dos -o -path ./tests -o -path ./tools -o -path ./bench -o -path './build*' \
         -o -path ./.git \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 |
       xargs -0 -r grep -nE "$pattern" || true)
if [ -n "$hits" ]; then
  echo "Host headers outside dos/ (use a dos/ service instead):" >&2
  echo "$hits" >&2
  status=1
fi

levels=(text names files session pc exec)
level_of() {  # level of a dos/ folder: 0 for dos/ itself, 1.. bottom up, 99 unknown
  [ -z "$1" ] && { echo 0; return; }
  local i
  for i in "${!levels[@]}"; do
    [ "${levels[$i]}" = "$1" ] && { echo $((i + 1)); return; }
  done
  echo 99
}
folder_of() {  # "dos/names/drives.h" -> "names"; "dos/types.h" -> ""
  local rest=${1#dos/}
  [[ $rest == */* ]] && echo "${rest%%/*}" || echo ""
}
for dir in dos/*/; do
  name=$(basename "$dir")
  if [ "$(level_of "$name")" -eq 99 ]; then
    echo "dos/$name/ has no place in the layer order of scripts/check_layering.sh" >&2
    status=1
  fi
done
upward=""
while IFS= read -r file; do
  own=$(level_of "$(folder_of "$file")")
  while IFS= read -r line; do
    target=${line#*\"}
    target=${target%%\"*}
    if [ "$(level_of "$(folder_of "$target")")" -gt "$own" ]; then
      upward+="$file includes $target"$'\n'
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"dos/' "$file" || true)
done < <(find dos -name '*.h' -o -name '*.cpp' | sort)
if [ -n "$upward" ]; then
  echo "Includes from a lower dos/ folder up to a higher one (order: dos/ ${levels[*]}):" >&2
  printf '%s' "$upward" >&2
  status=1
fi

[ $status -eq 0 ] && echo "layering: no host headers outside dos/, no upward include inside dos/"
exit $status

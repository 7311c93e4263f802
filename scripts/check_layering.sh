#!/bin/bash
# Only dos/ talks to the host: fails when a program's own code (outside dos/,
# tests/, tools/ and bench/) includes a POSIX header or <filesystem>.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd|fcntl|dirent|termios|poll|spawn|pthread|glob|fnmatch|pwd|grp|dlfcn|sys/[a-z_/]+)\.h>|^[[:space:]]*#[[:space:]]*include[[:space:]]*<filesystem>'
hits=$(grep -rnE "$pattern" --include='*.cpp' --include='*.h' common qx vex hutch shell unpackers || true)
if [ -n "$hits" ]; then
  echo "Host headers outside dos/ (use a dos/ service instead):" >&2
  echo "$hits" >&2
  exit 1
fi
echo "layering: no host headers outside dos/"

#!/bin/bash
# Installs the Debian packages the build and the tests use, when missing.
set -euo pipefail
PKGS="cmake g++ clang libclang-rt-dev clang-format pkg-config libarchive-dev zlib1g-dev libgtest-dev libbenchmark-dev attr zip unzip p7zip-full arj jlha-utils lzop liblzo2-dev liblhasa-dev arc nomarch ncompress bzip2 libbz2-dev libmspack-dev gcab cabextract clamav file tmux"
missing=""
for p in $PKGS; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" != 0 ]; then echo "install as root:$missing" >&2; exit 1; fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  apt-get install -y -qq $missing >/dev/null
fi

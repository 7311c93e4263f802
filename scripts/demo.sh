#!/bin/bash
# Installs what is missing (Debian, as root), builds and installs the
# programs side by side, and lets QX identify the bundled sample archives.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
cmake --install "$build" --prefix "$build/stage" >/dev/null
bin="$(cd "$build/stage/bin" && pwd)"

echo "== QX identifies the archives in samples/ (mapped as drive S:) =="
rc=0
DOSDRIVES="S=$PWD/samples" "$bin/qx" 'S:\*.*' /I || rc=$?
echo
echo "== QX ended with exit code $rc (with /I: the type code of the last file) =="

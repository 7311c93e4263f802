#!/bin/bash
# Installs what is missing (Debian, as root), builds and installs the
# programs side by side, then runs the main job on the bundled samples:
# QX identifies them, unpacks some of them through the stand-in unpackers
# installed beside it, and DEVEX lists and extracts a VEX archive.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUEXOR_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
cmake --install "$build" --prefix "$build/stage" >/dev/null
bin="$(cd "$build/stage/bin" && pwd)"

echo "== QX identifies the archives in samples/ (mapped as drive S:) =="
rc=0
DOSDRIVES="S=$PWD/samples" "$bin/qx" 'S:\*.*' /I || rc=$?
echo
echo "== QX ended with exit code $rc (with /I: the type code of the last file) =="

# Unpacking works on copies in a scratch drive W:, so samples/ stays as it is.
work="$(cd "$build" && pwd)/demo"
rm -rf "$work"
mkdir -p "$work/in"
cp samples/sample.zip samples/sample.arj samples/sample.lzo samples/sample.arc samples/sample.lzh samples/sample.gz "$work/in/"
export DOSDRIVES="W=$work"
for name in SAMPLE.ZIP SAMPLE.ARJ SAMPLE.LZO SAMPLE.ARC SAMPLE.LZH SAMPLE.GZ; do
  ext="${name##*.}"
  echo
  echo "== qx W:\\IN\\$name W:\\OUT\\$ext\\ /R /Q =="
  rc=0
  (cd "$work" && "$bin/qx" "W:\\IN\\$name" "W:\\OUT\\$ext\\" /R /Q) || rc=$?
  echo "exit code $rc"
done
echo
echo "== What was unpacked (each archive into its own W:\OUT\<type>\) =="
(cd "$work" && find out in -type f | sort)

# The build writes samples/SAMPLE.VEX (made by the project's VEX writer from
# the texts in vex/sample); DEVEX lists it verbosely, tests it and extracts it.
cp "$build/samples/SAMPLE.VEX" "$work/in/"
echo
echo "== devex v W:\IN\SAMPLE.VEX =="
(cd "$work" && "$bin/devex" v 'W:\IN\SAMPLE.VEX') || echo "exit code $?"
echo
echo "== devex t W:\IN\SAMPLE =="
(cd "$work" && "$bin/devex" t 'W:\IN\SAMPLE') || echo "exit code $?"
echo
echo "== devex x W:\IN\SAMPLE.VEX W:\OUT\VEX\ =="
(cd "$work" && "$bin/devex" x 'W:\IN\SAMPLE.VEX' 'W:\OUT\VEX\' </dev/null) || echo "exit code $?"
echo
echo "== What DEVEX extracted =="
(cd "$work" && find out/vex -type f | sort)

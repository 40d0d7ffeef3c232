#!/usr/bin/env bash
# Renders the app icon host/resources/vel-ventaro.svg into the PNG sizes of the desktop
# entry (host/resources/icons/) and the Windows icon vel-ventaro.ico (resource 101).
# The results are committed, so a build needs no converter; run this after changing the SVG.
# Needs rsvg-convert (librsvg2-bin, installed by scripts/install-deps.sh) and python3.
set -euo pipefail
cd "$(dirname "$0")/../host/resources"
SIZES=(16 24 32 48 64 128 256)
for size in "${SIZES[@]}"; do
  rsvg-convert -w "$size" -h "$size" vel-ventaro.svg -o "icons/vel-ventaro-$size.png"
done
# One icon group holding PNG images (readable by Windows Vista and later).
python3 - icons/vel-ventaro-{16,24,32,48,64,256}.png <<'PY'
import struct, sys
images = [open(name, "rb").read() for name in sys.argv[1:]]
sizes = [int(name.rsplit("-", 1)[1].split(".")[0]) for name in sys.argv[1:]]
header = struct.pack("<HHH", 0, 1, len(images))
offset = len(header) + 16 * len(images)
entries = b""
for size, data in zip(sizes, images):
    entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
with open("vel-ventaro.ico", "wb") as out:
    out.write(header + entries + b"".join(images))
PY
echo "make-icons: $(ls icons | wc -l) PNG files and vel-ventaro.ico written"

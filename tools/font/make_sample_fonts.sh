#!/bin/sh
# Bakes the sample game's fonts from the DejaVu fonts of the system into <content folder>/fonts:
#   make_sample_fonts.sh <path to hx_font> <content folder>
set -e
tool="$1"
content="$2"
dejavu=/usr/share/fonts/truetype/dejavu
mkdir -p "$content/fonts"
"$tool" "$dejavu/DejaVuSans.ttf" 16 "$content/fonts/body"
"$tool" "$dejavu/DejaVuSans.ttf" 12 "$content/fonts/small"
"$tool" "$dejavu/DejaVuSans-Bold.ttf" 28 "$content/fonts/title"

#!/usr/bin/env bash
# Draws the program's icon (the design of zqviewer.svg) as PNG files of every size the icon
# theme asks for. ImageMagick draws the same shapes at 1024 pixels and scales them down, so
# no SVG renderer is needed. The PNGs are kept in the repository; run this after changing
# the design.
set -euo pipefail
cd "$(dirname "$0")"
big=$(mktemp --suffix=.png)
trap 'rm -f "$big"' EXIT
convert -size 1024x1024 xc:none \
    -fill '#004080' -stroke '#ffffff' -strokewidth 40 -draw 'roundrectangle 48,48 975,975 112,112' \
    -fill none -stroke '#ffff00' -strokewidth 96 -draw 'line 176,304 448,304' -draw 'line 448,304 176,720' -draw 'line 176,720 448,720' \
    -stroke '#ffffff' -strokewidth 88 -draw 'ellipse 704,512 152,216 0,360' \
    -draw 'line 736,600 880,784' "$big"
for size in 16 22 24 32 48 64 128 256; do
    convert "$big" -resize "${size}x${size}" -strip "PNG32:zqviewer-$size.png"
done

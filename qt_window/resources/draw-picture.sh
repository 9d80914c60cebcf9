#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the window's picture with ImageMagick: a crossword grid being filled
# in, in the black and white of the Breton flag, with the letters ñ and ù.
# Writes picture.jpg beside this script: 120 x 180 pixels, baseline JPEG in a
# JFIF 1.01 file, three colour components, 72 dots per inch.
set -euo pipefail
cd "$(dirname "$0")"

font=/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf
cell=20
# One string per row, six cells each: '#' a black square, '.' an open cell,
# '_' an empty white cell, any other character a letter written in.
rows=(
  "KROAZ#"
  "_#_#__"
  "GERIOÙ"
  "_#_#_#"
  "#BEZAÑ"
  "__#_#_"
  "BREIZH"
  "_#_#__"
  "...#.#"
)

draw=()
for r in "${!rows[@]}"; do
  row=${rows[$r]}
  for c in $(seq 0 5); do
    ch=${row:$c:1}
    x0=$((c * cell)) y0=$((r * cell))
    x1=$((x0 + cell - 1)) y1=$((y0 + cell - 1))
    # Offsets of the cell's centre from the picture's centre, for
    # -gravity center.
    dx=$((x0 + cell / 2 - 60)) dy=$((y0 + cell / 2 - 90))
    offset=$(printf '%+d%+d' "$dx" "$dy")
    case "$ch" in
      '#') draw+=(-fill black -stroke none -draw "rectangle $x0,$y0 $x1,$y1") ;;
      '_') ;;
      '.') draw+=(-fill '#808080' -stroke none -draw "circle $((x0 + 10)),$((y0 + 13)) $((x0 + 11)),$((y0 + 14))") ;;
      *) draw+=(-fill black -stroke none -font "$font" -pointsize 13 -gravity center -annotate "$offset" "$ch" -gravity northwest) ;;
    esac
  done
done

# An ermine spot of the Breton flag, in white, on the first black square.
ermine=(-fill white -stroke none
  -draw "circle 106,4 107,5" -draw "circle 110,3 111,4" -draw "circle 114,4 115,5"
  -draw "polygon 110,6 112,12 116,17 110,15 104,17 108,12")

# The grid lines, then the frame.
lines=()
for i in $(seq 1 5); do lines+=(-draw "line $((i * cell)),0 $((i * cell)),179"); done
for i in $(seq 1 8); do lines+=(-draw "line 0,$((i * cell)) 119,$((i * cell))"); done

convert -size 120x180 xc:white \
  -stroke '#404040' -strokewidth 1 "${lines[@]}" \
  "${draw[@]}" "${ermine[@]}" \
  -fill none -stroke black -strokewidth 1 -draw "rectangle 0,0 119,179" \
  -type TrueColor -colorspace sRGB -strip \
  -units PixelsPerInch -density 72 -interlace none -sampling-factor 2x2,1x1,1x1 -quality 92 \
  JPEG:picture.jpg

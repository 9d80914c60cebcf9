#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the program's icon with ImageMagick: a corner of a crossword grid in
# the black and white of the Breton flag, with a written-in ñ. Writes
# kroazer.png beside this script: 32 x 32 pixels, a palette of 16 colours.
set -euo pipefail
cd "$(dirname "$0")"

font=/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf
convert -size 32x32 xc:white \
  -fill black -stroke none \
  -draw "rectangle 16,0 23,7" -draw "rectangle 0,16 7,23" -draw "rectangle 24,24 31,31" \
  -stroke '#404040' -strokewidth 1 \
  -draw "line 8,0 8,31" -draw "line 16,0 16,31" -draw "line 24,0 24,31" \
  -draw "line 0,8 31,8" -draw "line 0,16 31,16" -draw "line 0,24 31,24" \
  -fill white -stroke none -draw "rectangle 9,9 23,23" \
  -fill black -font "$font" -pointsize 17 -gravity center -annotate +0+0 'ñ' \
  -gravity northwest -fill none -stroke black -draw "rectangle 0,0 31,31" \
  -strip +dither -colors 16 -define png:bit-depth=4 -define png:color-type=3 \
  PNG:kroazer.png

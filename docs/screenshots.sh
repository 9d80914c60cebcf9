#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the screenshots in docs/ of the real window under Xvfb: as it opens,
# and with the result box of a search open. Usage:
#   docs/screenshots.sh [BUILD_DIR]      (default build/)
# Needs xvfb, xdotool and imagemagick; with openbox installed the window is
# shown in a frame with its title bar.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
[ -x "$build/bin/kroazer" ] || { echo "no $build/bin/kroazer: build first" >&2; exit 1; }

if [ -z "${KROAZER_SCREENSHOT_DISPLAY:-}" ]; then
  exec env KROAZER_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$0" "$build"
fi

out=docs
wm=
if command -v openbox >/dev/null; then
  openbox & wm=$!
  sleep 1
fi
# The window's own caption, as its form writes it.
title=$(python3 -c 'import sys, xml.etree.ElementTree as E
print(E.parse(sys.argv[1]).find(".//property[@name=\"windowTitle\"]/string").text)' qt_window/geriou.ui)
"$build/bin/kroazer" & program=$!
trap 'kill $program ${wm:-} 2>/dev/null || true' EXIT

wait_for() { # window name
  for _ in $(seq 100); do
    xdotool search --name "^$1\$" 2>/dev/null | head -n 1 && return 0
    sleep 0.1
  done
  echo "no window named $1" >&2
  return 1
}

window=$(wait_for "$title")
# As started from a desktop menu: the new window has the focus.
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 1
# The windows with their frames, and a margin of the desktop around them.
shoot() {
  import -window root "$1.full.png"
  convert "$1.full.png[0]" -trim +repage -bordercolor black -border 16 "$1"
  rm -f "$1.full.png"
}
shoot "$out/kroazer.png"

# A search: the fourth entry of the list, picked with the keyboard, then
# the button through Enter.
xdotool key --window "$window" Tab alt+Down Down Down Down Down Return Return
wait_for 'Rollad gerioù a glot mat...' >/dev/null
sleep 1
shoot "$out/kroazer-result.png"

xdotool key Return
sleep 0.5
xdotool windowclose "$window" 2>/dev/null || kill "$program"
wait "$program" || true
echo "screenshots in $out: kroazer.png kroazer-result.png"

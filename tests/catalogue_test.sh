#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every message that the sources mark for translation has its Breton in
# po/br.po, and the catalogue compiles.
#   catalogue_test.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$source"
xgettext --from-code=UTF-8 -k_ -kN_ --no-location -o "$work/kroazer.pot" \
  app/*.cpp app/*.h breton/*.cpp breton/*.h fill/*.cpp fill/*.h puzzle/*.cpp vezed/*.cpp qt_window/window_module.h
msgcmp po/br.po "$work/kroazer.pot"
msgfmt --check -o "$work/br.mo" po/br.po
echo "catalogue_test: every message has its Breton"

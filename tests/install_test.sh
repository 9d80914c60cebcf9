#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed layout, as the Debian package has it: the program, every
# shared library of the build's program folder and the word list together in
# lib/kroazer, bin/kroazer a link to the program, the menu entry, icon,
# AppStream data, manual page, changelog, copyright file and the Breton
# catalogue; and the program
# started through the link from elsewhere finds its libraries, its list and
# its catalogue.
#   install_test.sh BUILD_DIR PROGRAM_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
programs=$(cd "$2" && pwd)
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
cd "$dest/usr"

for file in lib/kroazer/kroazer lib/kroazer/libvezed.so lib/kroazer/libwinshim.so \
  lib/kroazer/libkroazer_window.so lib/kroazer/vezed.dat \
  share/applications/kroazer.desktop share/icons/hicolor/32x32/apps/kroazer.png \
  share/man/man1/kroazer.1.gz share/doc/kroazer/copyright share/doc/kroazer/changelog.gz \
  share/metainfo/org.kroazer.kroazer.metainfo.xml share/locale/br/LC_MESSAGES/kroazer.mo; do
  [ -f "$file" ] || fail "$file is not installed"
done
for library in "$programs"/*.so; do
  [ -f "lib/kroazer/${library##*/}" ] || fail "${library##*/} of $programs is not installed"
done
[ "$(readlink bin/kroazer)" = ../lib/kroazer/kroazer ] || fail "bin/kroazer does not lead to lib/kroazer/kroazer"
grep -qx 'Exec=kroazer' share/applications/kroazer.desktop || fail "the menu entry does not start kroazer"
zcat share/man/man1/kroazer.1.gz | grep -q '^\.TH KROAZER 1 ' || fail "kroazer.1.gz is not the manual page"
grep -q 'Korvigelloù An Drouizig' share/doc/kroazer/copyright || fail "the copyright file lacks the word list's"
# The sources of the scores (data/usage.tsv.xz), each with its licence.
for source in dict-freedict-bre-fra tesseract-ocr-bre aspell-br libreoffice-l10n-br firefox-esr-l10n-br \
  thunderbird-l10n-br 'License: Apache-2.0' 'License: MPL-2.0'; do
  grep -q "$source" share/doc/kroazer/copyright || fail "the copyright file does not name $source"
done
zcat share/doc/kroazer/changelog.gz | head -n 1 | grep -Eq '^kroazer \([0-9.]+\) ' ||
  fail "changelog.gz does not begin with this version's entry"
grep -q '<launchable type="desktop-id">kroazer.desktop</launchable>' share/metainfo/org.kroazer.kroazer.metainfo.xml ||
  fail "the AppStream data does not name the menu entry"

found=$(cd / && env -u LD_LIBRARY_PATH "$dest/usr/bin/kroazer" --list kroaz 2>&1) || fail "kroazer failed: $found"
[ "$found" = kroaz ] || fail "kroazer --list kroaz said: $found"
# The installed program finds its catalogue: in Breton, no word fits.
said=$(cd / && env -u LD_LIBRARY_PATH LANGUAGE=br LC_ALL=C.UTF-8 "$dest/usr/bin/kroazer" qqqqq 2>&1) && fail "qqqqq fitted: $said"
[ "$said" = "kroazer: n'eus ger ebet a glot gant 'qqqqq'" ] || fail "kroazer qqqqq in Breton said: $said"
echo "install_test: the installed layout is complete"

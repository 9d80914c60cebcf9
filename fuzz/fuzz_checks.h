// SPDX-License-Identifier: GPL-3.0-or-later
/* The checks that the fuzz targets run on every input, and that the
 * regression test replays on the inputs kept in tests/regressions/. Each
 * takes the input's bytes and returns null when every property held, or a
 * description of the first one that broke. A crash, a leak or a sanitizer
 * report is a failure too, caught by the process that runs the check. */
#ifndef KROAZER_FUZZ_CHECKS_H
#define KROAZER_FUZZ_CHECKS_H

#include <stddef.h>
#include <stdint.h>

/* The bytes as vezed.dat: vezedInit loads them; the line table must split
 * the unpacked text exactly at its line feeds; searches report exactly the
 * words that a separate split of the text gives; after vezedExit no global
 * block is left. */
const char *fuzzCheckArchive(const uint8_t *data, size_t size);

/* The bytes up to the first NUL as a pattern, the rest up to the next NUL
 * as a subject: patternCompile either compiles or names a known error;
 * patternMatch gives the same answer and group bounds with the hints
 * cleared and with failures remembered from the first node on; its work
 * stays within a constant times program size times subject length; and no
 * error comes back within the library's limits. */
const char *fuzzCheckEngine(const uint8_t *data, size_t size);

/* The bytes up to the first NUL as a search pattern, the rest as the text
 * of a word list: vezedGeriou shows exactly the matches of a plain loop
 * over a separate split of the text into lines, in order, laid out ten to a
 * line, or the too-many message at the 201st. */
const char *fuzzCheckSearch(const uint8_t *data, size_t size);

/* The bytes as an .ipuz, a .puz, or (after a first byte whose low bit asks
 * for ch and c'h as one cell each) a grid text for puzzle/'s reader (the
 * target puzzle_text): the reader refuses them
 * with an error code and the puzzle unchanged, or reads a whole puzzle that
 * the format's writer writes and the reader reads back the same, when the
 * format holds all of it. */
const char *fuzzCheckIpuz(const uint8_t *data, size_t size);
const char *fuzzCheckPuz(const uint8_t *data, size_t size);
const char *fuzzCheckPuzzleText(const uint8_t *data, size_t size);

#endif

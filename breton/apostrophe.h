// SPDX-License-Identifier: GPL-3.0-or-later
// The apostrophe that Breton keyboards type in c’h and in elided words.
#ifndef KROAZER_APOSTROPHE_H
#define KROAZER_APOSTROPHE_H

// Reads every typed apostrophe ’ (0x92 in Windows-1252) of the NUL-terminated
// Windows-1252 text as the ASCII apostrophe that the word list writes, in
// place, so that c’hoari finds c'hoari.
void readTypedApostrophes(char *text);

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
// The apostrophe that Breton keyboards type in c’h and in elided words.
#ifndef KROAZER_APOSTROPHE_H
#define KROAZER_APOSTROPHE_H

// The typed apostrophe in Windows-1252.
enum { typedApostrophe = 0x92 };

// 1 for the apostrophe that the word list writes (') and the typed one.
int isApostrophe(unsigned char byte);

// Reads every typed apostrophe ’ (0x92 in Windows-1252) of the NUL-terminated
// Windows-1252 text as the ASCII apostrophe that the word list writes, in
// place, so that c’hoari finds c'hoari.
void readTypedApostrophes(char *text);

#endif

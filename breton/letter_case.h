// SPDX-License-Identifier: GPL-3.0-or-later
// Capitals and small letters of Windows-1252: A-Z, the accented letters
// (À-Þ but ×), Š, Œ, Ž and Ÿ, each with its small letter.
#ifndef KROAZER_LETTER_CASE_H
#define KROAZER_LETTER_CASE_H

// The small letter of a capital; any other byte as it is.
unsigned char letterSmall(unsigned char byte);
// The capital of a small letter, when it has one; any other byte as it is.
unsigned char letterCapital(unsigned char byte);
// Whether the byte is a letter: a-z, the accented letters, ß, Š, Œ, Ž, Ÿ
// and their capitals.
bool letterIsLetter(unsigned char byte);

#endif

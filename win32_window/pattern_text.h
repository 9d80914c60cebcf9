// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern box's text as the vezed library reads it: Windows-1252 bytes,
// at most 511 of them and a NUL, in the window's 512-byte pattern block.
#ifndef KROAZER_WIN32_PATTERN_TEXT_H
#define KROAZER_WIN32_PATTERN_TEXT_H

#include <stddef.h>
#include <stdint.h>

enum { patternBlockSize = 512 };

// Copies the first 511 characters of text (UTF-16, length units), in
// Windows-1252, and a NUL into block (patternBlockSize bytes); the typed
// apostrophe ’ becomes '. A NUL ends the text. When one of those characters
// has no Windows-1252 byte, block is left as it was, *unheld receives its
// code point, and the result is false.
bool copyPatternText(const wchar_t *text, size_t length, char *block, uint32_t *unheld);

#endif

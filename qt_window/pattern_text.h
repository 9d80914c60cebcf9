// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern box's text as the vezed library reads it: Windows-1252 bytes,
// at most 511 of them and a NUL, in the window's 512-byte pattern block.
#ifndef KROAZER_PATTERN_TEXT_H
#define KROAZER_PATTERN_TEXT_H

#include <QString>

constexpr int patternBlockSize = 512;

// Copies the first 511 characters of text, in Windows-1252, and a NUL into
// block (patternBlockSize bytes); the typed apostrophe ’ becomes '. When one of those characters has no
// Windows-1252 byte, block is left as it was, *unheld (if not null) receives
// that character, and the result is false.
bool copyPatternText(const QString &text, char *block, QString *unheld);

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1252 and UTF-8, both ways: the word list and the patterns are
// Windows-1252 bytes, while terminals, grid files and the window's toolkit
// speak UTF-8. The five bytes that Windows-1252 leaves undefined stand for
// the C1 controls of the same value, as Windows maps them. Texts end at
// their first NUL.
#ifndef KROAZER_CODEPAGE_H
#define KROAZER_CODEPAGE_H

#include <stddef.h>
#include <stdint.h>

#include <string>

// Decodes the UTF-8 sequence at text (which ends at a NUL, or at a byte
// that cannot follow): its length, or 0 when it is malformed or cut short
// (overlong forms, surrogates and values past U+10FFFF included).
size_t decodeUtf8(const unsigned char *text, uint32_t &codePoint);

// Windows-1252 text to UTF-8: writes at most size - 1 bytes and a NUL
// (nothing when size is 0) and returns the length of the whole converted
// text, as snprintf does.
size_t cp1252ToUtf8(const char *text, char *out, size_t size);

// UTF-8 text to Windows-1252, the same way. Returns (size_t)-1, with out
// empty, when the text is not valid UTF-8 or holds a character that
// Windows-1252 cannot hold; *badOffset (if not null) then receives the byte
// offset of it.
size_t utf8ToCp1252(const char *text, char *out, size_t size, size_t *badOffset);

// The whole Windows-1252 text in UTF-8.
std::string utf8Of(const std::string &cp1252);

// The same, with each CR LF (a message box's line break) as a plain LF, as
// a terminal or a window shows lines.
std::string utf8LinesOf(const std::string &cp1252);

// The whole UTF-8 text in Windows-1252, in *cp1252: 0; or 1, as
// utf8ToCp1252 refuses it.
int cp1252Of(const std::string &utf8, std::string *cp1252, size_t *badOffset);

#endif

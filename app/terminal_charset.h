// SPDX-License-Identifier: GPL-3.0-or-later
/* The terminal's character set. The program works in UTF-8 throughout; in
 * a locale whose character set (nl_langinfo(CODESET)) is another one, such
 * as ISO-8859-1 or CP1252, the patterns typed are read in it and standard
 * output and standard error are written in it. A character that set cannot
 * show is written as <U+XXXX>, and one note says so. The C locale keeps
 * UTF-8, as do systems without iconv (Windows, whose console program gets
 * its arguments in UTF-16 and writes UTF-8). */
#ifndef KROAZER_TERMINAL_CHARSET_H
#define KROAZER_TERMINAL_CHARSET_H

#include <cstddef>
#include <string>

/* Reads the locale's character set and, when it is not UTF-8, writes
 * standard output and standard error in it until the process ends. */
void terminalCharsetStart(void);

/* Text as typed (in the terminal's character set) in UTF-8: true; false,
 * with *badOffset the byte where it stops being text of that set. */
bool terminalTextToUtf8(const char *typed, std::string *utf8, size_t *badOffset);

/* The offset, in the text as typed, of byte `offset` of its UTF-8 form. */
size_t terminalTypedOffset(const std::string &utf8, size_t offset);

/* The character set's name, as the locale gives it ("UTF-8" when the
 * program writes UTF-8). */
const char *terminalCharsetName(void);

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own lines in the user's language: English as the code
// writes them, Breton from the catalogue kroazer.mo when the locale asks
// for Breton. Where the C library has no gettext, English only.
#ifndef KROAZER_TRANSLATION_H
#define KROAZER_TRANSLATION_H

#if __has_include(<libintl.h>)
#include <libintl.h>
#define KROAZER_TRANSLATED 1
#define _(text) gettext(text)
#else
#define _(text) (text)
#endif
// A text to translate where it is used, not where it is written.
#define N_(text) text

// Takes the language of the messages from the environment (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG) and finds the catalogue beside the program
// (locale/, in the build) or where the installation puts it
// (../../share/locale from the program's folder). Only the messages
// follow the locale: letters, numbers and the patterns stay as in C.
void startTranslation(void);

#endif

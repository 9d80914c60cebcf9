// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own lines in the user's language: English as the code
// writes them, Breton from the catalogue kroazer.mo when the locale asks
// for Breton (app/start_translation.h sets it up). Where the C library has
// no gettext, English only.
#ifndef KROAZER_TRANSLATION_H
#define KROAZER_TRANSLATION_H

#if __has_include(<libintl.h>)
#include <libintl.h>
#define KROAZER_TRANSLATED 1
#define _(text) gettext(text)
#else
#define _(text) (text)
// The English plural rule: one for 1, the other form for any other count.
inline const char *ngettext(const char *one, const char *many, unsigned long count)
{
    return count == 1 ? one : many;
}
#endif
// A text to translate where it is used, not where it is written.
#define N_(text) text

#endif

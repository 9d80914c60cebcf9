// SPDX-License-Identifier: GPL-3.0-or-later
/* The exported functions' default handle, for the tests, which look into
 * what vezedInit loaded and search the same list through the handle's API.
 * Not exported by the library. */
#ifndef VEZED_VEZED_DEFAULT_H
#define VEZED_VEZED_DEFAULT_H

#include "word_list.h"

/* The list vezedInit opened, or null (before it, after vezedExit, or when
 * its record could not be had). */
WordList *vezedDefaultList(void);

/* The options vezedInit opens the list with (the defaults unless a test
 * changes them). */
WordListOptions *vezedDefaultOptions(void);

/* Whether vezedGeriou would say the list could not be read. */
bool vezedDefaultUnread(void);

/* Makes list the default handle, in place of the one there (which is
 * handed back, not closed); null leaves none. */
WordList *vezedReplaceDefaultList(WordList *list);

#endif

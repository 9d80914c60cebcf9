// SPDX-License-Identifier: GPL-3.0-or-later
// The library's default handle as the tests look into it: the list that
// vezedInit loaded and its store, or null when there is none.
#ifndef KROAZER_TESTS_DEFAULT_LIST_H
#define KROAZER_TESTS_DEFAULT_LIST_H

#include "vezed_default.h"
#include "word_list_state.h"

inline WordList *defaultList() { return vezedDefaultList(); }

inline WordStore *defaultStore()
{
    WordList *list = vezedDefaultList();
    return list ? &list->store : nullptr;
}

// Sets an option of the default handle: for its next vezedInit, and for
// the list it holds now, if any (its next wordListLoad).
template <class Field, class Value>
void setDefaultOption(Field WordListOptions::*field, Value value)
{
    vezedDefaultOptions()->*field = static_cast<Field>(value);
    if (WordList *list = vezedDefaultList())
        list->options.*field = static_cast<Field>(value);
}

#endif

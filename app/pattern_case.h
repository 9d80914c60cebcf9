// SPDX-License-Identifier: GPL-3.0-or-later
// -i: patterns in which capitals and small letters are alike.
#ifndef KROAZER_PATTERN_CASE_H
#define KROAZER_PATTERN_CASE_H

#include "terminal_messages.h"

#include <string>

// The Windows-1252 pattern rewritten so that every letter stands for
// itself in either case, for the same engine and search: a letter outside a
// set becomes the set of its cases (k: [Kk]), and a set takes in the other
// case of each of its members ([a-c]: [A-Ca-c]; [^k]: [^Kk]). With
// joinedLetters the bytes of ch and c'h stand for all their spellings too.
// A set that is not well formed is left as it is, for the compiler to tell
// why.
std::string caselessPattern(const char *pattern, bool joinedLetters);

struct CompiledPattern;

// The user's pattern compiled as the library compiles it, anchored at both
// ends; with ignoreCase, its caseless form (the limit on its length is the
// pattern's as typed). Null when it is refused, with *refusal telling why;
// nothing is written. Free it with free().
CompiledPattern *compileSearch(const char *pattern, bool ignoreCase, PatternRefusal *refusal);

#endif

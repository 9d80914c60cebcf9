// SPDX-License-Identifier: GPL-3.0-or-later
/* The one compiler of a user's search pattern, for every search of the
 * program: the pattern anchored at both ends, "^%s$", with the options
 * below, and why it cannot be searched handed back as data. */
#ifndef VEZED_SEARCH_PATTERN_H
#define VEZED_SEARCH_PATTERN_H

#include <stdint.h>

#include <string>

#include "pattern.h"

/* Options of a search pattern, to be or-ed. */
enum SearchPatternOption {
    /* Every letter stands for itself in either case. */
    searchIgnoreCase = 1,
    /* The word list holds ch and c'h as one byte each (bretonLettersOn()):
     * the pattern's ch and c'h, in any case, become those bytes, and with
     * searchIgnoreCase each stands for all its capitalisations. */
    searchJoinedLetters = 2
};

/* Why a search could not be made or shown. */
enum SearchProblemCode {
    searchProblemNone = 0,
    searchProblemTooLong,       /* longer than searchMaxPatternLength bytes */
    searchProblemMalformed,     /* did not compile: patternError tells why */
    searchProblemLetterByte,    /* with searchJoinedLetters: the pattern holds
                                   a byte that stands for ch or c'h */
    searchProblemUnreadList,    /* the word list could not be read */
    searchProblemNoMemory,      /* the memory for the answer could not be had */
    searchProblemTooMany        /* more words fit than the search may show */
};

struct SearchProblem {
    int32_t code;         /* SearchProblemCode */
    int32_t patternError; /* PatternErrorCode, for searchProblemMalformed */
    int32_t at;           /* byte of the compiled text at which the compile stopped */
};

/* The pattern as the engine gets it, before its anchors: with
 * searchIgnoreCase each letter outside a set becomes the set of its cases
 * (k: [Kk]) and a set takes in the other case of each of its members ([a-c]:
 * [A-Ca-c]; [^k]: [^Kk]); with joinedLetters the bytes of ch and c'h stand
 * for all their spellings too. A set that is not well formed is left as it
 * is, for the compiler to tell why. */
std::string searchCaselessPattern(const char *pattern, bool joinedLetters);

/* Compiles the Windows-1252 pattern, as typed, for a search: its ch and c'h
 * joined (searchJoinedLetters), its length checked (at most
 * searchMaxPatternLength bytes once joined), its letters made caseless
 * (searchIgnoreCase), anchored at both ends. The caller frees the result
 * with free(). Null when it cannot be searched, with *problem telling why
 * (problem may be null). Writes nothing anywhere. */
CompiledPattern *searchCompilePattern(const char *pattern, unsigned options, SearchProblem *problem);

#endif

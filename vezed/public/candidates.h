// SPDX-License-Identifier: GPL-3.0-or-later
/* Every word of the loaded store that a pattern fits, with no limit on their
 * number and no message box: for callers inside the program, such as the
 * grid filler and the terminal's full lists. Not exported by the library. */
#ifndef VEZED_CANDIDATES_H
#define VEZED_CANDIDATES_H

#include <stdint.h>

#include "pattern.h"
#include "word_list.h"

/* Called with each fitting word (NUL-terminated, `length` bytes), the number
 * of its line in the store, and the caller's context. Non-zero stops the
 * search. */
typedef int32_t (*CandidateFound)(const char *word, uint32_t length, uint32_t line, void *context);

/* Tests every word of the store against the whole pattern, exactly as
 * vezedGeriou does, and reports the fitting ones in list order. Returns the
 * number of words reported, or -1 when the pattern is longer than
 * searchMaxPatternLength bytes or does not compile (patternLastError() then
 * tells why). */
int32_t searchCandidates(WordList *list, const char *pattern, CandidateFound found, void *context);

/* The same with a pattern compiled already (searchCompilePattern); returns
 * the number of words reported. */
int32_t searchCompiled(WordList *list, CompiledPattern *compiled, CandidateFound found, void *context);

#endif

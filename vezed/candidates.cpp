// SPDX-License-Identifier: GPL-3.0-or-later
// searchCandidates: the search of vezedGeriou without its box and its limit.
#include "candidates.h"

#include "fast_search.h"
#include "pattern.h"
#include "search.h"

#include <stdlib.h>

int32_t searchCandidates(WordList *list, const char *pattern, CandidateFound found, void *context)
{
    CompiledPattern *compiled = pattern ? searchCompileAnchored(pattern) : nullptr;
    if (!compiled)
        return -1;

    int32_t count = searchCompiled(list, compiled, found, context);
    free(compiled);
    return count;
}

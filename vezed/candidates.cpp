// SPDX-License-Identifier: GPL-3.0-or-later
// searchCandidates: the search of vezedGeriou without its box and its limit.
#include "candidates.h"

#include "fast_search.h"
#include "pattern.h"
#include "search.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

CompiledPattern *searchCompileAnchored(const char *pattern)
{
    if (!pattern || strlen(pattern) > searchMaxPatternLength)
        return nullptr;
    char anchored[128];
    snprintf(anchored, sizeof anchored, "^%s$", pattern);
    return patternCompile(anchored);
}

int32_t searchCandidates(const char *pattern, CandidateFound found, void *context)
{
    CompiledPattern *compiled = searchCompileAnchored(pattern);
    if (!compiled)
        return -1;

    int32_t count = searchCompiled(compiled, found, context);
    free(compiled);
    return count;
}

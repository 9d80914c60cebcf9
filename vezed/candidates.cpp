// searchCandidates: the search of vezedGeriou without its box and its limit.
#include "candidates.h"

#include "pattern.h"
#include "search.h"
#include "word_store.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int32_t searchCandidates(const char *pattern, CandidateFound found, void *context)
{
    if (!pattern || strlen(pattern) > searchMaxPatternLength)
        return -1;
    char anchored[128];
    snprintf(anchored, sizeof anchored, "^%s$", pattern);
    CompiledPattern *compiled = patternCompile(anchored);
    if (!compiled)
        return -1;

    int32_t count = 0;
    uint32_t words = wordStore ? wordStore->count : 0;
    char word[64];
    for (uint32_t index = 0; index < words; index++) {
        if (!wordStoreCopyWord(index, word) || !patternMatch(compiled, word))
            continue;
        count++;
        if (found(word, (uint32_t)strlen(word), index, context))
            break;
    }
    free(compiled);
    return count;
}

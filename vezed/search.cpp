// SPDX-License-Identifier: GPL-3.0-or-later
// The search behind vezedGeriou: every word of the store tested against the
// pattern anchored at both ends, the matches shown ten to a line in a
// message box, and the boxes that say why no search was made.
#include "search.h"

#include "candidates.h"
#include "pattern.h"
#include "search_words.h"
#include "winshim.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

int32_t showError(const char *text)
{
    MessageBoxA(NULL, text, searchErrorCaption, MB_OK | MB_ICONERROR);
    return -1;
}

// Appends the separator that goes in front of match number `count`, then the word.
void appendMatch(char *result, size_t *used, int32_t count, const char *word)
{
    const char *separator = searchSeparatorBefore(count);
    size_t room = searchResultTextSize - *used;
    int written = snprintf(result + *used, room, "%s%s", separator, word);
    // The block is sized for the worst case; a cut here would be a bug, never an overrun.
    *used += written >= 0 && (size_t)written < room ? (size_t)written : room - 1;
}

struct Gathered {
    char *result;
    size_t used;
    int32_t count;
};

// Counts the match and appends it; stops the search at the 201st.
int32_t gather(const char *word, uint32_t, uint32_t, void *context)
{
    Gathered *g = (Gathered *)context;
    g->count++;
    if (g->count > searchMaxMatches)
        return 1;
    appendMatch(g->result, &g->used, g->count, word);
    return 0;
}

} // namespace

CompiledPattern *searchCompileAnchored(const char *pattern)
{
    SearchProblem problem;
    CompiledPattern *compiled = searchCompilePattern(pattern, 0, &problem);
    if (problem.code == searchProblemMalformed)
        patternReportError(problem.patternError);
    return compiled;
}

int32_t searchReportUnreadList(const WordList *list)
{
    const char *path = searchUnreadListPath(list);
    char message[sizeof searchUnreadListPrefix + WORD_LIST_PATH_SIZE];
    snprintf(message, sizeof message, "%s%s", searchUnreadListPrefix, path);
    return showError(message);
}

int32_t searchReportRefused(const SearchProblem &problem)
{
    if (problem.code == searchProblemTooLong)
        return showError(searchTooLongText);
    char message[256];
    snprintf(message, sizeof message, "%s%s", searchBadPatternPrefix, patternErrorMessage(problem.patternError));
    return showError(message);
}

int32_t searchReport(WordList *list, CompiledPattern *compiled)
{
    char *result = (char *)malloc(searchResultTextSize);
    if (!result)
        return showError(searchNoMemoryText);
    result[0] = '\0';
    Gathered gathered = {result, 0, 0};
    searchCompiled(list, compiled, gather, &gathered);
    int32_t count = gathered.count;
    if (count > searchMaxMatches)
        MessageBoxA(NULL, searchTooManyText, searchErrorCaption, MB_OK | MB_ICONERROR);
    else
        MessageBoxA(NULL, result, searchResultCaption, MB_OK | MB_ICONINFORMATION);
    free(result);
    return count;
}

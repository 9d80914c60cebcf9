// SPDX-License-Identifier: GPL-3.0-or-later
// The library's three entry points, over one default handle: vezedInit
// loads the word list from vezed.dat beside the program, vezedGeriou
// searches it and shows the answer in a message box, vezedExit releases it.
#include "vezed.h"

#include "pattern.h"
#include "search.h"
#include "vezed_default.h"
#include "word_list.h"

#include <stdlib.h>

namespace {

// The default handle: the list the exports load, search and release. The
// library's only mutable state besides the engine's own default matcher.
struct DefaultHandle {
    WordList *list;
    WordListOptions options; // vezedInit opens the list with them
    // vezedInit could not even have the list's record: searches say the
    // list could not be read.
    bool unread;
};
DefaultHandle defaultHandle;

} // namespace

WordList *vezedDefaultList(void)
{
    return defaultHandle.list;
}

WordListOptions *vezedDefaultOptions(void)
{
    return &defaultHandle.options;
}

bool vezedDefaultUnread(void)
{
    return defaultHandle.list ? wordListUnread(defaultHandle.list) : defaultHandle.unread;
}

WordList *vezedReplaceDefaultList(WordList *list)
{
    WordList *before = defaultHandle.list;
    defaultHandle.list = list;
    defaultHandle.unread = false;
    return before;
}

int32_t vezedInit(void)
{
    if (defaultHandle.list)
        vezedExit();
    defaultHandle.list = wordListOpen(&defaultHandle.options);
    defaultHandle.unread = !defaultHandle.list;
    if (defaultHandle.list)
        wordListLoadBesideProgram(defaultHandle.list);
    return 0;
}

int32_t vezedGeriou(const char *pattern)
{
    if (vezedDefaultUnread())
        return searchReportUnreadList(defaultHandle.list);
    // Before vezedInit the list is empty: every search finds nothing.
    if (!defaultHandle.list && !(defaultHandle.list = wordListOpen(nullptr)))
        return searchReportUnreadList(nullptr);
    if (!pattern)
        pattern = "";
    SearchProblem problem;
    CompiledPattern *compiled = searchCompilePattern(pattern, 0, &problem);
    if (!compiled) {
        // The engine's own line comes first, as its error hook writes it.
        if (problem.code == searchProblemMalformed)
            patternReportError(problem.patternError);
        return searchReportRefused(problem);
    }
    int32_t count = searchReport(defaultHandle.list, compiled);
    free(compiled);
    return count;
}

int32_t vezedExit(void)
{
    wordListClose(defaultHandle.list);
    defaultHandle.list = nullptr;
    defaultHandle.unread = false;
    return 0;
}

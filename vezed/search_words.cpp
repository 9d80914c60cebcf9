// SPDX-License-Identifier: GPL-3.0-or-later
// searchWords: the words that fit a pattern, as data.
#include "search_words.h"

#include "candidates.h"
#include "word_list_state.h"

#include <stdlib.h>

namespace {

struct Collected {
    const SearchRequest *request;
    SearchAnswer *answer;
};

int32_t collectWord(const char *word, uint32_t length, uint32_t, void *context)
{
    Collected *c = static_cast<Collected *>(context);
    int32_t limit = c->request->limit;
    // The count rises before the test, so with a limit of 2 the third word leaves count at 3 and
    // sets searchProblemTooMany, and that word is not kept. A limit of 0 means no limit.
    c->answer->count++;
    if (limit && c->answer->count > limit) {
        c->answer->problem.code = searchProblemTooMany;
        return 1;
    }
    if (c->request->keepWords) {
        c->answer->words.append(word, length);
        c->answer->words += '\n';
    }
    return 0;
}

} // namespace

// compiled stays the caller's to free, as searchWords does once the answer is back.
SearchAnswer searchWordsCompiled(WordList *list, CompiledPattern *compiled, const SearchRequest &request)
{
    SearchAnswer answer;
    if (list->unread) {
        answer.problem.code = searchProblemUnreadList;
        return answer;
    }
    Collected collected = {&request, &answer};
    searchCompiled(list, compiled, collectWord, &collected);
    return answer;
}

SearchAnswer searchWords(WordList *list, const char *pattern, const SearchRequest &request)
{
    SearchAnswer answer;
    // Asked before compiling, so that an unread list is what the answer names even when the
    // pattern is malformed too.
    if (list->unread) {
        answer.problem.code = searchProblemUnreadList;
        return answer;
    }
    CompiledPattern *compiled = searchCompilePattern(pattern, request.options, &answer.problem);
    if (!compiled)
        return answer;
    // Replaces the whole answer; the earlier one was only needed to carry the problem of a refused
    // pattern.
    answer = searchWordsCompiled(list, compiled, request);
    free(compiled);
    return answer;
}

const char *searchUnreadListPath(const WordList *list)
{
    return list && list->store.archivePath[0] ? list->store.archivePath : WORD_LIST_FILE_NAME;
}

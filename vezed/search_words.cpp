// SPDX-License-Identifier: GPL-3.0-or-later
// searchWords: the words that fit a pattern, as data.
#include "search_words.h"

#include "fast_search.h"
#include "word_store.h"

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

SearchAnswer searchWordsCompiled(CompiledPattern *compiled, const SearchRequest &request)
{
    SearchAnswer answer;
    if (wordStoreUnread) {
        answer.problem.code = searchProblemUnreadList;
        return answer;
    }
    Collected collected = {&request, &answer};
    searchCompiled(compiled, collectWord, &collected);
    return answer;
}

SearchAnswer searchWords(const char *pattern, const SearchRequest &request)
{
    SearchAnswer answer;
    if (wordStoreUnread) {
        answer.problem.code = searchProblemUnreadList;
        return answer;
    }
    CompiledPattern *compiled = searchCompilePattern(pattern, request.options, &answer.problem);
    if (!compiled)
        return answer;
    answer = searchWordsCompiled(compiled, request);
    free(compiled);
    return answer;
}

const char *searchUnreadListPath(void)
{
    return wordStore && wordStore->archivePath[0] ? wordStore->archivePath : WORD_STORE_FILE_NAME;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The score of each word of the store: entry 1 of the word list's archive,
// one digit a word in list order, read the first time a score is asked for.
#include "word_scores.h"

#include "archive.h"
#include "formatted.h"
#include "translation.h"
#include "word_list_state.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// The entry must hold exactly one digit from 1 to wordScoreMax per line of
// the store.
int scoresFit(const unsigned char *data, uint32_t size, uint32_t count)
{
    if (!data || size != count)
        return 0;
    for (uint32_t i = 0; i < size; i++)
        if (data[i] < '0' + wordScoreSign || data[i] > '0' + wordScoreMax)
            return 0;
    return 1;
}

} // namespace

int32_t wordScoresLoad(WordList *list)
{
    WordScores *scores = &list->scores;
    if (scores->digits || scores->missing)
        return scores->missing ? wordListUnreadable : wordListOk;
    const WordStore *store = &list->store;
    if (store->count == 0) {
        scores->missing = true;
        return wordListUnreadable;
    }
    unsigned char *data = nullptr;
    uint32_t size = 0;
    archiveReadEntry(store->archivePath, wordScoresEntry, &data, &size);
    if (!scoresFit(data, size, store->count)) {
        archiveFree(data);
        scores->missing = true;
        fprintf(wordListMessages(list), "kroazer: %s\n",
                formatted(_("warning: the word scores of %s are missing or damaged; every word scores %d"),
                          store->archivePath, (int)wordScoreDefault)
                    .c_str());
        return wordListUnreadable;
    }
    scores->digits = data;
    return wordListOk;
}

int32_t wordScore(WordList *list, uint32_t line)
{
    uint32_t count = list->store.count;
    if (line >= count) {
        uint32_t index = line - count;
        if (index >= userWordsAdded(list))
            return wordScoreBanned;
        return userWordScore(list, line);
    }
    int32_t user = userWordScore(list, line);
    if (user >= 0)
        return user;
    wordScoresLoad(list);
    return list->scores.digits ? list->scores.digits[line] - '0' : wordScoreDefault;
}

void wordDetailsRelease(WordList *list)
{
    archiveFree(list->scores.digits);
    list->scores = WordScores();
    wordGlossesRelease(list);
    userWordsRelease(list);
}

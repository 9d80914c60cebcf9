// SPDX-License-Identifier: GPL-3.0-or-later
// The score of each word of the store: entry 1 of the word list's archive,
// one digit a word in list order, read the first time a score is asked for.
#include "word_scores.h"

#include "archive.h"
#include "word_store.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

FILE *wordScoresMessages;

// The scores of the store's lines as digits, or null when not read yet.
static unsigned char *scoreDigits;
// Non-zero once a read failed: every word has the default score.
static int scoresMissing;

void userWordsRelease(void);
void wordGlossesRelease(void);

// The entry must hold exactly one digit from 1 to wordScoreMax per line of
// the store.
static int scoresFit(const unsigned char *data, uint32_t size, uint32_t count)
{
    if (!data || size != count)
        return 0;
    for (uint32_t i = 0; i < size; i++)
        if (data[i] < '0' + wordScoreSign || data[i] > '0' + wordScoreMax)
            return 0;
    return 1;
}

int32_t wordScoresLoad(void)
{
    if (scoreDigits || scoresMissing)
        return scoresMissing;
    if (!wordStore || wordStore->count == 0) {
        scoresMissing = 1;
        return 1;
    }
    unsigned char *data = nullptr;
    uint32_t size = 0;
    archiveReadEntry(wordStore->archivePath, wordScoresEntry, &data, &size);
    if (!scoresFit(data, size, wordStore->count)) {
        archiveFree(data);
        scoresMissing = 1;
        fprintf(wordScoresMessages ? wordScoresMessages : stderr,
                "kroazer: warning: the word scores of %s are missing or damaged; every word scores %d\n",
                wordStore->archivePath, (int)wordScoreDefault);
        return 1;
    }
    scoreDigits = data;
    return 0;
}

int32_t wordScore(uint32_t line)
{
    uint32_t count = wordStore ? wordStore->count : 0;
    if (line >= count) {
        uint32_t index = line - count;
        if (index >= userWordsAdded())
            return wordScoreBanned;
        return userWordScore(line);
    }
    int32_t user = userWordScore(line);
    if (user >= 0)
        return user;
    wordScoresLoad();
    return scoreDigits ? scoreDigits[line] - '0' : wordScoreDefault;
}

void wordScoresRelease(void)
{
    archiveFree(scoreDigits);
    scoreDigits = nullptr;
    scoresMissing = 0;
    wordGlossesRelease();
    userWordsRelease();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own words: read from the user's files, matched with the store's
// words (whose scores they replace) or added after them.
#include "word_scores.h"

#include "codepage.h"
#include "pattern.h"
#include "search.h"
#include "winshim.h"
#include "word_store.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

const uint32_t noLine = 0xFFFFFFFFu;

struct UserWord {
    char word[wordMaxLength + 1]; // Windows-1252
    int32_t score;
    uint32_t storeLine; // noLine when the store lacks it
};

// Every distinct word the user named, in the order first named, and a hash
// table of their numbers + 1 (0 for an empty slot).
UserWord *userWords;
uint32_t userWordCount;
uint32_t userWordRoom;
uint32_t *slots;
uint32_t slotCount;
// Lengths of the user's words: store words of other lengths need no look-up.
uint64_t userLengths;
// The store's words the user named, by line, and the added words' numbers.
struct LineScore {
    uint32_t line;
    int32_t score;
};
LineScore *storeScores;
uint32_t storeScoreCount;
uint32_t *added;
uint32_t addedCount;

FILE *messages() { return wordScoresMessages ? wordScoresMessages : stderr; }

uint32_t hashOf(const char *word, size_t length)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < length; i++)
        hash = (hash ^ (unsigned char)word[i]) * 16777619u;
    return hash;
}

// The slot of word: the one holding it, or the empty one it would take.
uint32_t slotOf(const char *word, size_t length)
{
    uint32_t slot = hashOf(word, length) & (slotCount - 1);
    while (slots[slot]) {
        const char *there = userWords[slots[slot] - 1].word;
        if (strlen(there) == length && memcmp(there, word, length) == 0)
            break;
        slot = (slot + 1) & (slotCount - 1);
    }
    return slot;
}

// Room for one more word in the list and the table. 0, or 1 without memory.
int makeRoom(void)
{
    if (userWordCount == userWordRoom) {
        uint32_t room = userWordRoom ? userWordRoom * 2 : 64;
        UserWord *more = static_cast<UserWord *>(realloc(userWords, (size_t)room * sizeof *more));
        if (!more)
            return 1;
        userWords = more;
        userWordRoom = room;
    }
    if ((userWordCount + 1) * 2 > slotCount) {
        uint32_t count = slotCount ? slotCount * 2 : 128;
        uint32_t *table = static_cast<uint32_t *>(calloc(count, sizeof *table));
        if (!table)
            return 1;
        free(slots);
        slots = table;
        slotCount = count;
        for (uint32_t i = 0; i < userWordCount; i++)
            slots[slotOf(userWords[i].word, strlen(userWords[i].word))] = i + 1;
    }
    return 0;
}

// Takes word with score; a word named before takes the new score.
int takeWord(const char *word, int32_t score)
{
    if (makeRoom() != 0)
        return 1;
    size_t length = strlen(word);
    uint32_t slot = slotOf(word, length);
    if (slots[slot]) {
        userWords[slots[slot] - 1].score = score;
        return 0;
    }
    UserWord *w = &userWords[userWordCount];
    memcpy(w->word, word, length + 1);
    w->score = score;
    w->storeLine = noLine;
    slots[slot] = ++userWordCount;
    userLengths |= (uint64_t)1 << length;
    return 0;
}

// Why the line cannot be taken, or null; the word in Windows-1252 and its
// score when it can.
const char *readLine(char *line, char *word, int32_t *score)
{
    *score = wordScoreUserDefault;
    char *tab = strchr(line, '\t');
    if (tab == line)
        return "no word before the tab";
    if (tab) {
        *tab = '\0';
        char *text = tab + 1;
        while (*text == ' ' || *text == '\t')
            text++;
        char *end = text + strlen(text);
        while (end > text && (end[-1] == ' ' || end[-1] == '\t'))
            *--end = '\0';
        if (end - text != 1 || *text < '0' || *text > '0' + wordScoreMax)
            return "the score after the tab is not a whole number from 0 to 9";
        *score = *text - '0';
    }
    for (const unsigned char *c = (const unsigned char *)line; *c; c++) {
        if (*c < 0x20 || *c == 0x7F)
            return "the word holds a control character";
        if (*c == ' ')
            return "the word holds a space";
    }
    char converted[wordMaxLength * 4 + 1];
    size_t length = utf8ToCp1252(line, converted, sizeof converted, nullptr);
    if (length == (size_t)-1)
        return "the word holds a character that the word list cannot hold";
    if (length > wordMaxLength)
        return "the word is longer than " SEARCH_NUMBER_TEXT(WORD_MAX_LENGTH) " bytes";
    memcpy(word, converted, length + 1);
    return nullptr;
}

// Finds the store's line of every user word, and lists the added ones.
int matchWithStore(void)
{
    for (uint32_t i = 0; i < userWordCount; i++)
        userWords[i].storeLine = noLine;
    uint32_t count = wordStore ? wordStore->count : 0;
    for (uint32_t line = 0; line < count && userWordCount; line++) {
        const unsigned char *text;
        size_t length;
        if (!wordStoreWord(line, &text, &length) || !(userLengths >> length & 1))
            continue;
        uint32_t slot = slotOf(reinterpret_cast<const char *>(text), length);
        if (slots[slot])
            userWords[slots[slot] - 1].storeLine = line;
    }
    free(storeScores);
    free(added);
    storeScores = static_cast<LineScore *>(malloc((size_t)(userWordCount + 1) * sizeof *storeScores));
    added = static_cast<uint32_t *>(malloc((size_t)(userWordCount + 1) * sizeof *added));
    storeScoreCount = addedCount = 0;
    if (!storeScores || !added)
        return 1;
    // The store's lines ascend: one pass over the lines would be as long
    // as the words are few, so the named lines are sorted instead.
    for (uint32_t i = 0; i < userWordCount; i++) {
        if (userWords[i].storeLine == noLine) {
            added[addedCount++] = i;
            continue;
        }
        uint32_t at = storeScoreCount++;
        while (at > 0 && storeScores[at - 1].line > userWords[i].storeLine) {
            storeScores[at] = storeScores[at - 1];
            at--;
        }
        storeScores[at].line = userWords[i].storeLine;
        storeScores[at].score = userWords[i].score;
    }
    return 0;
}

// The whole file, its size bytes and a NUL, or null.
char *readWholeFile(FILE *file, size_t *fileSize)
{
    size_t size = 0, room = 4096;
    char *text = static_cast<char *>(malloc(room));
    while (text) {
        size += fread(text + size, 1, room - 1 - size, file);
        if (size < room - 1)
            break;
        char *more = static_cast<char *>(realloc(text, room * 2));
        if (!more)
            free(text);
        text = more;
        room *= 2;
    }
    if (text && ferror(file)) {
        free(text);
        return nullptr;
    }
    if (text)
        text[size] = '\0';
    *fileSize = size;
    return text;
}

} // namespace

void userWordsRelease(void);

void userWordsRelease(void)
{
    free(userWords);
    free(slots);
    free(storeScores);
    free(added);
    userWords = nullptr;
    slots = nullptr;
    storeScores = nullptr;
    added = nullptr;
    userWordCount = userWordRoom = slotCount = storeScoreCount = addedCount = 0;
    userLengths = 0;
}

int32_t userWordsLoad(const char *path)
{
    FILE *file = fopen(path, "rb");
    size_t size = 0;
    char *text = file ? readWholeFile(file, &size) : nullptr;
    if (file)
        fclose(file);
    if (!text) {
        fprintf(messages(), "kroazer: cannot read the words file %s\n", path);
        return -1;
    }
    int32_t taken = 0;
    uint32_t number = 0;
    size_t at = size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    while (at < size) {
        char *line = text + at;
        const char *end = static_cast<const char *>(memchr(line, '\n', size - at));
        size_t length = end ? (size_t)(end - line) : size - at;
        at += length + (end ? 1 : 0);
        number++;
        line[length] = '\0';
        if (length > 0 && line[length - 1] == '\r')
            line[--length] = '\0';
        if (length == 0 || line[0] == '#')
            continue;
        char word[wordMaxLength + 1];
        int32_t score = 0;
        const char *why = memchr(line, '\0', length) ? "the line holds a NUL byte"
                                                      : readLine(line, word, &score);
        if (!why && takeWord(word, score) != 0)
            why = "no memory left";
        if (why)
            fprintf(messages(), "kroazer: %s:%u: %s; line skipped\n", path, number, why);
        else
            taken++;
    }
    free(text);
    if (matchWithStore() != 0)
        fprintf(messages(), "kroazer: no memory left for the words of %s\n", path);
    return taken;
}

int32_t userWordsDefaultPath(char *path, size_t size)
{
    int written = -1;
#ifdef _WIN32
    const char *appData = getenv("APPDATA");
    if (appData && *appData)
        written = snprintf(path, size, "%s\\kroazer\\words.txt", appData);
#else
    const char *config = getenv("XDG_CONFIG_HOME");
    const char *home = getenv("HOME");
    if (config && config[0] == '/')
        written = snprintf(path, size, "%s/kroazer/words.txt", config);
    else if (home && *home)
        written = snprintf(path, size, "%s/.config/kroazer/words.txt", home);
#endif
    if (written < 0 || (size_t)written >= size) {
        if (size > 0)
            path[0] = '\0';
        return 1;
    }
    return 0;
}

int32_t userWordScore(uint32_t line)
{
    uint32_t count = wordStore ? wordStore->count : 0;
    if (line >= count)
        return line - count < addedCount ? userWords[added[line - count]].score : -1;
    uint32_t low = 0, high = storeScoreCount;
    while (low < high) {
        uint32_t middle = low + (high - low) / 2;
        if (storeScores[middle].line < line)
            low = middle + 1;
        else
            high = middle;
    }
    return low < storeScoreCount && storeScores[low].line == line ? storeScores[low].score : -1;
}

uint32_t userWordsAdded(void)
{
    return addedCount;
}

const char *userWordAdded(uint32_t index)
{
    return index < addedCount ? userWords[added[index]].word : nullptr;
}

int32_t searchUserWords(const char *pattern, CandidateFound found, void *context)
{
    CompiledPattern *compiled = pattern ? searchCompileAnchored(pattern) : nullptr;
    if (!compiled)
        return -1;
    int32_t reported = searchUserWordsCompiled(compiled, found, context);
    free(compiled);
    return reported;
}

int32_t searchUserWordsCompiled(CompiledPattern *compiled, CandidateFound found, void *context)
{
    uint32_t count = wordStore ? wordStore->count : 0;
    int32_t reported = 0;
    for (uint32_t i = 0; i < addedCount; i++) {
        const UserWord *w = &userWords[added[i]];
        if (w->score == wordScoreBanned || !patternMatch(compiled, w->word))
            continue;
        reported++;
        if (found(w->word, (uint32_t)strlen(w->word), count + i, context))
            break;
    }
    return reported;
}

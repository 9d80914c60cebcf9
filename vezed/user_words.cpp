// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own words: read from the user's files, matched with the store's
// words (whose scores they replace) or added after them.
#include "word_scores.h"

#include "codepage.h"
#include "formatted.h"
#include "pattern.h"
#include "search.h"
#include "translation.h"
#include "winshim.h"
#include "word_list_state.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>

namespace {

// FNV-1a over length bytes, wrapping at 32 bits. The cast keeps bytes above 0x7F from being
// sign-extended, so the hash does not depend on whether char is signed.
uint32_t hashOf(const char *word, size_t length)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < length; i++)
        hash = (hash ^ (unsigned char)word[i]) * 16777619u;
    return hash;
}

// The slot of word: the one holding it, or the empty one it would take.
uint32_t slotOf(const UserWords *user, const char *word, size_t length)
{
    // The mask stands for a modulo, so slotCount must be a power of two. A slot holds a word's
    // index plus one, 0 meaning empty. The walk ends only at the word or at an empty slot;
    // makeRoom keeps half the table empty, and a table must exist before this is called.
    uint32_t slot = hashOf(word, length) & (user->slotCount - 1);
    while (user->slots[slot]) {
        const char *there = user->words[user->slots[slot] - 1].word;
        // Lengths are compared first because word need not end in a NUL: matchWithStore passes
        // text straight from the store.
        if (strlen(there) == length && memcmp(there, word, length) == 0)
            break;
        slot = (slot + 1) & (user->slotCount - 1);
    }
    return slot;
}

// Room for one more word in the list and the table. 0, or 1 without memory.
int makeRoom(UserWords *user)
{
    if (user->count == user->room) {
        uint32_t room = user->room ? user->room * 2 : 64;
        UserWord *more = static_cast<UserWord *>(realloc(user->words, (size_t)room * sizeof *more));
        if (!more)
            return 1;
        user->words = more;
        user->room = room;
    }
    // Keeps the table at most half full. With 128 slots the 65th word asks for 130, so the table
    // grows to 256. The old table is freed only once the new one is there, so a failure leaves the
    // list usable.
    if ((user->count + 1) * 2 > user->slotCount) {
        uint32_t count = user->slotCount ? user->slotCount * 2 : 128;
        uint32_t *table = static_cast<uint32_t *>(calloc(count, sizeof *table));
        if (!table)
            return 1;
        free(user->slots);
        user->slots = table;
        user->slotCount = count;
        // The mask has changed, so every word is placed anew. Slots hold indexes and not pointers,
        // which is why the realloc of words above needs no such pass.
        for (uint32_t i = 0; i < user->count; i++)
            user->slots[slotOf(user, user->words[i].word, strlen(user->words[i].word))] = i + 1;
    }
    return 0;
}

// Takes word with score; a word named before takes the new score.
int takeWord(UserWords *user, const char *word, int32_t score)
{
    // Must come before slotOf: it makes the first table and may replace the present one, which
    // would make a slot found earlier meaningless.
    if (makeRoom(user) != 0)
        return 1;
    size_t length = strlen(word);
    uint32_t slot = slotOf(user, word, length);
    if (user->slots[slot]) {
        user->words[user->slots[slot] - 1].score = score;
        return 0;
    }
    UserWord *w = &user->words[user->count];
    // Copies the NUL too; readLine has already held length to wordMaxLength.
    memcpy(w->word, word, length + 1);
    w->score = score;
    w->storeLine = userWordNoLine;
    // The raised count is the new word's index plus one, just what a slot holds.
    user->slots[slot] = ++user->count;
    // One bit per length in use, so that matchWithStore can pass over store words of other lengths
    // without hashing them.
    user->lengths |= (uint64_t)1 << length;
    return 0;
}

// Why a line of the user's words cannot be taken.
enum LineProblem {
    lineTaken = 0,
    lineNoWord,
    lineBadScore,
    lineControl,
    lineSpace,
    lineUnheld,
    lineTooLong,
    // This reason and the next are found by userWordsLoad, not by readLine.
    lineNul,
    lineNoMemory
};

// The reason as the user reads it, in the user's language.
std::string problemText(LineProblem problem)
{
    switch (problem) {
    case lineNoWord:
        return _("no word before the tab");
    case lineBadScore:
        return formatted(_("the score after the tab is not a whole number from 0 to %d"), (int)wordScoreMax);
    case lineControl:
        return _("the word holds a control character");
    case lineSpace:
        return _("the word holds a space");
    case lineUnheld:
        return _("the word holds a character that the word list cannot hold");
    case lineTooLong:
        return formatted(_("the word is longer than %d bytes"), (int)wordMaxLength);
    case lineNul:
        return _("the line holds a NUL byte");
    case lineNoMemory:
        return _("no memory left");
    case lineTaken:
        break;
    }
    return "";
}

// Why the line cannot be taken, or lineTaken with the word in Windows-1252
// and its score.
LineProblem readLine(char *line, char *word, int32_t *score)
{
    *score = wordScoreUserDefault;
    char *tab = strchr(line, '\t');
    if (tab == line)
        return lineNoWord;
    // Cutting the line at its first tab leaves only the word for the checks further down. Blanks
    // around the score are dropped; a second tab between other characters makes the score bad.
    if (tab) {
        *tab = '\0';
        char *text = tab + 1;
        while (*text == ' ' || *text == '\t')
            text++;
        char *end = text + strlen(text);
        while (end > text && (end[-1] == ' ' || end[-1] == '\t'))
            *--end = '\0';
        // Exactly one digit is taken: "3" gives 3, while "03", "3 4" and nothing at all are
        // refused.
        if (end - text != 1 || *text < '0' || *text > '0' + wordScoreMax)
            return lineBadScore;
        *score = *text - '0';
    }
    // Read as unsigned, so that the UTF-8 bytes from 0x80 up are not mistaken for control
    // characters.
    for (const unsigned char *c = (const unsigned char *)line; *c; c++) {
        if (*c < 0x20 || *c == 0x7F)
            return lineControl;
        if (*c == ' ')
            return lineSpace;
    }
    char converted[wordMaxLength * 4 + 1];
    size_t length = utf8ToCp1252(line, converted, sizeof converted, nullptr);
    if (length == (size_t)-1)
        return lineUnheld;
    // The limit is on the converted word: an é, two bytes in UTF-8, counts as one here.
    if (length > wordMaxLength)
        return lineTooLong;
    memcpy(word, converted, length + 1);
    return lineTaken;
}

// Finds the store's line of every user word, and lists the added ones.
int matchWithStore(WordList *list)
{
    UserWords *user = &list->userWords;
    // Forgets earlier matches, so that this can run again after each file.
    for (uint32_t i = 0; i < user->count; i++)
        user->words[i].storeLine = userWordNoLine;
    uint32_t count = list->store.count;
    // One pass over the store with a table look-up per line, instead of a search of the store per
    // user word. With no user words there may be no table, hence the test of count.
    for (uint32_t line = 0; line < count && user->count; line++) {
        const unsigned char *text;
        size_t length;
        if (!wordListWord(list, line, &text, &length) || !(user->lengths >> length & 1))
            continue;
        uint32_t slot = slotOf(user, reinterpret_cast<const char *>(text), length);
        if (user->slots[slot])
            user->words[user->slots[slot] - 1].storeLine = line;
    }
    free(user->storeScores);
    free(user->added);
    // The extra element keeps the size above zero, as malloc(0) may return null and would pass for
    // a lack of memory.
    user->storeScores = static_cast<UserLineScore *>(malloc((size_t)(user->count + 1) * sizeof *user->storeScores));
    user->added = static_cast<uint32_t *>(malloc((size_t)(user->count + 1) * sizeof *user->added));
    // Zeroed before the null test, so that after a failure the look-ups see empty lists and do not
    // touch the missing arrays.
    user->storeScoreCount = user->addedCount = 0;
    if (!user->storeScores || !user->added)
        return 1;
    // Each word goes to exactly one list: of 5 words with 2 in the store, 2 scores go to
    // storeScores and 3 indexes to added, in the order the words were first named.
    for (uint32_t i = 0; i < user->count; i++) {
        if (user->words[i].storeLine == userWordNoLine)
            user->added[user->addedCount++] = i;
        else
            user->storeScores[user->storeScoreCount++] = {user->words[i].storeLine, user->words[i].score};
    }
    // By line, for the look-ups; no two words share a line.
    std::sort(user->storeScores, user->storeScores + user->storeScoreCount,
              [](const UserLineScore &a, const UserLineScore &b) { return a.line < b.line; });
    return 0;
}

// The whole file, its size bytes and a NUL, or null.
char *readWholeFile(FILE *file, size_t *fileSize)
{
    size_t size = 0, room = 4096;
    char *text = static_cast<char *>(malloc(room));
    while (text) {
        // One byte is held back for the NUL: the first read asks for at most 4095. A short read
        // means the end or an error, which ferror tells apart below.
        size += fread(text + size, 1, room - 1 - size, file);
        if (size < room - 1)
            break;
        char *more = static_cast<char *>(realloc(text, room * 2));
        if (!more)
            free(text);
        // Null here ends the loop, and the caller gets null.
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

void userWordsRelease(WordList *list)
{
    UserWords *user = &list->userWords;
    free(user->words);
    free(user->slots);
    free(user->storeScores);
    free(user->added);
    *user = UserWords();
}

// Adds to the words already taken, so a later file can rescore an earlier one's. Returns the
// number of lines taken, a repeated word counting each time, or -1 when the file could not be read
// whole; an empty file gives 0.
int32_t userWordsLoad(WordList *list, const char *path)
{
    FILE *messages = wordListMessages(list);
    FILE *file = fopen(path, "rb");
    size_t size = 0;
    char *text = file ? readWholeFile(file, &size) : nullptr;
    if (file)
        fclose(file);
    if (!text) {
        fprintf(messages, "kroazer: %s\n", formatted(_("cannot read the words file %s"), path).c_str());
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
        // In bounds even for a last line without a newline, since readWholeFile leaves a byte past
        // the end.
        line[length] = '\0';
        if (length > 0 && line[length - 1] == '\r')
            line[--length] = '\0';
        if (length == 0 || line[0] == '#')
            continue;
        char word[wordMaxLength + 1];
        int32_t score = 0;
        // A NUL inside the line is looked for first, because readLine's string functions would
        // stop there and take the part before it as the word.
        LineProblem problem = memchr(line, '\0', length) ? lineNul : readLine(line, word, &score);
        if (problem == lineTaken && takeWord(&list->userWords, word, score) != 0)
            problem = lineNoMemory;
        if (problem != lineTaken)
            fprintf(messages, "kroazer: %s\n",
                    formatted(_("%s:%u: %s; line skipped"), path, number, problemText(problem).c_str()).c_str());
        else
            taken++;
    }
    free(text);
    // Waits for the last line, because storeScores holds copies of the scores, which a later line
    // may still change.
    if (matchWithStore(list) != 0)
        fprintf(messages, "kroazer: %s\n", formatted(_("no memory left for the words of %s"), path).c_str());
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
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME.
    if (config && config[0] == '/')
        written = snprintf(path, size, "%s/kroazer/words.txt", config);
    else if (home && *home)
        written = snprintf(path, size, "%s/.config/kroazer/words.txt", home);
#endif
    // Covers both no usable variable, where written is still -1, and a path cut short, where
    // snprintf returns the length it needed.
    if (written < 0 || (size_t)written >= size) {
        if (size > 0)
            path[0] = '\0';
        return 1;
    }
    return 0;
}

int32_t userWordScore(const WordList *list, uint32_t line)
{
    const UserWords *user = &list->userWords;
    uint32_t count = list->store.count;
    if (line >= count)
        return line - count < user->addedCount ? user->words[user->added[line - count]].score : -1;
    const UserLineScore *begin = user->storeScores, *end = begin + user->storeScoreCount;
    const UserLineScore *found = std::lower_bound(
        begin, end, line, [](const UserLineScore &named, uint32_t wanted) { return named.line < wanted; });
    return found != end && found->line == line ? found->score : -1;
}

uint32_t userWordsAdded(const WordList *list)
{
    return list->userWords.addedCount;
}

// The pointer leads into the words array, which may move when another word is taken.
const char *userWordAdded(const WordList *list, uint32_t index)
{
    const UserWords *user = &list->userWords;
    return index < user->addedCount ? user->words[user->added[index]].word : nullptr;
}

int32_t searchUserWords(const WordList *list, const char *pattern, CandidateFound found, void *context)
{
    CompiledPattern *compiled = pattern ? searchCompileAnchored(pattern) : nullptr;
    if (!compiled)
        return -1;
    int32_t reported = searchUserWordsCompiled(list, compiled, found, context);
    free(compiled);
    return reported;
}

// Banned words are passed over. The word at which found returns nonzero is still counted, and
// compiled stays the caller's.
int32_t searchUserWordsCompiled(const WordList *list, CompiledPattern *compiled, CandidateFound found,
                                void *context)
{
    const UserWords *user = &list->userWords;
    uint32_t count = list->store.count;
    int32_t reported = 0;
    for (uint32_t i = 0; i < user->addedCount; i++) {
        const UserWord *w = &user->words[user->added[i]];
        if (w->score == wordScoreBanned || !patternMatch(compiled, w->word))
            continue;
        reported++;
        if (found(w->word, (uint32_t)strlen(w->word), count + i, context))
            break;
    }
    return reported;
}

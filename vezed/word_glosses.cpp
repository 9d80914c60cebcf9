// SPDX-License-Identifier: GPL-3.0-or-later
// The French glosses of the store's words: entry 2 of the word list's
// archive, lines "LINE<TAB>GLOSS" ended by CR LF with LINE the word's line
// in the list, ascending; read the first time a gloss is asked for.
#include "word_scores.h"

#include "archive.h"
#include "formatted.h"
#include "translation.h"
#include "word_list_state.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

namespace {

// Indexes the entry in place, each line's CR becoming the end of its gloss.
// 0 when every line is well formed and the lines ascend within the store.
int glossesIndex(WordGlosses *read, unsigned char *data, uint32_t size, uint32_t lineCount)
{
    if (!data || size == 0 || data[size - 1] != '\n')
        return 1;
    uint32_t count = 0;
    for (uint32_t i = 0; i < size; i++)
        count += data[i] == '\n';
    Gloss *glosses = static_cast<Gloss *>(malloc((size_t)count * sizeof *glosses));
    read->glosses = glosses;
    if (!glosses)
        return 1;
    unsigned char *at = data;
    unsigned char *end = data + size;
    for (uint32_t k = 0; k < count; k++) {
        uint64_t line = 0;
        unsigned char *digit = at;
        while (at < end && *at >= '0' && *at <= '9' && line < lineCount)
            line = line * 10 + (uint64_t)(*at++ - '0');
        if (at == digit || at == end || *at != '\t' || line >= lineCount)
            return 1;
        if (k > 0 && line <= glosses[k - 1].line)
            return 1;
        unsigned char *text = ++at;
        while (*at >= 0x20)
            at++;
        if (at == text || at[0] != '\r' || at[1] != '\n')
            return 1;
        at[0] = '\0';
        glosses[k].line = (uint32_t)line;
        glosses[k].text = reinterpret_cast<const char *>(text);
        at += 2;
    }
    read->count = count;
    return 0;
}

// Folded form of each Windows-1252 byte, 0 when it folds to itself.
const char *foldOf(unsigned char c)
{
    static const char *const high[128] = {
        // 0x80-0x9F: only the letters and the apostrophe fold.
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "s", 0, "oe", 0, "z", 0,
        0, "'", "'", 0, 0, 0, 0, 0, 0, 0, "s", 0, "oe", 0, "z", "y",
        // 0xA0-0xBF: signs.
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        // 0xC0-0xDF
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
        "d", "n", "o", "o", "o", "o", "o", 0, "o", "u", "u", "u", "u", "y", "th", "ss",
        // 0xE0-0xFF
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
        "d", "n", "o", "o", "o", "o", "o", 0, "o", "u", "u", "u", "u", "y", "th", "y",
    };
    return c >= 0x80 ? high[c - 0x80] : 0;
}

// A byte of a word, once folded: a letter or a digit, or a byte that does
// not fold (such as ª).
int wordByte(char c)
{
    unsigned char u = (unsigned char)c;
    return (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u >= 0x80;
}

// 1 when text (folded) holds words at a place where it begins and ends a
// word: "chat" is in "chat; felin" but not in "achat" or "chaton".
int holdsWords(const char *text, const char *words, size_t length)
{
    if (length == 0)
        return 1;
    for (const char *at = strstr(text, words); at; at = strstr(at + 1, words)) {
        int starts = at == text || !wordByte(at[-1]) || !wordByte(words[0]);
        int ends = !wordByte(at[length]) || !wordByte(words[length - 1]);
        if (starts && ends)
            return 1;
    }
    return 0;
}

} // namespace

void wordGlossesRelease(WordList *list)
{
    free(list->glosses.glosses);
    archiveFree(list->glosses.data);
    list->glosses = WordGlosses();
}

int32_t wordGlossesLoad(WordList *list)
{
    WordGlosses *glosses = &list->glosses;
    if (glosses->read || glosses->missing)
        return glosses->missing ? wordListUnreadable : wordListOk;
    const WordStore *store = &list->store;
    if (store->count == 0) {
        glosses->missing = true;
        return wordListUnreadable;
    }
    uint32_t size = 0;
    archiveReadEntry(store->archivePath, wordGlossesEntry, &glosses->data, &size);
    if (glossesIndex(glosses, glosses->data, size, store->count) != 0) {
        wordGlossesRelease(list);
        glosses->missing = true;
        fprintf(wordListMessages(list), "kroazer: %s\n",
                formatted(_("warning: the French glosses of %s are missing or damaged; no word has one"),
                          store->archivePath)
                    .c_str());
        return wordListUnreadable;
    }
    glosses->read = true;
    return wordListOk;
}

const char *wordGloss(WordList *list, uint32_t line)
{
    wordGlossesLoad(list);
    const Gloss *begin = list->glosses.glosses, *end = begin + list->glosses.count;
    const Gloss *found =
        std::lower_bound(begin, end, line, [](const Gloss &gloss, uint32_t wanted) { return gloss.line < wanted; });
    return found != end && found->line == line ? found->text : nullptr;
}

size_t wordGlossFold(const char *text, char *folded, size_t size)
{
    size_t length = 0;
    for (const unsigned char *at = reinterpret_cast<const unsigned char *>(text); *at; at++) {
        char one[2] = {(char)(*at >= 'A' && *at <= 'Z' ? *at - 'A' + 'a' : *at), '\0'};
        const char *piece = foldOf(*at);
        if (!piece)
            piece = one;
        for (; *piece; piece++, length++)
            if (length + 1 < size)
                folded[length] = *piece;
    }
    if (size > 0)
        folded[length < size ? length : size - 1] = '\0';
    return length;
}

int32_t wordGlossesHolding(WordList *list, const char *text, GlossFound found, void *context)
{
    wordGlossesLoad(list);
    const Gloss *glosses = list->glosses.glosses;
    uint32_t glossCount = list->glosses.count;
    size_t textLength = wordGlossFold(text, nullptr, 0);
    char *foldedText = static_cast<char *>(malloc(textLength + 1));
    if (!foldedText)
        return 0;
    wordGlossFold(text, foldedText, textLength + 1);
    int32_t reported = 0;
    char buffer[512];
    for (uint32_t k = 0; k < glossCount; k++) {
        size_t length = wordGlossFold(glosses[k].text, buffer, sizeof buffer);
        char *folded = buffer;
        if (length >= sizeof buffer) {
            folded = static_cast<char *>(malloc(length + 1));
            if (!folded)
                continue;
            wordGlossFold(glosses[k].text, folded, length + 1);
        }
        int holds = holdsWords(folded, foldedText, textLength);
        if (folded != buffer)
            free(folded);
        if (holds) {
            reported++;
            if (found(glosses[k].line, glosses[k].text, context))
                break;
        }
    }
    free(foldedText);
    return reported;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The grid words: taken from the search index's table of the store's words
// of each slot length (or, without an index, with one search of dots per
// length), then one search per pattern of fixed letters for the slots that
// have some.
#include "fill_words.h"

#include "candidates.h"
#include "result_layout.h"
#include "word_list.h"
#include "word_scores.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// What each byte is in grid words, as tables: every byte of the list is looked at.
struct LetterTable {
    unsigned char isLetter[256];
    unsigned char folded[256];
    unsigned char vowel[256]; // of a folded byte
};

struct GridWordsFound {
    const FillLetters *letters;
    const FillWordSource *source;
    std::vector<std::pair<std::string, int>> *words; // folded, with the score of that spelling
    LetterTable table;
};

int isVowelByte(unsigned char folded)
{
    if (std::strchr("aeiouy", folded) && folded)
        return 1;
    return (folded >= 0xE0 && folded <= 0xE6) || (folded >= 0xE8 && folded <= 0xEF) ||
           (folded >= 0xF2 && folded <= 0xF6) || (folded >= 0xF8 && folded <= 0xFD) || folded == 0xFF;
}

GridWordsFound gridWordsFound(const FillLetters *letters, const FillWordSource *source,
                              std::vector<std::pair<std::string, int>> *words)
{
    GridWordsFound found;
    found.letters = letters;
    found.source = source;
    found.words = words;
    for (int byte = 0; byte < 256; byte++) {
        found.table.isLetter[byte] = (unsigned char)fillIsLetter(letters, (unsigned char)byte);
        found.table.folded[byte] = fillFoldLetter(letters, (unsigned char)byte);
        found.table.vowel[byte] = (unsigned char)isVowelByte((unsigned char)byte);
    }
    return found;
}

int scoreOfLine(const FillWordSource *source, uint32_t line)
{
    return source && source->scoreOf ? source->scoreOf(line, source->context) : fillDefaultScore;
}

// A word of the list is a grid word when every byte is a letter. Above the
// lowest floor it must also hold a vowel and not be written all in
// capitals: abbreviations (pgz, kg), acronyms and Roman numerals (LIII) do
// not go in grids even when the list has no scores. It is kept folded to
// small letters, with its score (its floor is applied once the spellings of
// a word are merged, so that a banned spelling bans the word).
int32_t keepGridWord(const char *word, uint32_t length, uint32_t line, void *context)
{
    GridWordsFound *found = (GridWordsFound *)context;
    const LetterTable *table = &found->table;
    char folded[wordMaxLength];
    if (length > wordMaxLength)
        return 0;
    int capitals = 0, vowels = 0;
    for (uint32_t k = 0; k < length; k++) {
        unsigned char byte = (unsigned char)word[k];
        if (!table->isLetter[byte])
            return 0;
        unsigned char small = table->folded[byte];
        capitals += small != byte;
        vowels += table->vowel[small];
        folded[k] = (char)small;
    }
    int strict = !found->source || found->source->minScore > 1;
    if (strict && (vowels == 0 || (length > 1 && capitals == (int)length)) &&
        !(found->source && found->source->namedByUser && found->source->namedByUser(line, found->source->context)))
        return 0;
    int score = scoreOfLine(found->source, line);
    if (score < 0)
        score = 0;
    if (score > fillMaxScore)
        score = fillMaxScore;
    found->words->push_back({std::string(folded, length), score});
    return 0;
}

int floorOf(const FillWordSource *source) { return source && source->minScore > 1 ? source->minScore : 1; }

// Stops the search at the first grid word that reaches the floor.
int32_t firstGridWord(const char *word, uint32_t length, uint32_t line, void *context)
{
    GridWordsFound *found = (GridWordsFound *)context;
    keepGridWord(word, length, line, context);
    if (!found->words->empty() && found->words->back().second < floorOf(found->source))
        found->words->pop_back();
    return found->words->empty() ? 0 : 1;
}

int searchGridWords(const std::string &pattern, const FillLetters *letters, const FillWordSource *source,
                    std::vector<std::pair<std::string, int>> *words)
{
    GridWordsFound found = gridWordsFound(letters, source, words);
    if (searchCandidates(source->list, pattern.c_str(), keepGridWord, &found) < 0)
        return 1;
    if (source->searchAdded && source->searchAdded(source->list, pattern.c_str(), keepGridWord, &found) < 0)
        return 1;
    return 0;
}

// The grid words of the lengths marked in needed, read from the index's
// tables of words by length, in list order, as a search of dots would
// report them; then the user's words. 1 when the index cannot serve.
int indexGridWords(const std::vector<char> &needed, const FillLetters *letters, const FillWordSource *source,
                   std::vector<std::pair<std::string, int>> *byLength)
{
    uint8_t wanted[wordMaxLength + 1] = {};
    for (int n = 2; n <= wordMaxLength; n++)
        wanted[n] = (uint8_t)needed[(size_t)n];
    if (wordListMakeGroups(source->list, wanted) != 0)
        return 1;
    for (int n = 2; n <= wordMaxLength; n++) {
        if (!wanted[n])
            continue;
        const LengthGroup *group = wordListGroup(source->list, n);
        if (!group)
            return 1;
        GridWordsFound found = gridWordsFound(letters, source, &byLength[n]);
        for (uint32_t k = 0; k < group->count; k++)
            keepGridWord((const char *)group->words + (size_t)k * (size_t)n, (uint32_t)n, group->lines[k], &found);
        if (source->searchAdded &&
            source->searchAdded(source->list, std::string((size_t)n, '.').c_str(), keepGridWord, &found) < 0)
            return 1;
    }
    return 0;
}

// Sorts the words, merges the spellings of each (the best score, or 0 when
// any is banned) and drops those below the floor.
// Words of up to 16 bytes sort as two numbers holding their bytes in
// order, much faster than as strings; longer ones sort as strings.
void sortWords(std::vector<std::pair<std::string, int>> *words)
{
    struct Key {
        uint64_t high, low;
        uint32_t index;
    };
    std::vector<Key> keys(words->size());
    for (size_t i = 0; i < words->size(); i++) {
        const std::string &word = (*words)[i].first;
        if (word.size() > 16) {
            std::sort(words->begin(), words->end());
            return;
        }
        uint64_t part[2] = {0, 0};
        for (size_t k = 0; k < word.size(); k++)
            part[k / 8] |= (uint64_t)(unsigned char)word[k] << (56 - 8 * (k % 8));
        keys[i] = {part[0], part[1], (uint32_t)i};
    }
    std::sort(keys.begin(), keys.end(), [&](const Key &a, const Key &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return (*words)[a.index].second < (*words)[b.index].second;
    });
    std::vector<std::pair<std::string, int>> sorted(words->size());
    for (size_t i = 0; i < keys.size(); i++)
        sorted[i] = std::move((*words)[keys[i].index]);
    words->swap(sorted);
}

void mergeSpellings(std::vector<std::pair<std::string, int>> *words, int floor)
{
    sortWords(words);
    size_t kept = 0;
    for (size_t i = 0; i < words->size();) {
        size_t j = i;
        int score = (*words)[i].second;
        for (; j < words->size() && (*words)[j].first == (*words)[i].first; j++)
            score = (*words)[j].second == 0 || score == 0 ? 0 : std::max(score, (*words)[j].second);
        if (score >= floor)
            (*words)[kept++] = {(*words)[i].first, score};
        i = j;
    }
    words->resize(kept);
}

// Codes the letters in use by byte order, keeping the 64 most frequent when
// a list has more; words with any other letter are dropped.
void chooseLetters(const std::vector<std::pair<std::string, int>> *byLength, FillWords *words)
{
    long frequency[256] = {0};
    for (int n = 0; n <= wordMaxLength; n++)
        for (const auto &word : byLength[n])
            for (unsigned char byte : word.first)
                frequency[byte]++;
    std::vector<int> used;
    for (int byte = 0; byte < 256; byte++)
        if (frequency[byte])
            used.push_back(byte);
    if (used.size() > fillMaxLetters) {
        std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return frequency[a] > frequency[b]; });
        used.resize(fillMaxLetters);
        std::sort(used.begin(), used.end());
    }
    words->letterCount = (int)used.size();
    for (int byte = 0; byte < 256; byte++)
        words->letterCode[byte] = -1;
    for (size_t code = 0; code < used.size(); code++) {
        words->letterByte[code] = (unsigned char)used[code];
        words->letterCode[used[code]] = (int)code;
    }
}

// Coded word number `index` of length n, compared with a coded word.
int compareCoded(const FillWords *words, int n, uint32_t index, const unsigned char *coded)
{
    return std::memcmp(&words->codes[n][(size_t)index * n], coded, n);
}

// The sets of words by letter at each position and by score, for one length.
void makeSets(FillWords *words, int n)
{
    uint32_t count = words->count[n];
    int words64 = (int)((count + 63) / 64);
    words->words64[n] = words64;
    std::vector<uint64_t> &sets = words->letterSets[n];
    sets.assign((size_t)n * fillMaxLetters * words64, 0);
    const unsigned char *codes = words->codes[n].data();
    for (uint32_t word = 0; word < count; word++)
        for (int p = 0; p < n; p++)
            sets[((size_t)p * fillMaxLetters + codes[(size_t)word * n + p]) * words64 + word / 64] |= 1ull << (word % 64);
    std::vector<uint64_t> &byScore = words->scoreSets[n];
    byScore.assign((size_t)(fillMaxScore + 1) * words64, 0);
    for (uint32_t word = 0; word < count; word++)
        byScore[(size_t)words->scores[n][word] * words64 + word / 64] |= 1ull << (word % 64);
}

int libraryScore(uint32_t line, void *list) { return wordScore(static_cast<WordList *>(list), line); }

int namedInUserWords(uint32_t line, void *list) { return userWordScore(static_cast<WordList *>(list), line) >= 0; }

} // namespace

FillWordSource fillStoreSource(WordList *list, int minScore)
{
    FillWordSource source = {list, minScore, libraryScore, searchUserWords, list, namedInUserWords};
    return source;
}

int fillLoadWords(const FillGrid *grid, const FillLetters *letters, const FillWordSource *source, FillWords *words)
{
    std::vector<std::pair<std::string, int>> byLength[wordMaxLength + 1];
    for (int n = 0; n <= wordMaxLength; n++) {
        words->codes[n].clear();
        words->scores[n].clear();
        words->letterSets[n].clear();
        words->scoreSets[n].clear();
        words->count[n] = 0;
        words->words64[n] = 0;
        words->topScore[n] = 0;
    }
    std::vector<char> needed(wordMaxLength + 1, 0);
    for (const FillSlot &slot : grid->slots)
        if (slot.length <= wordMaxLength)
            needed[slot.length] = 1;
    if (indexGridWords(needed, letters, source, byLength)) {
        for (int n = 2; n <= wordMaxLength; n++) {
            byLength[n].clear();
            if (needed[n] && searchGridWords(std::string(n, '.'), letters, source, &byLength[n]))
                return 1;
        }
    }
    for (int n = 2; n <= wordMaxLength; n++)
        if (needed[n])
            mergeSpellings(&byLength[n], floorOf(source));
    chooseLetters(byLength, words);
    for (int n = 2; n <= wordMaxLength; n++) {
        for (const auto &word : byLength[n]) {
            size_t start = words->codes[n].size();
            for (unsigned char byte : word.first)
                words->codes[n].push_back((unsigned char)words->letterCode[byte]);
            if (std::find(words->codes[n].begin() + (long)start, words->codes[n].end(), (unsigned char)255) !=
                words->codes[n].end()) {
                words->codes[n].resize(start); // a letter left out of the 64
                continue;
            }
            words->scores[n].push_back((unsigned char)word.second);
            words->topScore[n] = std::max(words->topScore[n], word.second);
            words->count[n]++;
        }
        if (needed[n])
            makeSets(words, n);
    }
    return 0;
}

std::string fillSlotPattern(const FillGrid *grid, int slot, const FillLetters *letters)
{
    const FillSlot *s = &grid->slots[slot];
    std::string pattern;
    for (int k = 0; k < s->length; k++) {
        unsigned char cell = grid->cells[fillSlotCell(grid, s, k)];
        unsigned char upper = fillUpperCase(cell);
        if (cell == fillOpen)
            pattern += '.';
        else if (letters && letters->chByte && cell == letters->chByte)
            pattern += std::string("[") + std::string((const char *)letters->chVariants, 3) + "]";
        else if (letters && letters->cPrimeHByte && cell == letters->cPrimeHByte)
            pattern += std::string("[") + std::string((const char *)letters->cPrimeHVariants, 3) + "]";
        else if (upper != cell)
            pattern += std::string("[") + (char)cell + (char)upper + "]";
        else
            pattern += (char)cell;
    }
    return pattern;
}

int fillSlotHasWord(const FillGrid *grid, int slot, const FillLetters *letters, const FillWordSource *source)
{
    if (grid->slots[slot].length > wordMaxLength)
        return 0;
    std::string pattern = fillSlotPattern(grid, slot, letters);
    if (pattern.size() > searchMaxPatternLength)
        return 1;
    std::vector<std::pair<std::string, int>> words;
    GridWordsFound found = gridWordsFound(letters, source, &words);
    searchCandidates(source->list, pattern.c_str(), firstGridWord, &found);
    if (words.empty() && source->searchAdded)
        source->searchAdded(source->list, pattern.c_str(), firstGridWord, &found);
    return words.empty() ? 0 : 1;
}

int fillSlotCandidates(const FillGrid *grid, int slot, const FillLetters *letters, const FillWordSource *source,
                       const FillWords *words, std::vector<int32_t> *candidates)
{
    const FillSlot *s = &grid->slots[slot];
    int n = s->length;
    candidates->clear();
    if (n > wordMaxLength)
        return 0;
    std::string pattern = fillSlotPattern(grid, slot, letters);
    if (pattern.find_first_not_of('.') == std::string::npos || pattern.size() > searchMaxPatternLength) {
        // Every word of the length; fixed letters beyond what a pattern can
        // hold are matched against the cells afterwards.
        for (uint32_t index = 0; index < words->count[n]; index++)
            candidates->push_back((int32_t)index);
        return 0;
    }
    std::vector<std::pair<std::string, int>> found;
    if (searchGridWords(pattern, letters, source, &found))
        return 1;
    std::vector<unsigned char> coded(n);
    for (const auto &spelling : found) {
        const std::string &word = spelling.first;
        int known = 1;
        for (int k = 0; k < n && known; k++) {
            int code = words->letterCode[(unsigned char)word[k]];
            known = code >= 0;
            coded[k] = (unsigned char)code;
        }
        if (!known)
            continue;
        uint32_t low = 0, high = words->count[n];
        while (low < high) {
            uint32_t middle = low + (high - low) / 2;
            if (compareCoded(words, n, middle, coded.data()) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        if (low < words->count[n] && compareCoded(words, n, low, coded.data()) == 0)
            candidates->push_back((int32_t)low);
    }
    std::sort(candidates->begin(), candidates->end());
    candidates->erase(std::unique(candidates->begin(), candidates->end()), candidates->end());
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The grid words: taken from the store with the library's own search, one
// search of dots per slot length, then one search per pattern of fixed
// letters for the slots that have some.
#include "fill_words.h"

#include "candidates.h"
#include "search.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

struct GridWordsFound {
    const FillLetters *letters;
    std::vector<std::string> *words;
};

int isVowel(unsigned char folded)
{
    if (std::strchr("aeiouy", folded) && folded)
        return 1;
    return (folded >= 0xE0 && folded <= 0xE6) || (folded >= 0xE8 && folded <= 0xEF) ||
           (folded >= 0xF2 && folded <= 0xF6) || (folded >= 0xF8 && folded <= 0xFD) || folded == 0xFF;
}

// A word of the list is a grid word when every byte is a letter, it holds a
// vowel and it is not written all in capitals: abbreviations (pgz, kg),
// acronyms and Roman numerals (LIII) do not go in grids. It is kept folded
// to small letters.
int32_t keepGridWord(const char *word, uint32_t length, uint32_t, void *context)
{
    GridWordsFound *found = (GridWordsFound *)context;
    std::string folded(word, length);
    int capitals = 0, vowels = 0;
    for (char &byte : folded) {
        if (!fillIsLetter(found->letters, (unsigned char)byte))
            return 0;
        unsigned char small = fillFoldLetter(found->letters, (unsigned char)byte);
        capitals += small != (unsigned char)byte;
        vowels += isVowel(small);
        byte = (char)small;
    }
    if (vowels == 0 || (length > 1 && capitals == (int)length))
        return 0;
    found->words->push_back(folded);
    return 0;
}

// Stops the search at the first grid word.
int32_t firstGridWord(const char *word, uint32_t length, uint32_t line, void *context)
{
    GridWordsFound *found = (GridWordsFound *)context;
    keepGridWord(word, length, line, context);
    return found->words->empty() ? 0 : 1;
}

int searchGridWords(const std::string &pattern, const FillLetters *letters, std::vector<std::string> *words)
{
    GridWordsFound found = {letters, words};
    return searchCandidates(pattern.c_str(), keepGridWord, &found) < 0 ? 1 : 0;
}

// Codes the letters in use by byte order, keeping the 64 most frequent when
// a list has more; words with any other letter are dropped.
void chooseLetters(const std::vector<std::string> *byLength, FillWords *words)
{
    long frequency[256] = {0};
    for (int n = 0; n <= fillMaxWordLength; n++)
        for (const std::string &word : byLength[n])
            for (unsigned char byte : word)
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

} // namespace

int fillLoadWords(const FillGrid *grid, const FillLetters *letters, FillWords *words)
{
    std::vector<std::string> byLength[fillMaxWordLength + 1];
    for (int n = 0; n <= fillMaxWordLength; n++) {
        words->codes[n].clear();
        words->count[n] = 0;
    }
    std::vector<char> needed(fillMaxWordLength + 1, 0);
    for (const FillSlot &slot : grid->slots)
        if (slot.length <= fillMaxWordLength)
            needed[slot.length] = 1;
    for (int n = 2; n <= fillMaxWordLength; n++) {
        if (!needed[n])
            continue;
        if (searchGridWords(std::string(n, '.'), letters, &byLength[n]))
            return 1;
        std::sort(byLength[n].begin(), byLength[n].end());
        byLength[n].erase(std::unique(byLength[n].begin(), byLength[n].end()), byLength[n].end());
    }
    chooseLetters(byLength, words);
    for (int n = 2; n <= fillMaxWordLength; n++) {
        for (const std::string &word : byLength[n]) {
            size_t start = words->codes[n].size();
            for (unsigned char byte : word)
                words->codes[n].push_back((unsigned char)words->letterCode[byte]);
            if (std::find(words->codes[n].begin() + (long)start, words->codes[n].end(), (unsigned char)255) !=
                words->codes[n].end()) {
                words->codes[n].resize(start); // a letter left out of the 64
                continue;
            }
            words->count[n]++;
        }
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

int fillSlotHasWord(const FillGrid *grid, int slot, const FillLetters *letters)
{
    if (grid->slots[slot].length > fillMaxWordLength)
        return 0;
    std::string pattern = fillSlotPattern(grid, slot, letters);
    if (pattern.size() > searchMaxPatternLength)
        return 1;
    std::vector<std::string> words;
    GridWordsFound found = {letters, &words};
    searchCandidates(pattern.c_str(), firstGridWord, &found);
    return words.empty() ? 0 : 1;
}

int fillSlotCandidates(const FillGrid *grid, int slot, const FillLetters *letters, const FillWords *words,
                       std::vector<int32_t> *candidates)
{
    const FillSlot *s = &grid->slots[slot];
    int n = s->length;
    candidates->clear();
    if (n > fillMaxWordLength)
        return 0;
    std::string pattern = fillSlotPattern(grid, slot, letters);
    if (pattern.find_first_not_of('.') == std::string::npos || pattern.size() > searchMaxPatternLength) {
        // Every word of the length; fixed letters beyond what a pattern can
        // hold are matched against the cells afterwards.
        for (uint32_t index = 0; index < words->count[n]; index++)
            candidates->push_back((int32_t)index);
        return 0;
    }
    std::vector<std::string> found;
    if (searchGridWords(pattern, letters, &found))
        return 1;
    std::vector<unsigned char> coded(n);
    for (const std::string &word : found) {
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

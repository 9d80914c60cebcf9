// SPDX-License-Identifier: GPL-3.0-or-later
// The filler against a brute-force search written here: on many small grids
// and word lists made from a fixed seed, the filler finds a fill exactly when
// the brute force finds one, with one job or two, and every fill it prints
// (the first, or the best after its rounds of better words) passes the
// checker with the grid words alone.
#include "fill_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// splitmix64: the same cases on every machine and library.
struct Random {
    uint64_t state;

    uint64_t next()
    {
        uint64_t x = state += 0x9E3779B97F4A7C15ull;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    }
    int below(int n) { return (int)(next() % (uint64_t)n); }
    bool oneIn(int n) { return below(n) == 0; }
};

bool isVowel(char c) { return std::string("aeiou").find(c) != std::string::npos; }

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The words of a list that may go in a grid, as the filler's rule has them
// under the default floor of a list without scores: every character a
// letter, at least one vowel, not written all in capitals; in small letters,
// each once however many spellings it has.
std::vector<std::string> gridWordsOf(const std::vector<std::string> &list)
{
    std::set<std::string> kept;
    for (const std::string &word : list) {
        bool letters = true, vowel = false, allCapitals = word.size() > 1;
        for (char c : word) {
            letters = letters && isLetter(c);
            vowel = vowel || isVowel(checkerLower(std::string(1, c))[0]);
            allCapitals = allCapitals && c >= 'A' && c <= 'Z';
        }
        if (letters && vowel && !allCapitals)
            kept.insert(checkerLower(word));
    }
    return std::vector<std::string>(kept.begin(), kept.end());
}

// The cells of each slot of a grid (rows of '.', '#' and letters), by index
// row by row: the runs of two or more cells that are not blocks, across,
// then down.
std::vector<std::vector<int>> slotsOf(const std::vector<std::string> &grid)
{
    int rows = (int)grid.size(), columns = (int)grid[0].size();
    auto open = [&](int r, int c) { return r < rows && c < columns && grid[r][c] != '#'; };
    std::vector<std::vector<int>> slots;
    for (int down = 0; down < 2; down++) {
        for (int r = 0; r < rows; r++) {
            for (int c = 0; c < columns; c++) {
                bool starts = open(r, c) && (down ? r == 0 || !open(r - 1, c) : c == 0 || !open(r, c - 1));
                std::vector<int> slot;
                for (int k = 0; starts && open(down ? r + k : r, down ? c : c + k); k++)
                    slot.push_back((down ? r + k : r) * columns + (down ? c : c + k));
                if (slot.size() >= 2)
                    slots.push_back(slot);
            }
        }
    }
    return slots;
}

// A grid of 3x3 to 5x5 cells, up to a third of them blocks, now and then
// with a letter or two fixed (in either case), with at least one slot.
std::vector<std::string> makeGrid(Random *random, const std::string &alphabet, int side)
{
    for (;;) {
        int rows = side ? side : 3 + random->below(3), columns = side ? side : 3 + random->below(3);
        int blocks = side ? random->below(2) : random->below(4); // in tenths
        std::vector<std::string> grid((size_t)rows, std::string((size_t)columns, '.'));
        for (std::string &row : grid)
            for (char &cell : row)
                if (random->below(10) < blocks)
                    cell = '#';
        for (int fixed = random->oneIn(3) ? 1 + random->below(2) : 0; fixed > 0; fixed--) {
            char &cell = grid[(size_t)random->below(rows)][(size_t)random->below(columns)];
            if (cell == '.')
                cell = (char)(alphabet[(size_t)random->below((int)alphabet.size())] - (random->oneIn(2) ? 32 : 0));
        }
        if (!slotsOf(grid).empty())
            return grid;
    }
}

// A word as the list writes it: mostly in small letters, now and then with
// a capital, all in capitals, or with a hyphen or an apostrophe, which the
// grid word rule keeps or leaves out.
std::string spelled(Random *random, std::string word)
{
    if (random->oneIn(12))
        word[0] = (char)(word[0] - 32);
    else if (random->oneIn(30))
        std::transform(word.begin(), word.end(), word.begin(), [](char c) { return (char)(c - 32); });
    else if (random->oneIn(30))
        word.insert((size_t)(1 + random->below((int)word.size() - 1)), 1, random->oneIn(2) ? '-' : '\'');
    return word;
}

// One word list and the grids filled with it.
struct Case {
    std::vector<std::string> list;
    std::vector<std::vector<std::string>> grids;
};

// A list over three to six of the letters a e i o n r t k: random words,
// and for a fifth of the grids the words of a fill made up for it (random
// letters in its open cells), one of them left out for half of those, which
// makes grids that nearly fill or fill in few ways: where a search that
// jumps back too far or leaves out a word misses the fill. Two lists in
// three are for grids of 3x3 to 5x5 cells and have words of two to five
// letters; the others are for squares of four or five cells a side with few
// blocks, and have words of that length, about as many as give an open
// square one fill to expect: the hardest grids to decide, where the filler
// goes back most and starts again.
Case makeCase(Random *random, int gridCount)
{
    const std::string letters = "aeiontrk";
    std::string alphabet;
    while (alphabet.size() < 3 || std::none_of(alphabet.begin(), alphabet.end(), isVowel)) {
        alphabet.clear();
        int size = 3 + random->below(4);
        for (char c : letters)
            if (random->below(8) < size)
                alphabet += c;
    }
    Case made;
    int side = random->oneIn(3) ? (random->oneIn(3) ? 4 : 5) : 0;
    // n words of s letters over a letters: n^(2s) / a^(s*s) fills to expect.
    int count = side ? (int)(std::pow((double)alphabet.size(), side / 2.0) * (0.7 + random->below(7) / 10.0))
                     : 10 + random->below(31);
    std::vector<std::string> words;
    for (int i = count; i > 0; i--) {
        std::string word;
        for (int k = side ? side : 2 + random->below(4); k > 0; k--)
            word += alphabet[(size_t)random->below((int)alphabet.size())];
        words.push_back(word);
    }
    for (int g = 0; g < gridCount; g++) {
        made.grids.push_back(makeGrid(random, alphabet, side));
        if (!random->oneIn(5))
            continue;
        std::string cells;
        for (const std::string &row : made.grids.back())
            for (char c : row)
                cells += c == '.' ? alphabet[(size_t)random->below((int)alphabet.size())] : checkerLower(std::string(1, c))[0];
        std::vector<std::vector<int>> slots = slotsOf(made.grids.back());
        int leftOut = random->oneIn(2) ? random->below((int)slots.size()) : -1;
        for (size_t s = 0; s < slots.size(); s++) {
            std::string word;
            for (int cell : slots[s])
                word += cells[(size_t)cell];
            if ((int)s != leftOut)
                words.push_back(word);
        }
    }
    for (size_t i = words.size(); i > 1; i--)
        std::swap(words[i - 1], words[(size_t)random->below((int)i)]);
    for (const std::string &word : words)
        made.list.push_back(spelled(random, word));
    return made;
}

// The brute force: it tries, slot after slot, every grid word of the slot's
// length that fits the letters so far and is not used yet, and goes back on
// a dead end, until every slot has a word or every choice has failed. The
// next slot is the open one with the fewest such words. The words that fit
// are found as sets of the words of a length, one set per position and
// letter, for speed.
class BruteForce {
public:
    typedef std::bitset<512> WordSet;

    BruteForce(const std::vector<std::string> &grid, const std::vector<std::string> &words) : slots(slotsOf(grid))
    {
        for (const std::string &row : grid)
            for (char c : row)
                cells += c == '#' || c == '.' ? c : checkerLower(std::string(1, c))[0];
        size_t longest = 0;
        for (const std::vector<int> &slot : slots)
            longest = std::max(longest, slot.size());
        ofLength.resize(longest + 1);
        withLetter.resize(longest + 1);
        all.resize(longest + 1);
        used.resize(longest + 1);
        for (size_t n = 0; n <= longest; n++)
            withLetter[n].assign(n * 26, WordSet());
        for (const std::string &word : words) {
            size_t n = word.size();
            if (n > longest)
                continue;
            size_t number = ofLength[n].size();
            ofLength[n].push_back(word);
            all[n].set(number);
            for (size_t k = 0; k < n; k++)
                withLetter[n][k * 26 + (size_t)(word[k] - 'a')].set(number);
        }
        filled.assign(slots.size(), 0);
    }

    // False when some length has more words than a set holds.
    bool fitsInSets() const
    {
        for (const std::vector<std::string> &words : ofLength)
            if (words.size() > WordSet().size())
                return false;
        return true;
    }

    // Whether a fill exists; false as well once the search has taken more
    // than `limit` steps (see tooLong).
    bool fillExists(long limit)
    {
        stepLimit = limit;
        return search();
    }

    // The search gave up: the case is too big for a test.
    bool tooLong() const { return steps > stepLimit; }

    // A slot whose cells are all fixed to letters that are no grid word:
    // the filler refuses such a grid as malformed.
    bool fixedToNoWord() const
    {
        for (const std::vector<int> &slot : slots) {
            std::string fixed;
            for (int cell : slot)
                fixed += cells[(size_t)cell];
            const std::vector<std::string> &words = ofLength[slot.size()];
            if (fixed.find('.') == std::string::npos && std::find(words.begin(), words.end(), fixed) == words.end())
                return true;
        }
        return false;
    }

private:
    // The words not used yet that fit the slot's letters so far.
    WordSet fitting(const std::vector<int> &slot) const
    {
        size_t n = slot.size();
        WordSet set = all[n] & ~used[n];
        for (size_t k = 0; k < n; k++)
            if (cells[(size_t)slot[k]] != '.')
                set &= withLetter[n][k * 26 + (size_t)(cells[(size_t)slot[k]] - 'a')];
        return set;
    }

    bool search()
    {
        if (++steps > stepLimit)
            return false;
        int next = -1;
        size_t fewest = 0;
        WordSet choices;
        for (size_t s = 0; s < slots.size() && (next < 0 || fewest > 0); s++) {
            if (filled[s])
                continue;
            WordSet set = fitting(slots[s]);
            size_t count = set.count();
            if (next < 0 || count < fewest) {
                next = (int)s;
                fewest = count;
                choices = set;
            }
        }
        if (next < 0)
            return true;
        const std::vector<int> &slot = slots[(size_t)next];
        size_t n = slot.size();
        for (size_t number = 0; number < ofLength[n].size(); number++) {
            if (!choices.test(number))
                continue;
            const std::string &word = ofLength[n][number];
            std::string before;
            for (size_t k = 0; k < n; k++) {
                before += cells[(size_t)slot[k]];
                cells[(size_t)slot[k]] = word[k];
            }
            used[n].set(number);
            filled[(size_t)next] = 1;
            bool found = search();
            filled[(size_t)next] = 0;
            used[n].reset(number);
            for (size_t k = 0; k < n; k++)
                cells[(size_t)slot[k]] = before[k];
            if (found || tooLong())
                return found;
        }
        return false;
    }

    std::vector<std::vector<int>> slots;
    std::string cells;
    std::vector<std::vector<std::string>> ofLength; // the grid words of each length
    std::vector<std::vector<WordSet>> withLetter;   // [length][position * 26 + letter]: the words with it there
    std::vector<WordSet> all;                       // [length]: every word of it
    std::vector<WordSet> used;                      // [length]: the words in the grid
    std::vector<char> filled;
    long steps = 0, stepLimit = 0;
};

std::string gridText(const std::vector<std::string> &grid)
{
    std::string text;
    for (const std::string &row : grid)
        text += row + "\n";
    return text;
}

// The case as a test would write it, to replay it.
std::string replay(const std::vector<std::string> &list, const std::string &grid, uint64_t seed)
{
    std::string text = "useWords({";
    for (size_t i = 0; i < list.size(); i++)
        text += (i ? ", \"" : "\"") + list[i] + "\"";
    text += "});\nseed " + std::to_string(seed) + ", grid:\n" + grid;
    return text;
}

class FillReferenceTest : public FillTest {};

// 45 lists, 25 grids each: 1125 cases in a few seconds (each list is an
// archive packed with 7zz, so every list serves many grids). The few cases
// that the brute force cannot decide in 20000 steps are left out.
TEST_F(FillReferenceTest, FillsExactlyTheGridsThatHaveAFill)
{
    enum { lists = 45, gridsPerList = 25 };
    Random random = {20261216};
    int withFill = 0, without = 0, tooLong = 0;
    for (int l = 0; l < lists; l++) {
        Case made = makeCase(&random, gridsPerList);
        const std::vector<std::string> &list = made.list;
        std::vector<std::string> words = gridWordsOf(list);
        std::set<std::string> wordSet(words.begin(), words.end());
        useWords(list);
        for (int g = 0; g < gridsPerList; g++) {
            const std::vector<std::string> &grid = made.grids[(size_t)g];
            std::string text = gridText(grid);
            uint64_t seed = (uint64_t)(l * gridsPerList + g + 1);
            SCOPED_TRACE(replay(list, text, seed));
            BruteForce bruteForce(grid, words);
            ASSERT_TRUE(bruteForce.fitsInSets());
            bool exists = bruteForce.fillExists(20000);
            if (bruteForce.tooLong()) {
                tooLong++;
                continue;
            }
            (exists ? withFill : without)++;
            int expected = exists ? fillFilled : bruteForce.fixedToNoWord() ? fillRefused : fillNotFilled;

            // The first fill, with one job and, for every other case, two.
            for (int jobs = 1; jobs <= (g % 2 ? 2 : 1); jobs++) {
                FillOptions given = options(seed);
                given.search.first = 1;
                given.search.jobs = jobs;
                FillRun run = fillWith(text, given);
                EXPECT_EQ(run.status, expected) << "jobs " << jobs << "\n" << run.err;
                if (run.status == fillFilled) {
                    EXPECT_EQ(checkFill(text, run.out, wordSet), "") << "jobs " << jobs << "\n" << run.out;
                } else {
                    EXPECT_EQ(run.out, "") << "jobs " << jobs;
                }
                // Told that there is none, or why the grid is refused; never out of time.
                if (run.status == fillNotFilled) {
                    EXPECT_EQ(run.err.rfind("kroazer: no fill", 0), 0u) << "jobs " << jobs << "\n" << run.err;
                }
            }
            // The best fill after the rounds of better words.
            if (exists) {
                FillOptions given = options(seed);
                given.search.jobs = 1 + g % 2;
                FillRun run = fillWith(text, given);
                EXPECT_EQ(run.status, fillFilled) << run.err;
                EXPECT_EQ(checkFill(text, run.out, wordSet), "") << run.out;
            }
        }
    }
    // The generator makes both kinds of case in good number, or the
    // comparison above shows little.
    EXPECT_GE(withFill, lists * gridsPerList / 10);
    EXPECT_GE(without, lists * gridsPerList / 10);
    EXPECT_LE(tooLong, lists * gridsPerList / 10);
    printf("%d grids with a fill, %d without, %d left out\n", withFill, without, tooLong);
}

} // namespace

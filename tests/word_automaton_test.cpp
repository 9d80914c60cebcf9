// SPDX-License-Identifier: GPL-3.0-or-later
// The lazily built word automaton when a pattern needs more states than its
// table holds: the table is emptied and built again as the words go, and
// every word is still judged right.
#include "search_words.h"
#include "word_store_fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// "The 14th letter from the end is a": its automaton needs a state for each
// of the 2^14 last-14-letter windows, more than the table's 8192.
const int fromEnd = 14;

std::string farPattern(void)
{
    std::string pattern = "[ab]*a";
    for (int k = 1; k < fromEnd; k++)
        pattern += "[ab]";
    return pattern;
}

TEST(WordAutomaton, APatternThatOutgrowsTheTableFindsEveryWord)
{
    std::mt19937 random(7);
    std::set<std::string> words;
    while (words.size() < 6000) {
        std::string word(fromEnd - 2 + random() % 30, 'a');
        for (char &c : word)
            c = random() % 2 ? 'a' : 'b';
        words.insert(word);
    }
    std::string expected;
    for (const std::string &word : words)
        if (word.size() >= (size_t)fromEnd && word[word.size() - fromEnd] == 'a')
            expected += word + "\n";
    MemoryWordStore store;
    store.loadWords(std::vector<std::string>(words.begin(), words.end()));
    SearchRequest request;
    request.keepWords = true;
    SearchAnswer answer = searchWords(store.list(), farPattern().c_str(), request);
    store.unload();
    EXPECT_EQ(answer.problem.code, searchProblemNone);
    EXPECT_EQ(answer.words, expected);
}

} // namespace

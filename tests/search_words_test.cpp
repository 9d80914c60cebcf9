// SPDX-License-Identifier: GPL-3.0-or-later
// The search as data: the one compiler of search patterns with its options
// and its problems as codes, and searchWords' words, count and too-many.
#include "default_list.h"
#include "breton_letters.h"
#include "fast_search.h"
#include "search_words.h"
#include "word_store.h"
#include "word_store_fixture.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

namespace {

// Checks the search without any box: how a pattern is rewritten to ignore case, how it is compiled
// with problems given as codes, and what a search returns as words, count and code. The fixture
// loads six words that the searches reach through the default list. Compiled patterns and
// scratches belong to the caller, who releases them. The last test runs one search inside the
// callback of another.
struct CaselessCase {
    const char *pattern;
    const char *caseless;
};

// The engine's own syntax: a letter becomes the set of its cases, a set
// takes in the other cases, and what has no case stays as written.
const CaselessCase caselessCases[] = {
    {"k", "[Kk]"},
    {"ka.", "[Kk][Aa]."},
    {"[a-c]", "[A-Ca-c]"},
    {"[^k]", "[^Kk]"},
    {"\xF1", "[\xD1\xF1]"},
    {"1\\.", "1\\."},
    {"(a|b)*", "([Aa]|[Bb])*"},
    {"[]x]", "[]Xx]"},
    {"[b-a]", "[b-a]"}, // not well formed: left for the compiler
};

// The rewriting works on the text of the pattern. An escaped character is copied with its
// backslash, and a ] standing first in a set is a member of it, not its end. The reversed range
// comes back unchanged, so that compiling it still reports the bad range.
TEST(SearchPattern, CaselessForm)
{
    for (const CaselessCase &c : caselessCases)
        EXPECT_EQ(searchCaselessPattern(c.pattern, false), c.caseless) << c.pattern;
}

struct ProblemCase {
    std::string pattern;
    unsigned options;
    int32_t code;
    int32_t patternError;
};

// The limit of 125 applies to the pattern as typed, not to its caseless form: 125 times k grows to
// 500 bytes of "[Kk]" and is still accepted, while 126 is refused with or without the option.
TEST(SearchPattern, ProblemsAsCodes)
{
    const ProblemCase cases[] = {
        {"(ab", 0, searchProblemMalformed, patternErrorUnmatchedParen},
        {"a**", searchIgnoreCase, searchProblemMalformed, patternErrorNestedRepeat},
        {"[b-a]", searchIgnoreCase, searchProblemMalformed, patternErrorBadRange},
        {std::string(126, '.'), 0, searchProblemTooLong, patternErrorNone},
        {std::string(126, 'k'), searchIgnoreCase, searchProblemTooLong, patternErrorNone},
        {std::string(125, '.'), 0, searchProblemNone, patternErrorNone},
        {std::string(125, 'k'), searchIgnoreCase, searchProblemNone, patternErrorNone},
        {"", 0, searchProblemNone, patternErrorNone},
    };
    for (const ProblemCase &c : cases) {
        testing::internal::CaptureStderr();
        // Starts at -1, not 0, so that a zero found afterwards was written by the call, on success
        // as well as on failure.
        SearchProblem problem = {-1, -1, -1};
        CompiledPattern *compiled = searchCompilePattern(c.pattern.c_str(), c.options, &problem);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.pattern;
        // A compiled pattern comes back exactly when the code says there is no problem. The caller
        // owns it and releases it with free, which does nothing for the null of a refused one.
        EXPECT_EQ(compiled != nullptr, c.code == searchProblemNone) << c.pattern;
        free(compiled);
        EXPECT_EQ(problem.code, c.code) << c.pattern;
        EXPECT_EQ(problem.patternError, c.patternError) << c.pattern;
    }
}

class SearchWords : public testing::Test {
protected:
    void SetUp() override { store.loadWords({"kanv", "KANV", "ka\xF1v", "kaoz", "ebrel", "bara"}); }
    void TearDown() override { store.unload(); }
    MemoryWordStore store;
};

TEST_F(SearchWords, WordsCountAndTooMany)
{
    // A limit of 0 means no limit. With three matches, a limit of 3 is still met, but a limit of 2
    // gives the count 3, one past the limit, the first two words and the too-many code. Without
    // keep the matches are counted and no text is built. Each word ends in a newline, the last one
    // too.
    struct Case {
        const char *pattern;
        unsigned options;
        int32_t limit;
        bool keep;
        int32_t count;
        const char *words;
        int32_t code;
    } cases[] = {
        {"ka..", 0, 0, true, 3, "kanv\nka\xF1v\nkaoz\n", searchProblemNone},
        {"ka..", searchIgnoreCase, 0, true, 4, "kanv\nKANV\nka\xF1v\nkaoz\n", searchProblemNone},
        {"ka..", 0, 3, true, 3, "kanv\nka\xF1v\nkaoz\n", searchProblemNone},
        {"ka..", 0, 2, true, 3, "kanv\nka\xF1v\n", searchProblemTooMany},
        {"ka..", 0, 0, false, 3, "", searchProblemNone},
        {"zz", 0, 0, true, 0, "", searchProblemNone},
        {"(ka", 0, 0, true, 0, "", searchProblemMalformed},
    };
    for (const Case &c : cases) {
        SearchRequest request;
        request.options = c.options;
        request.limit = c.limit;
        request.keepWords = c.keep;
        SearchAnswer answer = searchWords(defaultList(), c.pattern, request);
        EXPECT_EQ(answer.count, c.count) << c.pattern << " " << c.limit;
        EXPECT_EQ(answer.words, c.words) << c.pattern << " " << c.limit;
        EXPECT_EQ(answer.problem.code, c.code) << c.pattern << " " << c.limit;
    }
}

TEST_F(SearchWords, UnreadList)
{
    // The six words stay loaded and three of them fit the pattern, so the count of 0 shows that
    // the flag alone turns the search away.
    defaultList()->unread = true;
    SearchAnswer answer = searchWords(defaultList(), "ka..", SearchRequest());
    defaultList()->unread = false;
    EXPECT_EQ(answer.problem.code, searchProblemUnreadList);
    EXPECT_EQ(answer.count, 0);
}

// With joined letters, ch and c'h in the pattern are the list's bytes, and
// a pattern that holds one of those bytes already is refused.
TEST_F(SearchWords, JoinedLetters)
{
    store.loadWords({"c'hoari", "choari", "Choari", "koari"});
    ASSERT_EQ(bretonLettersStart(wordListLineRewriter, defaultList()), 0);
    SearchRequest request;
    request.options = searchJoinedLetters;
    // The single dot fits ch and c'h because each is one byte in the list once the letters are
    // joined, so all four words match.
    SearchAnswer joined = searchWords(defaultList(), ".oari", request);
    request.options = searchJoinedLetters | searchIgnoreCase;
    // CH without regard to case fits "choari" and "Choari" but not "c'hoari", whose c'h is a
    // letter of its own; hence 2.
    SearchAnswer caseless = searchWords(defaultList(), "CHoari", request);
    std::string letterByte(1, static_cast<char>(bretonLetterByte(bretonCh, 0)));
    SearchAnswer refused = searchWords(defaultList(), letterByte.c_str(), request);
    // Stopped before the checks, with no ASSERT in between that could leave the test while the
    // letters are still joined.
    bretonLettersStop();
    EXPECT_EQ(joined.count, 4);
    EXPECT_EQ(caseless.count, 2);
    EXPECT_EQ(refused.problem.code, searchProblemLetterByte);
}

} // namespace

namespace {

// What the outer callback needs for its inner search, and what it records. The two pointers are
// borrowed; the test that made them releases them.
struct Nested {
    SearchScratch *inner;
    CompiledPattern *innerPattern;
    std::vector<std::string> outerWords;
    std::vector<int32_t> innerCounts;
};

int32_t countInner(const char *, uint32_t, uint32_t, void *context)
{
    ++*static_cast<int32_t *>(context);
    return 0;
}

// Runs a complete inner search over the same list for each outer match, on a scratch of its own,
// then returns 0 so that the outer search goes on.
int32_t searchInside(const char *word, uint32_t length, uint32_t, void *context)
{
    Nested *n = static_cast<Nested *>(context);
    n->outerWords.emplace_back(word, length);
    int32_t count = 0;
    searchCompiledWith(defaultList(), n->inner, n->innerPattern, countInner, &count);
    n->innerCounts.push_back(count);
    return 0;
}

// A search started from inside another's callback, each on its scratch,
// leaves the outer one's answer as it is.
TEST_F(SearchWords, ScratchesNested)
{
    SearchScratch *outer = searchScratchCreate(), *inner = searchScratchCreate();
    ASSERT_TRUE(outer && inner);
    CompiledPattern *outerPattern = searchCompilePattern("ka..", 0, nullptr);
    CompiledPattern *innerPattern = searchCompilePattern("(e|b).*", 0, nullptr);
    ASSERT_TRUE(outerPattern && innerPattern);
    Nested nested = {inner, innerPattern, {}, {}};
    // The outer pattern fits three words, as KANV differs in case. For each of them the inner one
    // finds "ebrel" and "bara", hence 2, 2, 2. If the searches disturbed each other, the outer
    // words or a later inner count would differ.
    EXPECT_EQ(searchCompiledWith(defaultList(), outer, outerPattern, searchInside, &nested), 3);
    EXPECT_EQ(nested.outerWords, (std::vector<std::string>{"kanv", "ka\xF1v", "kaoz"}));
    EXPECT_EQ(nested.innerCounts, (std::vector<int32_t>{2, 2, 2}));
    // Patterns are released with free, but scratches only through their own destroy function, and
    // both only after the outer search has returned.
    free(outerPattern);
    free(innerPattern);
    searchScratchDestroy(outer);
    searchScratchDestroy(inner);
}

} // namespace

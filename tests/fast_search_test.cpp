// SPDX-License-Identifier: GPL-3.0-or-later
// The fast search against the plain loop that tests every line with
// patternMatch: the same words in the same order, the same count, and the
// same boxes and results from vezedGeriou, over the real word list and over
// small lists with odd lines.
#include "default_list.h"
#include "box_recorder.h"
#include "fast_search.h"
#include "pattern.h"
#include "search_index.h"
#include "vezed.h"
#include "winshim.h"
#include "word_store.h"
#include "word_store_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
const int randomPatternsPerShard = 50;
#else
const int randomPatternsPerShard = 250;
#endif

struct Found {
    std::vector<uint32_t> lines;
    std::string words;
};

int32_t collect(const char *word, uint32_t length, uint32_t line, void *context)
{
    Found *f = static_cast<Found *>(context);
    EXPECT_EQ(std::strlen(word), length);
    f->lines.push_back(line);
    f->words.append(word, length);
    f->words += '\n';
    return 0;
}

// One vezedGeriou, its result and its boxes.
struct Outcome {
    int32_t result;
    std::vector<Box> boxes;
};

Outcome geriou(const std::string &pattern, int plain)
{
    boxes.clear();
    defaultList()->plainOnly = plain;
    testing::internal::CaptureStderr();
    int32_t result = vezedGeriou(pattern.c_str());
    testing::internal::GetCapturedStderr();
    defaultList()->plainOnly = 0;
    return {result, boxes};
}

void expectSameGeriou(const std::string &pattern)
{
    Outcome plain = geriou(pattern, 1);
    Outcome fast = geriou(pattern, 0);
    EXPECT_EQ(fast.result, plain.result) << pattern;
    ASSERT_EQ(fast.boxes.size(), plain.boxes.size()) << pattern;
    for (size_t i = 0; i < fast.boxes.size(); i++) {
        EXPECT_EQ(fast.boxes[i].text, plain.boxes[i].text) << pattern;
        EXPECT_EQ(fast.boxes[i].caption, plain.boxes[i].caption) << pattern;
        EXPECT_EQ(fast.boxes[i].flags, plain.boxes[i].flags) << pattern;
    }
}

// Every match, with no cap: 1 when the pattern compiled.
int expectSameMatches(const std::string &pattern)
{
    std::string anchored = "^" + pattern + "$";
    testing::internal::CaptureStderr();
    CompiledPattern *compiled = patternCompile(anchored.c_str());
    testing::internal::GetCapturedStderr();
    if (!compiled)
        return 0;
    Found plain, fast;
    int32_t plainCount = searchCompiledPlain(defaultList(), compiled, collect, &plain);
    int32_t fastCount = searchCompiled(defaultList(), compiled, collect, &fast);
    EXPECT_EQ(fastCount, plainCount) << pattern;
    EXPECT_EQ(fast.lines, plain.lines) << pattern;
    EXPECT_EQ(fast.words, plain.words) << pattern;
    std::free(compiled);
    return 1;
}

// Random patterns in the engine's syntax, mostly well formed, over letters
// of the list and a few that are not in it.
class PatternMaker {
public:
    explicit PatternMaker(uint32_t seed) : random(seed) {}

    std::string make()
    {
        groups = 0;
        std::string p;
        if (pick(10) == 0) {
            // Any characters at all, special ones often.
            static const char pool[] = "ae.n[]()|*+?^$-\\r\xF1\xF9kz";
            int length = 1 + pick(20);
            for (int i = 0; i < length; i++)
                p += pool[pick(sizeof pool - 1)];
            return p;
        }
        p = alternatives(0);
        if (pick(12) == 0)
            p += "|" + alternatives(0);
        return p.size() > 125 ? p.substr(0, 125) : p;
    }

private:
    int pick(int n) { return (int)(random() % (uint32_t)n); }

    char letter()
    {
        static const char common[] = "aeiounrltkzhdgsmbpvcfjwy'-\xF1\xF9";
        static const char rare[] = "qxAKBP\xE2\xEA";
        return pick(12) == 0 ? rare[pick(sizeof rare - 1)] : common[pick(sizeof common - 1)];
    }

    std::string set()
    {
        std::string s = "[";
        if (pick(4) == 0)
            s += '^';
        int first = pick(8);
        if (first == 0)
            s += ']';
        else if (first == 1)
            s += '-';
        int items = 1 + pick(4);
        for (int i = 0; i < items; i++) {
            char a = letter();
            s += a;
            if (pick(3) == 0) {
                char b = letter();
                if ((unsigned char)b < (unsigned char)a && pick(8) != 0)
                    std::swap(a, b), s.back() = a;
                s += '-';
                s += b;
            }
        }
        if (pick(8) == 0)
            s += '-';
        return s + "]";
    }

    std::string atom(int depth)
    {
        int kind = pick(20);
        if (kind < 10)
            return std::string(1, letter());
        if (kind < 14)
            return ".";
        if (kind < 17)
            return set();
        if (kind == 17 && depth < 3 && groups < 9) {
            groups++;
            return "(" + alternatives(depth + 1) + ")";
        }
        if (kind == 18)
            return pick(2) ? "^" : "$";
        return std::string(1, letter()) + letter();
    }

    std::string sequence(int depth)
    {
        std::string s;
        int pieces = depth == 0 ? 1 + pick(9) : pick(4);
        for (int i = 0; i < pieces; i++) {
            s += atom(depth);
            int q = pick(12);
            if (q == 0)
                s += '*';
            else if (q == 1)
                s += '+';
            else if (q == 2)
                s += '?';
        }
        return s;
    }

    std::string alternatives(int depth)
    {
        std::string s = sequence(depth);
        int more = depth == 0 ? 0 : pick(3);
        for (int i = 0; i < more; i++)
            s += "|" + sequence(depth);
        return s;
    }

    std::mt19937 random;
    int groups = 0;
};

// The real list, loaded once for the whole program.
class RealList : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        previous = winshimSetMessageBoxPresenter(recordBox);
        vezedInit();
    }
    static void TearDownTestSuite()
    {
        vezedExit();
        winshimSetMessageBoxPresenter(previous);
    }
    void SetUp() override
    {
        ASSERT_NE(defaultStore(), nullptr);
        ASSERT_GT(defaultStore()->count, 100000u) << "vezed.dat beside the test holds the real list";
        ASSERT_TRUE(defaultList()->index.built);
    }

    void randomShard(uint32_t seed)
    {
        PatternMaker maker(seed);
        int compiled = 0, ways[3] = {};
        for (int i = 0; i < randomPatternsPerShard; i++) {
            std::string pattern = maker.make();
            if (expectSameMatches(pattern))
                compiled++, ways[defaultList()->lastWork.way]++;
            if (HasFailure())
                return;
        }
        // The generator must mostly make patterns that compile, and reach
        // both of the index's ways.
        EXPECT_GT(compiled, randomPatternsPerShard / 2);
        EXPECT_GT(ways[searchWayColumns], 0);
        EXPECT_GT(ways[searchWayListOrder], 0);
    }

    static MessageBoxPresenter previous;
};
MessageBoxPresenter RealList::previous;

// Random patterns in eight shards, each its own test so that they run side
// by side: the shard's number seeds its patterns.
class RandomPatterns : public RealList, public testing::WithParamInterface<uint32_t> {};

TEST_P(RandomPatterns, GiveTheSameWords) { randomShard(GetParam()); }

INSTANTIATE_TEST_SUITE_P(RealList, RandomPatterns, testing::Range(1u, 9u),
                         [](const testing::TestParamInfo<uint32_t> &info) {
                             return "Shard" + std::to_string(info.param);
                         });

// Hand-picked: crossword patterns, repeats, anchors inside the pattern,
// sets with ']' and '-', empty alternatives, top-level alternatives, the
// engine's slow shapes, and the counts around the too-many boundary.
const char *const handPicked[] = {
    "", ".", "..", "A....", "(A|B)....", "[f-o]...\xF9", "..e..e..e..", "k...z", "(ar|an|al)...",
    ".e..e.e..", "...e..(e|f)...\xF1", "(A|B)..[e-l]..a...\xF9", "(b|p)[a-e]..(n|\xF1)", "qqqqq",
    "............", "a.*", ".*a", ".*", ".+", "a*", "(a|e)*", "ka?r", "ker.*", ".*(enn|où)",
    "(.+)+x", "((a|b)+)+c", "(.*)*", "(a|b|)+", "(a|)?b", "()?ker", "(|a)(|b)kaer", "a^b", "^ker",
    "ker$", "ker$x", "x^?ker", "$|^", "^|a", "ker|.*enn", "ab|cd", "[]a]...", "[^]a]...", "[a-]...",
    "[-a]...", "[--/]...", "[]-a]..", "[a-c-e]...", "[^a-z]*", "[a-\xF9]+", "\\...", "k\\.", "%s",
    ".*q.*q.*", ".*a.*b.*c.*", "[^q]*(eaq|ae)[^q]*", ".*a...................", "(a|e|i|o|u).*(a|e|i|o|u)",
    "(((((a|e)+)+)+)+)+", "(.?){30}", "((((((((((a))))))))))", "(a)(b)(c)(d)(e)(f)(g)(h)(i)",
    "(ka|ke|ki|ko|ku|ga|ge|gi|go|gu|ta|te|ti|to|tu|da|de|di|do|du|pa|pe|pi|po|pu|ba|be|bi|bo|bu)+",
    // Around 200 matches on the real list.
    "diz...", "di....", "ar.....",
};

TEST_F(RealList, HandPickedPatternsGiveTheSameBoxesAndWords)
{
    for (const char *pattern : handPicked) {
        expectSameMatches(pattern);
        expectSameGeriou(pattern);
    }
    expectSameGeriou(std::string(125, '.'));
    expectSameGeriou(std::string(124, '.') + "a");
    expectSameGeriou(std::string(126, '.'));
}

// Small lists with odd lines: empty lines, a 62-byte word, a 63-byte line,
// a NUL inside a line, a CR alone, a last line without CR LF, and the
// index rebuilt over them.
TEST(SmallList, OddLinesGiveTheSameWords)
{
    MessageBoxPresenter previous = winshimSetMessageBoxPresenter(recordBox);
    MemoryWordStore store;
    store.load("ab\r\n\r\n" + std::string(62, 'a') + "\r\n" + std::string(63, 'a') + "\r\nkaer\r\n" +
               std::string("ka\0er\r\n", 7) + "ka\rer\r\nkaer\nkaerik\r\nkaer\r\n\r\nzab");
    searchIndexRelease(&store.list()->index); // first without the index

    const char *patterns[] = {"", "a*", "a+", ".*", "ka", "ka.er", "kaer", "kaer.*", "k.*", "zab", "ab|cd",
                              ".*b", "a{62}", "[^a]*", "(a|ka)(er|)"};
    for (int indexed = 0; indexed < 2; indexed++) {
        if (indexed) {
            ASSERT_EQ(searchIndexBuild(&defaultList()->index, defaultStore()->lines, defaultStore()->count), 0);
        }
        for (const char *pattern : patterns) {
            expectSameMatches(pattern);
            expectSameGeriou(pattern);
            EXPECT_EQ(defaultList()->lastWork.way == searchWayEveryLine, indexed == 0) << pattern;
        }
    }
    store.unload();
    winshimSetMessageBoxPresenter(previous);
}

} // namespace

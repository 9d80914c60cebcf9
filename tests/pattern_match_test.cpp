// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern matcher: answers and group bounds, its consistency checks,
// and the bounds on its work and recursion.
#include "pattern_test_util.h"

#include <gtest/gtest.h>

#include <string.h>

namespace {

// Group bounds as "g:start-end" offsets into the subject, for every entry
// that is set, '-' for a side that is not.
std::string boundsText(const CompiledPattern *pattern, const char *subject)
{
    std::string text;
    for (int i = 0; i < groupSlots; i++) {
        const char *start = pattern->groupStart[i];
        const char *end = pattern->groupEnd[i];
        if (!start && !end)
            continue;
        if (!text.empty())
            text += ' ';
        text += std::to_string(i) + ':';
        text += start ? std::to_string(start - subject) : "-";
        text += '-';
        text += end ? std::to_string(end - subject) : "-";
    }
    return text;
}

struct MatchCase {
    const char *pattern;
    const char *subject;
    int answer;
    const char *bounds; // after a match
};

const MatchCase matchCases[] = {
    {"^ab$", "ab", 1, "0:0-2"},
    {"^ab$", "abc", 0, ""},
    {"^ab$", "xab", 0, ""},
    {"^$", "", 1, "0:0-0"},
    {"^$", "a", 0, ""},
    // Unanchored, an attempt is also made at the terminating NUL.
    {"x*", "", 1, "0:0-0"},
    {"$", "", 1, "0:0-0"},
    {"$", "ab", 1, "0:2-2"},
    // '^' is the start of the subject, not of the attempt.
    {"a^b", "ab", 0, ""},
    {"a^b", "a^b", 0, ""},
    {"^a*a$", "aaa", 1, "0:0-3"},
    {"^a*ab$", "aaab", 1, "0:0-4"},
    {"^.*a$", "ban", 0, ""},
    {"^.*a$", "bana", 1, "0:0-4"},
    {"x*abc", "xxabc", 1, "0:0-5"},
    {"x*abc", "zabc", 1, "0:1-4"},
    {"b+", "aabbb", 1, "0:2-5"},
    {"ba", "bbba", 1, "0:2-4"},
    {"a|b", "cb", 1, "0:1-2"},
    {"A", "a", 0, ""},
    {".", "", 0, ""},
    {"^[^a]$", "", 0, ""},
    {"^\\.$", ".", 1, "0:0-1"},
    {"^\\.$", "a", 0, ""},
    {"a{2}", "xa{2}", 1, "0:1-5"},
    {"a{2}", "aa", 0, ""},
    {"^[^a-c]+$", "xyz", 1, "0:0-3"},
    {"^[^a-c]+$", "xaz", 0, ""},
    {"^[^a-c]+$", "", 0, ""},
    {"^[a-\xF9]$", "\xF1", 1, "0:0-1"},
    {"^[a-\xF9]$", "\xFA", 0, ""},
    {"^[]a]+$", "]a]", 1, "0:0-3"},
    // The window's samples, anchored as a search anchors them.
    {"^[f-o]...\xF9$", "g\xF1\xF1\xF1\xF9", 1, "0:0-5"},
    {"^[f-o]...\xF9$", "kaoz\xF9", 1, "0:0-5"},
    {"^[f-o]...\xF9$", "Gaoz\xF9", 0, ""},
    {"^[f-o]...\xF9$", "paoz\xF9", 0, ""},
    {"^[f-o]...\xF9$", "gaoz\xF9x", 0, ""},
    {"^(A|B)....$", "Abcde", 1, "0:0-5 1:0-1"},
    {"^(A|B)....$", "Bbcde", 1, "0:0-5 1:0-1"},
    {"^(A|B)....$", "abcde", 0, ""},
    {"^(A|B)....$", "Abcd", 0, ""},
    {"^...e..(e|f)...\xF1$", "abce12f345\xF1", 1, "0:0-11 1:6-7"},
    // '^' binds the first top-level alternative only, '$' the last.
    {"^ab|cd$", "abx", 1, "0:0-2"},
    {"^ab|cd$", "xcd", 1, "0:1-3"},
    {"^ab|cd$", "xabx", 0, ""},
    // Leftmost-first: alternatives in pattern order, repeats greedy.
    {"a|ab", "ab", 1, "0:0-1"},
    {"(a|ab)c", "abc", 1, "0:0-3 1:0-2"},
    {"(a|ab)(c|bcd)", "abcd", 1, "0:0-4 1:0-1 2:1-4"},
    {"(a*)b", "xaab", 1, "0:1-4 1:1-3"},
    {"^(a?)(a)$", "aa", 1, "0:0-2 1:0-1 2:1-2"},
    {"^(a?)(a)$", "a", 1, "0:0-1 1:0-0 2:0-1"},
    // A group in a repetition reports its last pass; one that took no part stays unset.
    {"^(a|b)*c$", "abac", 1, "0:0-4 1:2-3"},
    {"^(a|b)*$", "ab", 1, "0:0-2 1:1-2"},
    {"^(ab|a)+$", "aba", 1, "0:0-3 1:2-3"},
    {"^((a)b)+$", "abab", 1, "0:0-4 1:2-4 2:2-3"},
    {"^(a|(b))*$", "ba", 1, "0:0-2 1:1-2 2:0-1"},
    {"^(a)?b$", "b", 1, "0:0-1"},
    {"^(a|)b$", "b", 1, "0:0-1 1:0-0"},
    {"^(ab)*$", "", 1, "0:0-0"},
    {"^(ab)*$", "abab", 1, "0:0-4 1:2-4"},
    {"^(ab)*$", "aba", 0, ""},
    {"()", "x", 1, "0:0-0 1:0-0"},
    {"(a)(b)(c)(d)(e)(f)(g)(h)(i)", "abcdefghi", 1,
     "0:0-9 1:0-1 2:1-2 3:2-3 4:3-4 5:4-5 6:5-6 7:6-7 8:7-8 9:8-9"},
};

TEST(PatternMatch, AnswersAndGroupBounds)
{
    for (const MatchCase &c : matchCases) {
        PatternPtr pattern = compilePattern(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern;
        EXPECT_EQ(patternMatch(pattern.get(), c.subject), c.answer) << c.pattern << " / " << c.subject;
        EXPECT_STREQ(patternLastError(), "") << c.pattern << " / " << c.subject;
        if (c.answer) {
            EXPECT_EQ(boundsText(pattern.get(), c.subject), c.bounds) << c.pattern << " / " << c.subject;
        }
    }
}

// Without the required literal no attempt is made, and the bounds of the
// previous match stay as they were.
TEST(PatternMatch, MissingRequiredLiteralLeavesBoundsAlone)
{
    PatternPtr pattern = compilePattern("x*abc");
    ASSERT_TRUE(pattern);
    const char *first = "zabc";
    ASSERT_EQ(patternMatch(pattern.get(), first), 1);
    EXPECT_EQ(patternMatch(pattern.get(), "xxab"), 0);
    EXPECT_EQ(patternWork(), 0);
    EXPECT_EQ(pattern->groupStart[0], first + 1);
    EXPECT_EQ(pattern->groupEnd[0], first + 4);
}

// A failed attempt leaves every bound unset.
TEST(PatternMatch, FailedAttemptClearsBounds)
{
    PatternPtr pattern = compilePattern("^(a)(b)$");
    ASSERT_TRUE(pattern);
    ASSERT_EQ(patternMatch(pattern.get(), "ab"), 1);
    EXPECT_EQ(patternMatch(pattern.get(), "ac"), 0);
    EXPECT_EQ(boundsText(pattern.get(), "ac"), "");
}

// One compiled pattern over many subjects, as a search runs it: nothing of
// one subject's failures carries over to the next, with the failure table
// in use from the first node on or only after long work.
TEST(PatternMatch, SamePatternOverManySubjects)
{
    PatternPtr pattern = compilePattern("^(a|b)*c$");
    ASSERT_TRUE(pattern);
    const struct {
        const char *subject;
        int answer;
    } runs[] = {{"abab", 0}, {"ababc", 1}, {"abab", 0}, {"c", 1}, {"abcc", 0}, {"bbbbbbbbc", 1}, {"", 0}};
    for (long after : {0L, 256L}) {
        patternRememberFailuresAfter(after);
        for (int round = 0; round < 3; round++) {
            for (const auto &run : runs)
                EXPECT_EQ(patternMatch(pattern.get(), run.subject), run.answer) << run.subject << " " << after;
        }
    }
}

// The table stays as it was when a search's run of words ends in a long
// one: the next, short subject must not see stale failures.
TEST(PatternMatch, LongWorkThenShortSubject)
{
    PatternPtr pattern = compilePattern("^(a|aa)*(b|c)$");
    ASSERT_TRUE(pattern);
    std::string stuck = std::string(50, 'a') + "d";
    EXPECT_EQ(patternMatch(pattern.get(), stuck.c_str()), 0);
    EXPECT_GT(patternWork(), 256);
    EXPECT_EQ(patternMatch(pattern.get(), "aab"), 1);
    EXPECT_EQ(patternMatch(pattern.get(), "ac"), 1);
    std::string fine = std::string(50, 'a') + "c";
    EXPECT_EQ(patternMatch(pattern.get(), fine.c_str()), 1);
}

struct CheckCase {
    const char *pattern;
    int at;        // program byte to damage
    int value;     // its new value
    const char *subject;
    const char *message;
};

const CheckCase checkCases[] = {
    {"^ab$", 0, 0x9D, "ab", "corrupted program"},
    // "^ab$": the literal's kind byte is at 7.
    {"^ab$", 7, 12, "ab", "memory corruption"},
    {"^ab$", 7, 20, "ab", "memory corruption"},
    {"^ab$", 7, 30, "ab", "memory corruption"},
    {"^ab$", 7, 40, "ab", "memory corruption"},
    {"^ab$", 7, 0xFF, "ab", "memory corruption"},
    // "a*b": the repeat's operand at 7 is no one-character node.
    {"a*b", 7, nodeAtEnd, "aab", "internal foulup"},
    // "ab.": the literal at 4 loses its next link.
    {"ab.", 6, 0, "xabab", "corrupted pointers"},
    // An unanchored search stops at its first error: one message only.
    {"(ab)c", 4, 12, "ababab", "memory corruption"},
};

TEST(PatternMatch, ConsistencyChecksAnswerZero)
{
    for (const CheckCase &c : checkCases) {
        PatternPtr pattern = compilePattern(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern;
        pattern->nodes[c.at] = (unsigned char)c.value;
        testing::internal::CaptureStderr();
        EXPECT_EQ(patternMatch(pattern.get(), c.subject), 0) << c.pattern << " " << c.value;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("regexp(3): ") + c.message)
            << c.pattern << " " << c.value;
        EXPECT_STREQ(patternLastError(), c.message);
    }
}

TEST(PatternMatch, MissingArguments)
{
    PatternPtr pattern = compilePattern("a");
    ASSERT_TRUE(pattern);
    testing::internal::CaptureStderr();
    EXPECT_EQ(patternMatch(nullptr, "a"), 0);
    EXPECT_EQ(patternMatch(pattern.get(), nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "regexp(3): NULL parameterregexp(3): NULL parameter");
    EXPECT_STREQ(patternLastError(), "NULL parameter");
    // The next call starts clean.
    EXPECT_EQ(patternMatch(pattern.get(), "a"), 1);
    EXPECT_STREQ(patternLastError(), "");
}

// Nested repetitions would take time exponential in the subject's length;
// remembered failures keep the work polynomial. Node visits, not time.
struct WorstCase {
    const char *pattern;
    char fill;
    const char *tail;
};

const WorstCase worstCases[] = {
    {"^(.+)+x$", 'a', ""},
    {"(.+)+x", 'a', ""},
    {"^(a|aa)*b$", 'a', ""},
    {"^(a|a)*b$", 'a', ""},
    {"^((a+)+)+b$", 'a', ""},
    {"^(.*a)*b$", 'a', "c"},
};

long visitsFor(CompiledPattern *pattern, const WorstCase &c, int length)
{
    std::string subject = std::string((size_t)length, c.fill) + c.tail;
    EXPECT_EQ(patternMatch(pattern, subject.c_str()), 0) << c.pattern << " " << length;
    EXPECT_STREQ(patternLastError(), "");
    return patternWork();
}

TEST(PatternMatch, NestedRepetitionWorkIsBounded)
{
    PatternPtr pattern = compilePattern("^(.+)+x$");
    ASSERT_TRUE(pattern);
    std::string sixty(60, 'a');
    // Without remembered failures this takes about 2^60 steps; with them,
    // each of the 61 positions is tried at most once per pass of the run.
    for (long after : {0L, 256L}) {
        patternRememberFailuresAfter(after);
        EXPECT_EQ(patternMatch(pattern.get(), sixty.c_str()), 0);
        EXPECT_LE(patternWork(), 61 * 61 + after);
    }
}

TEST(PatternMatch, WorstCaseWorkGrowsPolynomially)
{
    for (const WorstCase &c : worstCases) {
        PatternPtr pattern = compilePattern(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern;
        long half = visitsFor(pattern.get(), c, 30);
        long full = visitsFor(pattern.get(), c, 60);
        // Doubling the subject at most quadruples the work (plus slack);
        // exponential work would multiply it by about 2^30.
        EXPECT_LE(full, 5 * half) << c.pattern;
        EXPECT_LT(full, 100000) << c.pattern;
    }
}

// Patterns that try every start position of a long run, with repeats that
// would count to its end from each of them: the work stays within a small
// multiple of program size times subject length, so doubling the subject
// doubles it. Work, not time.
const char *const longRunPatterns[] = {
    "(.a*a*|~'\xD8"
    "a);",
    "a*a*a*[b]",
    "(a|.)*[b]",
    "(.a+)+;",
    "[^b]*a*[b]",
    "(a*b|.)*[b]",
};

TEST(PatternMatch, WorkIsLinearInTheSubject)
{
    for (const char *text : longRunPatterns) {
        PatternPtr pattern = compilePattern(text);
        ASSERT_TRUE(pattern) << text;
        long program = (long)programLength(pattern->nodes);
        long work[2];
        for (int i = 0; i < 2; i++) {
            std::string run((size_t)(1500 << i), 'a');
            EXPECT_EQ(patternMatch(pattern.get(), run.c_str()), 0) << text;
            EXPECT_STREQ(patternLastError(), "") << text;
            work[i] = patternWork();
            EXPECT_LE(work[i], 8 * program * (long)(run.size() + 1)) << text;
        }
        EXPECT_LE(work[1], work[0] * 21 / 10) << text;
    }
}

// The deepest recursion that the library's inputs can cause stays within
// the stated bound: (2n + 2) pending nodes per position for a pattern of n
// characters, 64 positions for a subject of 63 bytes.
TEST(PatternMatch, RecursionStaysWithinBoundForLibraryInputs)
{
    const std::string questions = "(" + [] {
        std::string text;
        for (int i = 0; i < 60; i++)
            text += "a?";
        return text;
    }() + "b)*";
    ASSERT_LE(questions.size(), 125u);
    const std::string anchored = "^" + questions + "$";
    PatternPtr pattern = compilePattern(anchored);
    ASSERT_TRUE(pattern);
    const long bound = (2 * 125 + 2) * 64;

    std::string bees(63, 'b');
    EXPECT_EQ(patternMatch(pattern.get(), bees.c_str()), 1);
    EXPECT_GT(patternDeepestRecursion(), 63 * 60);
    EXPECT_LE(patternDeepestRecursion(), bound);

    std::string stuck = std::string(62, 'b') + "c";
    EXPECT_EQ(patternMatch(pattern.get(), stuck.c_str()), 0);
    EXPECT_STREQ(patternLastError(), "");
    EXPECT_LE(patternDeepestRecursion(), bound);

    std::string mixed;
    for (int i = 0; i < 31; i++)
        mixed += "ab";
    mixed += "b";
    EXPECT_EQ(patternMatch(pattern.get(), mixed.c_str()), 1);
    EXPECT_LE(patternDeepestRecursion(), bound);
}

// Longer subjects than the library hands over: matched exactly while the
// work and the recursion fit, otherwise refused with a message, never a crash.
TEST(PatternMatch, LongSubjects)
{
    PatternPtr flat = compilePattern("^a*b$");
    ASSERT_TRUE(flat);
    std::string longWord = std::string(100000, 'a') + "b";
    EXPECT_EQ(patternMatch(flat.get(), longWord.c_str()), 1);
    EXPECT_EQ(flat->groupEnd[0] - flat->groupStart[0], 100001);

    // One level of recursion per group pass: too deep for 20000 passes.
    PatternPtr loop = compilePattern("^(a)*$");
    ASSERT_TRUE(loop);
    std::string many(20000, 'a');
    testing::internal::CaptureStderr();
    EXPECT_EQ(patternMatch(loop.get(), many.c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "regexp(3): subject too long");
    EXPECT_STREQ(patternLastError(), "subject too long");
    std::string some(1000, 'a');
    EXPECT_EQ(patternMatch(loop.get(), some.c_str()), 1);

    // A large program with a long subject: too many (node, position) pairs.
    PatternPtr large = compilePattern("(a|" + std::string(5000, 'b') + ")");
    ASSERT_TRUE(large);
    std::string thousand(1000, 'c');
    testing::internal::CaptureStderr();
    EXPECT_EQ(patternMatch(large.get(), thousand.c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "regexp(3): subject too long");
    std::string word = std::string(62, 'c') + "a";
    EXPECT_EQ(patternMatch(large.get(), word.c_str()), 1);
    EXPECT_EQ(large->groupStart[1] - word.c_str(), 62);
}

} // namespace

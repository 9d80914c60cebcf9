// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern engine's records way: compile errors handed back as data, with
// nothing written, and matchers of their own that can be used interleaved.
#include "pattern_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks the entry points that hand errors back as codes, for compiling and for matching with an
// explicit matcher. Each compiled pattern and matcher sits in a smart pointer, so a failed ASSERT
// that leaves the test early still releases them. Group bounds are stored in the pattern, while
// the work count and the error are read from the matcher, and the interleaved test depends on that
// split. Standard error is captured where silence is part of the expectation.
struct MatcherFree {
    // unique_ptr calls its deleter only for a non-null pointer, so a failed create never reaches
    // the destroy call.
    void operator()(PatternMatcher *matcher) const { patternMatcherDestroy(matcher); }
};
using MatcherPtr = std::unique_ptr<PatternMatcher, MatcherFree>;

struct FailureCase {
    const char *pattern;
    int32_t code;
    int32_t at;       // where the compiler stopped
    const char *text; // the engine's message
};

// Offsets count from zero. In "ab[z-a]" the stop is at 5, the range's upper end; in "(ab" it is 3,
// the pattern's length, because the missing parenthesis shows only at the end. Nine groups are
// accepted, so the last row stops at 20, just past the tenth opening parenthesis at 19.
const FailureCase failureCases[] = {
    {"a**", patternErrorNestedRepeat, 2, "nested *?+"},
    {"(ab", patternErrorUnmatchedParen, 3, "unmatched ()"},
    {"a)b", patternErrorUnmatchedParen, 1, "unmatched ()"},
    {"x[ab", patternErrorUnmatchedBracket, 4, "unmatched []"},
    {"ab[z-a]", patternErrorBadRange, 5, "invalid [] range"},
    {"*a", patternErrorNothingToRepeat, 0, "?+* follows nothing"},
    {"ab\\", patternErrorTrailingBackslash, 3, "trailing \\"},
    {"a()*", patternErrorEmptyRepeat, 3, "*+ operand could be empty"},
    {"(((((((((a)))))))))(b)", patternErrorTooManyGroups, 20, "too many ()"},
};

TEST(PatternRecords, CompileErrorsAreData)
{
    for (const FailureCase &c : failureCases) {
        testing::internal::CaptureStderr();
        // No row expects -1, so a compile that left the record untouched would fail the
        // comparisons below.
        PatternFailure failure = {-1, -1};
        CompiledPattern *pattern = patternCompileChecked(c.pattern, &failure);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.pattern;
        EXPECT_EQ(pattern, nullptr) << c.pattern;
        // Does nothing for the expected null; it matters only if a bad pattern compiles, since
        // EXPECT lets the loop go on.
        free(pattern);
        EXPECT_EQ(failure.code, c.code) << c.pattern;
        EXPECT_EQ(failure.at, c.at) << c.pattern;
        EXPECT_STREQ(patternErrorMessage(failure.code), c.text) << c.pattern;
    }
    PatternFailure failure = {-1, -1};
    EXPECT_EQ(patternCompileChecked(nullptr, &failure), nullptr);
    EXPECT_EQ(failure.code, patternErrorNullArgument);
    // The failure record is optional, even when the compile fails.
    EXPECT_EQ(patternCompileChecked("(ab", nullptr), nullptr);

    // The record still holds the null-argument code from above, so this also shows that a success
    // resets it.
    PatternPtr good(patternCompileChecked("^a(b|c)$", &failure));
    ASSERT_TRUE(good);
    EXPECT_EQ(failure.code, patternErrorNone);
    EXPECT_STREQ(patternErrorMessage(patternErrorNone), "");
    EXPECT_STREQ(patternErrorMessage(-1), "");
    EXPECT_STREQ(patternErrorMessage(1000), "");
}

// Both ways compile to the same bytes.
TEST(PatternRecords, SameProgramBothWays)
{
    for (const char *text : {"^[f-o]...\xF9$", "^(A|B)....$", "x*abc", "(a|b)*c+d?", "[^]a]|[a-]"}) {
        PatternPtr hooked = compilePattern(text);
        PatternPtr checked(patternCompileChecked(text, nullptr));
        ASSERT_TRUE(hooked && checked) << text;
        EXPECT_EQ(programBytes(hooked.get()), programBytes(checked.get())) << text;
        // These fields lie outside the program bytes, so equal bytes alone would not prove them
        // equal.
        EXPECT_EQ(hooked->firstChar, checked->firstChar) << text;
        EXPECT_EQ(hooked->anchored, checked->anchored) << text;
        EXPECT_EQ(hooked->requiredLength, checked->requiredLength) << text;
    }
}

// Two matchers and two patterns, used in turn: neither disturbs the other's
// answers, group bounds, work or errors, nor the default matcher's.
TEST(PatternRecords, MatchersInterleaved)
{
    MatcherPtr first(patternMatcherCreate()), second(patternMatcherCreate());
    ASSERT_TRUE(first && second);
    PatternPtr groups(patternCompileChecked("^(a|b)*c$", nullptr));
    PatternPtr nested(patternCompileChecked("(a+)+b", nullptr));
    ASSERT_TRUE(groups && nested);
    // Remembering from the start on one of them only.
    patternMatcherRememberAfter(second.get(), 0);

    std::string stuck(40, 'a');
    for (int round = 0; round < 3; round++) {
        const char *abac = "abac";
        EXPECT_EQ(patternMatchWith(first.get(), groups.get(), abac), 1);
        // Taken before the second matcher runs, to show below that its run leaves this count
        // alone.
        long firstWork = patternMatcherWork(first.get());
        EXPECT_EQ(patternMatchWith(second.get(), nested.get(), stuck.c_str()), 0);
        EXPECT_EQ(patternMatcherError(second.get()), patternErrorNone);
        EXPECT_EQ(patternMatcherWork(first.get()), firstWork);
        // The last pass of the group took the second 'a' of "abac", offsets 2 to 3. This must be
        // read before the second matcher runs the same pattern on "bbd", which may change these
        // bounds.
        EXPECT_EQ(groups->groupStart[1] - abac, 2);
        EXPECT_EQ(groups->groupEnd[1] - abac, 3);

        const char *xaab = "xaab";
        EXPECT_EQ(patternMatchWith(first.get(), nested.get(), xaab), 1);
        EXPECT_EQ(patternMatchWith(second.get(), groups.get(), "bbd"), 0);
        EXPECT_EQ(nested->groupStart[0] - xaab, 1);
        EXPECT_EQ(nested->groupEnd[0] - xaab, 4);
        EXPECT_EQ(patternMatchWith(second.get(), nullptr, "a"), 0);
        EXPECT_EQ(patternMatcherError(second.get()), patternErrorNullParameter);
        EXPECT_EQ(patternMatcherError(first.get()), patternErrorNone);
        // The default matcher runs nothing in this test, so the null-parameter error must not show
        // up here.
        EXPECT_STREQ(patternLastError(), "");
    }
    // A long subject fails on one matcher and the other goes on.
    std::string many(20000, 'a');
    // Each pass of the group costs a level of recursion, so 20000 passes exceed the limit while
    // "ab" needs only two.
    PatternPtr loop(patternCompileChecked("(a|b)*", nullptr));
    ASSERT_TRUE(loop);
    EXPECT_EQ(patternMatchWith(first.get(), loop.get(), many.c_str()), 0);
    EXPECT_EQ(patternMatcherError(first.get()), patternErrorSubjectTooLong);
    EXPECT_EQ(patternMatchWith(second.get(), loop.get(), "ab"), 1);
    EXPECT_EQ(patternMatcherError(second.get()), patternErrorNone);
    EXPECT_EQ(patternMatcherError(first.get()), patternErrorSubjectTooLong);
}

// The records way writes nothing, even for a match error.
TEST(PatternRecords, MatchErrorsWriteNothing)
{
    MatcherPtr matcher(patternMatcherCreate());
    PatternPtr pattern(patternCompileChecked("ab", nullptr));
    ASSERT_TRUE(matcher && pattern);
    // Overwrites the check byte at the front of the program. The subject would otherwise match, so
    // the 0 below comes from the check.
    pattern->nodes[0] = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(patternMatchWith(matcher.get(), pattern.get(), "ab"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(patternMatcherError(matcher.get()), patternErrorCorruptedProgram);
}

} // namespace

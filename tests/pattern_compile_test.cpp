// The pattern compiler: node programs byte for byte, hints, and the messages
// of malformed patterns, which are reported and handed back.
#include "pattern_test_util.h"

#include <gtest/gtest.h>

#include <string.h>

namespace {

struct ProgramCase {
    const char *pattern;
    const char *bytes;
};

// Expected bytes worked out from the node layout: each node is kind, next
// offset (big-endian), operand; positions count from the check byte.
const ProgramCase programCases[] = {
    // The three worked examples.
    {"^ab$", "9C 06 00 0F 01 00 03 08 00 06 61 62 00 02 00 03 00 00 00"},
    {"^(ab)*$", "9C 06 00 24 01 00 03 06 00 15 15 00 03 06 00 09 08 00 06 61 62 00 "
                "1F 00 03 07 00 12 06 00 03 09 00 03 02 00 03 00 00 00"},
    {"x*abc", "9C 06 00 12 0A 00 08 08 00 00 78 00 08 00 07 61 62 63 00 00 00 00"},
    // The empty pattern: a choice holding a nodeEmpty.
    {"", "9C 06 00 06 09 00 03 00 00 00"},
    // A quantifier after a run takes only the run's last byte.
    {"ab*", "9C 06 00 10 08 00 05 61 00 0A 00 08 08 00 00 62 00 00 00 00"},
    {"abc*", "9C 06 00 11 08 00 06 61 62 00 0A 00 08 08 00 00 63 00 00 00 00"},
    {"\xF9*", "9C 06 00 0B 0A 00 08 08 00 00 F9 00 00 00 00"},
    {".*", "9C 06 00 09 0A 00 06 03 00 00 00 00 00"},
    {"[^a]+", "9C 06 00 0B 0B 00 08 05 00 00 61 00 00 00 00"},
    // '?' on one character still uses choices: [A][X][B][empty].
    {"a?", "9C 06 00 11 06 00 08 08 00 08 61 00 06 00 03 09 00 03 00 00 00"},
    {"^?abc$", "9C 06 00 19 06 00 06 01 00 06 06 00 03 09 00 03 08 00 07 61 62 63 00 "
               "02 00 03 00 00 00"},
    // '+' on a group: [X][A][loop-back to X][B][empty].
    {"(a)+b", "9C 06 00 22 15 00 03 06 00 08 08 00 05 61 00 1F 00 03 06 00 06 07 00 11 "
              "06 00 03 09 00 03 08 00 05 62 00 00 00 00"},
    // Two top-level alternatives, each ending at the accept.
    {"a|b", "9C 06 00 08 08 00 0D 61 00 06 00 08 08 00 05 62 00 00 00 00"},
    {"()", "9C 06 00 0F 15 00 03 06 00 06 09 00 03 1F 00 03 00 00 00"},
    // A backslash makes the next byte a literal of its own.
    {"a\\.b", "9C 06 00 12 08 00 05 61 00 08 00 05 2E 00 08 00 05 62 00 00 00 00"},
    // Sets: members in text order, duplicates kept, ranges from the byte before '-'.
    {"[]a]", "9C 06 00 09 04 00 06 5D 61 00 00 00 00"},
    {"[^]a]", "9C 06 00 09 05 00 06 5D 61 00 00 00 00"},
    {"[a-]", "9C 06 00 09 04 00 06 61 2D 00 00 00 00"},
    {"[-a]", "9C 06 00 09 04 00 06 2D 61 00 00 00 00"},
    {"[a-a]", "9C 06 00 08 04 00 05 61 00 00 00 00"},
    {"[--/]", "9C 06 00 0A 04 00 07 2D 2E 2F 00 00 00 00"},
    {"[a-c-e]", "9C 06 00 0C 04 00 09 61 62 63 64 65 00 00 00 00"},
    {"[]-a]", "9C 06 00 0C 04 00 09 5D 5E 5F 60 61 00 00 00 00"},
    {"[aa]", "9C 06 00 09 04 00 06 61 61 00 00 00 00"},
    {"[\\]", "9C 06 00 08 04 00 05 5C 00 00 00 00"},
};

TEST(PatternCompile, ProgramsByteForByte)
{
    for (const ProgramCase &c : programCases) {
        PatternPtr pattern = compilePattern(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern << ": " << patternLastError();
        EXPECT_EQ(hexText(programBytes(pattern.get())), hexText(hexBytes(c.bytes))) << c.pattern;
    }
}

TEST(PatternCompile, WideRangeHoldsEveryByteInUnsignedOrder)
{
    PatternPtr pattern = compilePattern("[a-\xF9]");
    ASSERT_TRUE(pattern);
    std::vector<unsigned char> bytes = programBytes(pattern.get());
    // Check byte, choice, set header, 0x61 to 0xF9, NUL, accept.
    ASSERT_EQ(bytes.size(), 1u + 3 + 3 + (0xF9 - 0x61 + 1) + 1 + 3);
    EXPECT_EQ(bytes[4], nodeInSet);
    for (int byte = 0x61; byte <= 0xF9; byte++)
        EXPECT_EQ(bytes[7 + byte - 0x61], byte);
    EXPECT_EQ(bytes[7 + 0xF9 - 0x61 + 1], 0);
}

struct HintCase {
    const char *pattern;
    int firstChar;
    int anchored;
    const char *required; // null: none
};

const HintCase hintCases[] = {
    {"^ab$", 0, 1, nullptr},
    {"^(ab)*$", 0, 1, nullptr},
    {"x*abc", 0, 0, "abc"},
    {"", 0, 0, nullptr},
    {"ab*", 'a', 0, nullptr},
    {"abc", 'a', 0, nullptr},
    {"\xF9"
     "a",
     0xF9, 0, nullptr},
    {"\\.a", '.', 0, nullptr},
    {"[a]bc", 0, 0, nullptr},
    // A bare '^' first reports no flags: anchored, never a required literal.
    {"^x*abc$", 0, 1, nullptr},
    {"^?abc$", 0, 0, "abc"},
    {"^?", 0, 0, nullptr},
    // Two top-level alternatives: no hints at all.
    {"^ab|cd$", 0, 0, nullptr},
    {"x*abc|d", 0, 0, nullptr},
    // The longest literal of the top-level chain; a later one wins a tie.
    {"x*ab.cd", 0, 0, "cd"},
    {"x*ab.cde", 0, 0, "cde"},
    {"x*abc.de", 0, 0, "abc"},
    {"a?bc", 0, 0, "bc"},
    {"(ab)?c", 0, 0, "c"},
    // Literals inside groups and repeats are never chosen.
    {"x*(abc)d", 0, 0, "d"},
    {"x*(abc)", 0, 0, nullptr},
    {"a*", 0, 0, nullptr},
    {"(ab)*", 0, 0, nullptr},
    // '+' first: no flagOptionalStart, so no walk.
    {"x+abc", 0, 0, nullptr},
    {"(a)+bcd", 0, 0, nullptr},
};

TEST(PatternCompile, Hints)
{
    for (const HintCase &c : hintCases) {
        PatternPtr pattern = compilePattern(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern;
        EXPECT_EQ((unsigned char)pattern->firstChar, c.firstChar) << c.pattern;
        EXPECT_EQ(pattern->anchored != 0, c.anchored != 0) << c.pattern;
        if (!c.required) {
            EXPECT_EQ(pattern->requiredText, nullptr) << c.pattern;
            EXPECT_EQ(pattern->requiredLength, 0) << c.pattern;
            continue;
        }
        ASSERT_NE(pattern->requiredText, nullptr) << c.pattern;
        EXPECT_STREQ(pattern->requiredText, c.required) << c.pattern;
        EXPECT_EQ(pattern->requiredLength, (int32_t)strlen(c.required)) << c.pattern;
        // It is the operand of a nodeLiteral inside the program itself.
        const unsigned char *text = (const unsigned char *)pattern->requiredText;
        std::vector<unsigned char> bytes = programBytes(pattern.get());
        ASSERT_GE(text, pattern->nodes + 4) << c.pattern;
        ASSERT_LT(text, pattern->nodes + bytes.size()) << c.pattern;
        EXPECT_EQ(text[-3], nodeLiteral) << c.pattern;
    }
}

TEST(PatternCompile, GroupBoundsStartUnset)
{
    PatternPtr pattern = compilePattern("(a)(b)");
    ASSERT_TRUE(pattern);
    for (int i = 0; i < groupSlots; i++) {
        EXPECT_EQ(pattern->groupStart[i], nullptr);
        EXPECT_EQ(pattern->groupEnd[i], nullptr);
    }
}

TEST(PatternCompile, GroupsAreNumberedByTheirOpeningParenthesis)
{
    PatternPtr pattern = compilePattern("((a)(b))");
    ASSERT_TRUE(pattern);
    std::vector<unsigned char> bytes = programBytes(pattern.get());
    std::vector<int> order;
    for (unsigned char byte : bytes) {
        if (byte > nodeGroupStart && byte < nodeGroupStart + groupSlots)
            order.push_back(byte);
    }
    // The kind bytes of group starts appear in text order (no literal here
    // collides with codes 21 to 29).
    EXPECT_EQ(order, (std::vector<int>{21, 22, 23}));
}

struct GoodCase {
    const char *pattern;
};

// Patterns at the edge of what is accepted.
const char *const acceptedPatterns[] = {
    "()", "()?", "(a|)?", "^?", "$?", "[a-\xF9]", "(a)(b)(c)(d)(e)(f)(g)(h)(i)",
    "(((((((((a)))))))))", "a{2}", "]", "-", "}", "a|", "|", "(|)", "[a-]*", "\\**",
    "\\\\", "[*+?]", "x(^)?", "(^a)*", "(a$)+", "[[]", "[\\-a]", "[^^]",
};

TEST(PatternCompile, AcceptsEdgeCases)
{
    for (const char *text : acceptedPatterns) {
        PatternPtr pattern = compilePattern(text);
        EXPECT_TRUE(pattern) << text << ": " << patternLastError();
        EXPECT_STREQ(patternLastError(), "") << text;
    }
}

struct ErrorCase {
    const char *pattern;
    const char *message;
};

const ErrorCase errorCases[] = {
    {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "too many ()"},
    {"((((((((((a))))))))))", "too many ()"},
    {"a)b", "unmatched ()"},
    {")", "unmatched ()"},
    {"(ab", "unmatched ()"},
    {"((a)", "unmatched ()"},
    {"()*", "*+ operand could be empty"},
    {"(a|)*", "*+ operand could be empty"},
    {"(a*)+", "*+ operand could be empty"},
    {"(a?)*", "*+ operand could be empty"},
    {"^*", "*+ operand could be empty"},
    {"$+", "*+ operand could be empty"},
    {"(^)*", "*+ operand could be empty"},
    {"(a|$)+", "*+ operand could be empty"},
    {"a**", "nested *?+"},
    {"a*?", "nested *?+"},
    {"a+*", "nested *?+"},
    {"(a)?+", "nested *?+"},
    {"a??", "nested *?+"},
    {"*a", "?+* follows nothing"},
    {"a|*b", "?+* follows nothing"},
    {"(?a)", "?+* follows nothing"},
    {"+", "?+* follows nothing"},
    {"ab\\", "trailing \\"},
    {"\\", "trailing \\"},
    {"[ab", "unmatched []"},
    {"[]", "unmatched []"},
    {"[^]", "unmatched []"},
    {"[a-", "unmatched []"},
    {"[", "unmatched []"},
    {"[z-a]", "invalid [] range"},
    {"[\xF9-a]", "invalid [] range"},
    {"[ab-a]", "invalid [] range"},
};

TEST(PatternCompile, MalformedPatternsAreReportedAndHandedBack)
{
    for (const ErrorCase &c : errorCases) {
        testing::internal::CaptureStderr();
        CompiledPattern *pattern = patternCompile(c.pattern);
        std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(pattern, nullptr) << c.pattern;
        free(pattern);
        EXPECT_STREQ(patternLastError(), c.message) << c.pattern;
        EXPECT_EQ(written, std::string("regexp(3): ") + c.message) << c.pattern;
    }
}

TEST(PatternCompile, NullText)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(patternCompile(nullptr), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "regexp(3): NULL argument");
    EXPECT_STREQ(patternLastError(), "NULL argument");
}

TEST(PatternCompile, ProgramSizeLimit)
{
    // Check byte, choice, literal header and NUL, accept: 11 bytes around the run.
    std::string largest(programMaxSize - 11, 'a');
    PatternPtr pattern = compilePattern(largest);
    ASSERT_TRUE(pattern) << patternLastError();
    EXPECT_EQ(programBytes(pattern.get()).size(), (size_t)programMaxSize);
    EXPECT_EQ((unsigned char)pattern->firstChar, 'a');

    testing::internal::CaptureStderr();
    EXPECT_EQ(patternCompile((largest + "a").c_str()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "regexp(3): regexp too big");
    EXPECT_STREQ(patternLastError(), "regexp too big");
}

// The mend: a malformed pattern no longer ends the process. The process goes
// on, the next compile works, and its success clears the message.
TEST(PatternCompile, ErrorDoesNotEndTheProcess)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(patternCompile("(a|b"), nullptr);
    EXPECT_EQ(patternCompile("a**"), nullptr);
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "regexp(3): unmatched ()regexp(3): nested *?+");
    EXPECT_STREQ(patternLastError(), "nested *?+");

    PatternPtr pattern = compilePattern("^(a|b)$");
    ASSERT_TRUE(pattern);
    EXPECT_STREQ(patternLastError(), "");
    EXPECT_EQ(patternMatch(pattern.get(), "b"), 1);
}

// An error deep inside a group stops the compile at once: one message only.
TEST(PatternCompile, NestedErrorIsReportedOnce)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(patternCompile("((a|(b[z-a]))c)*|d"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "regexp(3): invalid [] range");
}

} // namespace

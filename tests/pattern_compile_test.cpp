// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern compiler: node programs node by node, hints, and the messages
// of malformed patterns, which are reported and handed back.
#include "pattern_test_util.h"

#include <gtest/gtest.h>

#include <string.h>

namespace {

struct ProgramCase {
    const char *pattern;
    const char *program;
};

// Programs worked out from the node layout, in the readable form of
// programDump: position from the check byte, kind, the position of the next
// node, operand.
const ProgramCase programCases[] = {
    // An anchored literal, a starred group, and a repeat before a literal.
    {"^ab$",
        "1 choice ->16\n"
        "4 atStart ->7\n"
        "7 literal ->13 \"ab\"\n"
        "13 atEnd ->16\n"
        "16 accept\n"},
    {"^(ab)*$",
        "1 choice ->37\n"
        "4 atStart ->7\n"
        "7 choice ->28\n"
        "10 groupStart1 ->13\n"
        "13 choice ->22\n"
        "16 literal ->22 \"ab\"\n"
        "22 groupEnd1 ->25\n"
        "25 loopBack ->7\n"
        "28 choice ->31\n"
        "31 empty ->34\n"
        "34 atEnd ->37\n"
        "37 accept\n"},
    {"x*abc",
        "1 choice ->19\n"
        "4 repeatFromZero ->12\n"
        "7 literal \"x\"\n"
        "12 literal ->19 \"abc\"\n"
        "19 accept\n"},
    // The empty pattern: a choice holding a nodeEmpty.
    {"",
        "1 choice ->7\n"
        "4 empty ->7\n"
        "7 accept\n"},
    // A quantifier after a run takes only the run's last byte.
    {"ab*",
        "1 choice ->17\n"
        "4 literal ->9 \"a\"\n"
        "9 repeatFromZero ->17\n"
        "12 literal \"b\"\n"
        "17 accept\n"},
    {"abc*",
        "1 choice ->18\n"
        "4 literal ->10 \"ab\"\n"
        "10 repeatFromZero ->18\n"
        "13 literal \"c\"\n"
        "18 accept\n"},
    {"\xF9*",
        "1 choice ->12\n"
        "4 repeatFromZero ->12\n"
        "7 literal \"\\xF9\"\n"
        "12 accept\n"},
    {".*",
        "1 choice ->10\n"
        "4 repeatFromZero ->10\n"
        "7 anyChar\n"
        "10 accept\n"},
    {"[^a]+",
        "1 choice ->12\n"
        "4 repeatFromOne ->12\n"
        "7 notInSet \"a\"\n"
        "12 accept\n"},
    // '?' on one character still uses choices: [A][X][B][empty].
    {"a?",
        "1 choice ->18\n"
        "4 choice ->12\n"
        "7 literal ->15 \"a\"\n"
        "12 choice ->15\n"
        "15 empty ->18\n"
        "18 accept\n"},
    {"^?abc$",
        "1 choice ->26\n"
        "4 choice ->10\n"
        "7 atStart ->13\n"
        "10 choice ->13\n"
        "13 empty ->16\n"
        "16 literal ->23 \"abc\"\n"
        "23 atEnd ->26\n"
        "26 accept\n"},
    // '+' on a group: [X][A][loop-back to X][B][empty].
    {"(a)+b",
        "1 choice ->35\n"
        "4 groupStart1 ->7\n"
        "7 choice ->15\n"
        "10 literal ->15 \"a\"\n"
        "15 groupEnd1 ->18\n"
        "18 choice ->24\n"
        "21 loopBack ->4\n"
        "24 choice ->27\n"
        "27 empty ->30\n"
        "30 literal ->35 \"b\"\n"
        "35 accept\n"},
    // Two top-level alternatives, each ending at the accept.
    {"a|b",
        "1 choice ->9\n"
        "4 literal ->17 \"a\"\n"
        "9 choice ->17\n"
        "12 literal ->17 \"b\"\n"
        "17 accept\n"},
    {"()",
        "1 choice ->16\n"
        "4 groupStart1 ->7\n"
        "7 choice ->13\n"
        "10 empty ->13\n"
        "13 groupEnd1 ->16\n"
        "16 accept\n"},
    // A backslash makes the next byte a literal of its own.
    {"a\\.b",
        "1 choice ->19\n"
        "4 literal ->9 \"a\"\n"
        "9 literal ->14 \".\"\n"
        "14 literal ->19 \"b\"\n"
        "19 accept\n"},
    // Sets: members in text order, duplicates kept, ranges from the byte before '-'.
    {"[]a]",
        "1 choice ->10\n"
        "4 inSet ->10 \"]a\"\n"
        "10 accept\n"},
    {"[^]a]",
        "1 choice ->10\n"
        "4 notInSet ->10 \"]a\"\n"
        "10 accept\n"},
    {"[a-]",
        "1 choice ->10\n"
        "4 inSet ->10 \"a-\"\n"
        "10 accept\n"},
    {"[-a]",
        "1 choice ->10\n"
        "4 inSet ->10 \"-a\"\n"
        "10 accept\n"},
    {"[a-a]",
        "1 choice ->9\n"
        "4 inSet ->9 \"a\"\n"
        "9 accept\n"},
    {"[--/]",
        "1 choice ->11\n"
        "4 inSet ->11 \"-./\"\n"
        "11 accept\n"},
    {"[a-c-e]",
        "1 choice ->13\n"
        "4 inSet ->13 \"abcde\"\n"
        "13 accept\n"},
    {"[]-a]",
        "1 choice ->13\n"
        "4 inSet ->13 \"]^_`a\"\n"
        "13 accept\n"},
    {"[aa]",
        "1 choice ->10\n"
        "4 inSet ->10 \"aa\"\n"
        "10 accept\n"},
    {"[\\]",
        "1 choice ->9\n"
        "4 inSet ->9 \"\\\\\"\n"
        "9 accept\n"},
};

TEST(PatternCompile, Programs)
{
    for (const ProgramCase &c : programCases) {
        PatternPtr pattern = compilePattern(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern << ": " << patternLastError();
        EXPECT_EQ(programText(pattern.get()), c.program) << c.pattern;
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
    {"^(a?a?a?)*$", "*+ operand could be empty"},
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

// A malformed pattern does not end the process: it goes on, the next
// compile works, and its success clears the message.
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

// SPDX-License-Identifier: GPL-3.0-or-later
// The compiler of search patterns. A caseless pattern is made of the
// pattern's own syntax, sets, so that the engine, the fast search and their
// limits on a word stay as they are.
#include "search_pattern.h"

#include "breton_letters.h"
#include "letter_case.h"
#include "result_layout.h"

#include <bitset>
#include <cstring>
#include <vector>

namespace {

using ByteSet = std::bitset<256>;

ByteSet casesOf(unsigned char byte, bool joinedLetters)
{
    ByteSet cases;
    cases.set(byte);
    cases.set(letterSmall(byte));
    cases.set(letterCapital(byte));
    unsigned char same[3];
    size_t count = joinedLetters ? bretonLettersAllCases(byte, same) : 0;
    for (size_t k = 0; k < count; k++)
        cases.set(same[k]);
    return cases;
}

// Reads a set after its '[' with the compiler's rules: a ']' or '-' first is
// a member, a '-' last too, and a range adds the bytes after the one before
// its '-' up to the one after it. False when the set is not well formed;
// else *end is just past its ']'.
bool readSet(const unsigned char *p, bool *negated, ByteSet *members, const unsigned char **end)
{
    *negated = *p == '^';
    if (*negated)
        p++;
    if (*p == ']' || *p == '-')
        members->set(*p++);
    while (*p && *p != ']') {
        if (*p != '-') {
            members->set(*p++);
            continue;
        }
        p++;
        if (*p == ']' || *p == '\0') {
            members->set('-');
            continue;
        }
        unsigned first = p[-2], last = *p;
        if (first > last)
            return false;
        for (unsigned byte = first + 1; byte <= last; byte++)
            members->set(byte);
        p++;
    }
    if (*p != ']')
        return false;
    *end = p + 1;
    return true;
}

bool isSetSpecial(unsigned byte)
{
    return byte == ']' || byte == '-' || byte == '^';
}

// A set as pattern text that the compiler reads back as the same set: ']'
// first, '^' never first, '-' last, and runs of three or more other bytes
// as ranges. A set of '^' alone is written as the escaped byte.
std::string setText(bool negated, const ByteSet &members)
{
    std::string inner;
    for (unsigned byte = 1; byte < 256; byte++) {
        if (!members[byte] || isSetSpecial(byte))
            continue;
        unsigned last = byte;
        while (last + 1 < 256 && members[last + 1] && !isSetSpecial(last + 1))
            last++;
        if (last - byte >= 2) {
            inner += static_cast<char>(byte);
            inner += '-';
            inner += static_cast<char>(last);
        } else {
            for (unsigned b = byte; b <= last; b++)
                inner += static_cast<char>(b);
        }
        byte = last;
    }
    bool close = members[']'], caret = members['^'], dash = members['-'];
    if (!negated && !close && inner.empty() && caret)
        return dash ? "[-^]" : "\\^";
    return std::string("[") + (negated ? "^" : "") + (close ? "]" : "") + inner + (caret ? "^" : "") +
           (dash ? "-" : "") + "]";
}

// One byte of the pattern that stands for itself: the set of its cases, or
// the byte as it was written when it has no other case.
std::string literalText(unsigned char byte, bool escaped, bool joinedLetters)
{
    ByteSet cases = casesOf(byte, joinedLetters);
    if (cases.count() > 1)
        return setText(false, cases);
    return escaped ? std::string("\\") + static_cast<char>(byte) : std::string(1, static_cast<char>(byte));
}

bool isSpecial(unsigned char byte)
{
    return std::strchr("^$.[()|?+*\\", byte) != nullptr;
}

CompiledPattern *refuse(SearchProblem *problem, int32_t code, const PatternFailure &failure)
{
    if (problem)
        *problem = {code, failure.code, failure.at};
    return nullptr;
}

} // namespace

std::string searchCaselessPattern(const char *pattern, bool joinedLetters)
{
    std::string caseless;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(pattern);
    while (*p) {
        if (*p == '[') {
            bool negated = false;
            ByteSet members, all;
            const unsigned char *end = nullptr;
            if (!readSet(p + 1, &negated, &members, &end)) {
                caseless += reinterpret_cast<const char *>(p);
                break;
            }
            for (unsigned byte = 1; byte < 256; byte++)
                if (members[byte])
                    all |= casesOf(static_cast<unsigned char>(byte), joinedLetters);
            caseless += setText(negated, all);
            p = end;
        } else if (*p == '\\' && p[1]) {
            caseless += literalText(p[1], true, joinedLetters);
            p += 2;
        } else if (isSpecial(*p)) {
            caseless += static_cast<char>(*p++);
        } else {
            caseless += literalText(*p++, false, joinedLetters);
        }
    }
    return caseless;
}

CompiledPattern *searchCompilePattern(const char *pattern, unsigned options, SearchProblem *problem)
{
    PatternFailure failure = {patternErrorNone, 0};
    if (!pattern) {
        failure.code = patternErrorNullArgument;
        return refuse(problem, searchProblemMalformed, failure);
    }
    std::vector<char> joined;
    if (options & searchJoinedLetters) {
        joined.assign(pattern, pattern + std::strlen(pattern) + 1);
        if (bretonLettersPattern(joined.data()) != 0)
            return refuse(problem, searchProblemLetterByte, failure);
        pattern = joined.data();
    }
    if (std::strlen(pattern) > searchMaxPatternLength)
        return refuse(problem, searchProblemTooLong, failure);
    std::string anchored = "^";
    anchored += options & searchIgnoreCase ? searchCaselessPattern(pattern, options & searchJoinedLetters) : pattern;
    anchored += '$';
    CompiledPattern *compiled = patternCompileChecked(anchored.c_str(), &failure);
    if (!compiled)
        return refuse(problem, searchProblemMalformed, failure);
    if (problem)
        *problem = {searchProblemNone, patternErrorNone, 0};
    return compiled;
}

// Helpers shared by the pattern engine's tests.
#ifndef KROAZER_TESTS_PATTERN_TEST_UTIL_H
#define KROAZER_TESTS_PATTERN_TEST_UTIL_H

#include "pattern.h"
#include "program.h"

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

struct PatternFree {
    void operator()(CompiledPattern *pattern) const { free(pattern); }
};
using PatternPtr = std::unique_ptr<CompiledPattern, PatternFree>;

inline PatternPtr compilePattern(const std::string &text)
{
    return PatternPtr(patternCompile(text.c_str()));
}

// The program bytes, check byte included.
inline std::vector<unsigned char> programBytes(const CompiledPattern *pattern)
{
    return std::vector<unsigned char>(pattern->nodes, pattern->nodes + programLength(pattern->nodes));
}

// Bytes written as hex pairs separated by spaces, as in "9C 06 00 0F".
inline std::vector<unsigned char> hexBytes(const std::string &text)
{
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < text.size() + 1; i += 3)
        bytes.push_back((unsigned char)strtoul(text.substr(i, 2).c_str(), nullptr, 16));
    return bytes;
}

inline std::string hexText(const std::vector<unsigned char> &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

#endif

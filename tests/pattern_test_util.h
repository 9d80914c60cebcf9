// SPDX-License-Identifier: GPL-3.0-or-later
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

// The program in readable form, one node a line.
inline std::string programText(const CompiledPattern *pattern)
{
    std::string text(programDump(pattern->nodes, nullptr, 0) + 1, '\0');
    programDump(pattern->nodes, &text[0], text.size());
    text.resize(text.size() - 1);
    return text;
}

#endif

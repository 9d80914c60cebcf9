// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern engine on an arbitrary pattern and subject (fuzz_checks.h).
#include "fuzz_checks.h"

#include "pattern.h"
#include "program.h"
#include "search.h"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

const char *const compileErrors[] = {
    "regexp too big", "out of space", "too many ()", "unmatched ()", "*+ operand could be empty",
    "nested *?+", "?+* follows nothing", "trailing \\", "unmatched []", "invalid [] range",
};

// The library's limits: "^", the longest pattern and "$"; the longest word
// and one byte more (which still fits in its buffer).
const size_t patternLimit = searchMaxPatternLength + 2;
const size_t subjectLimit = wordMaxLength + 1;

// Work allowed per (program byte, subject position), and once per subject
// position for what a call does before it starts remembering failures.
const long workPerByteAndPosition = 8;
const long workBeforeTable = 512;

char problem[512];

const char *broken(const char *what, const std::string &pattern, const std::string &subject)
{
    snprintf(problem, sizeof problem, "%s (pattern of %zu bytes, subject of %zu)", what, pattern.size(),
             subject.size());
    return problem;
}

struct Outcome {
    int answer;
    std::string error;
    ptrdiff_t starts[groupSlots];
    ptrdiff_t ends[groupSlots];
};

Outcome run(CompiledPattern *pattern, const char *subject)
{
    Outcome outcome;
    outcome.answer = patternMatch(pattern, subject);
    outcome.error = patternLastError();
    for (int i = 0; i < groupSlots; i++) {
        outcome.starts[i] = pattern->groupStart[i] ? pattern->groupStart[i] - subject : -1;
        outcome.ends[i] = pattern->groupEnd[i] ? pattern->groupEnd[i] - subject : -1;
    }
    return outcome;
}

bool sameOutcome(const Outcome &a, const Outcome &b)
{
    if (a.answer != b.answer || a.error != b.error)
        return false;
    if (!a.answer)
        return true;
    return memcmp(a.starts, b.starts, sizeof a.starts) == 0 && memcmp(a.ends, b.ends, sizeof a.ends) == 0;
}

// Bounds after a match: entry 0 is the match; every group took part wholly
// or not at all, inside the match.
bool boundsAreSound(const Outcome &outcome, size_t subjectLength)
{
    if (outcome.starts[0] < 0 || outcome.starts[0] > outcome.ends[0] || (size_t)outcome.ends[0] > subjectLength)
        return false;
    for (int i = 1; i < groupSlots; i++) {
        if ((outcome.starts[i] < 0) != (outcome.ends[i] < 0))
            return false;
        if (outcome.starts[i] >= 0 &&
            (outcome.starts[i] < outcome.starts[0] || outcome.starts[i] > outcome.ends[i] ||
             outcome.ends[i] > outcome.ends[0]))
            return false;
    }
    return true;
}

const char *checkCompileFailure(void)
{
    const char *message = patternLastError();
    for (const char *known : compileErrors) {
        if (strcmp(message, known) == 0)
            return nullptr;
    }
    snprintf(problem, sizeof problem, "compile failed with an unknown message \"%.100s\"", message);
    return problem;
}

const char *checkMatch(CompiledPattern *pattern, const std::string &text, const std::string &subject)
{
    const char *s = subject.c_str();
    patternRememberFailuresAfter(256);
    Outcome plain = run(pattern, s);
    long work = patternWork();
    bool withinLimits = text.size() <= patternLimit && subject.size() <= subjectLimit;
    if (!plain.error.empty()) {
        if (withinLimits)
            return broken("an error within the library's limits", text, subject);
        if (plain.error != "subject too long" || plain.answer != 0)
            return broken("an error other than a too long subject", text, subject);
        return nullptr;
    }
    if (plain.answer != 0 && plain.answer != 1)
        return broken("an answer other than 0 and 1", text, subject);
    if (plain.answer && !boundsAreSound(plain, subject.size()))
        return broken("group bounds out of place", text, subject);
    long positions = (long)subject.size() + 1;
    long programBytes = (long)programLength(pattern->nodes);
    if (work > workPerByteAndPosition * programBytes * positions + workBeforeTable * positions)
        return broken("work beyond program size times subject length", text, subject);

    // The same pattern without its hints: a copy whose required literal,
    // first byte and anchoring are cleared.
    size_t recordSize = offsetof(CompiledPattern, nodes) + (size_t)programBytes;
    CompiledPattern *bare = (CompiledPattern *)malloc(recordSize);
    if (!bare)
        return nullptr;
    memcpy(bare, pattern, recordSize);
    bare->firstChar = 0;
    bare->anchored = 0;
    bare->requiredText = nullptr;
    bare->requiredLength = 0;
    Outcome withoutHints = run(bare, s);
    free(bare);
    // Without the hints more positions are tried, which a subject beyond
    // the library's limits may not afford.
    if (withoutHints.error == "subject too long" && !withinLimits)
        return nullptr;
    if (!sameOutcome(plain, withoutHints))
        return broken("clearing the hints changes the outcome", text, subject);

    patternRememberFailuresAfter(0);
    Outcome remembered = run(pattern, s);
    patternRememberFailuresAfter(256);
    if (!sameOutcome(plain, remembered))
        return broken("remembering failures from the first node changes the outcome", text, subject);
    return nullptr;
}

} // namespace

const char *fuzzCheckEngine(const uint8_t *data, size_t size)
{
    static const uint8_t nothing[1] = {0};
    if (size == 0)
        data = nothing; // an empty input may come without an address
    const uint8_t *nul = (const uint8_t *)memchr(data, 0, size);
    size_t patternLength = nul ? (size_t)(nul - data) : size;
    std::string text((const char *)data, patternLength);
    std::string subject;
    if (nul) {
        const char *rest = (const char *)nul + 1;
        subject = std::string(rest, strnlen(rest, size - patternLength - 1));
    }

    CompiledPattern *pattern = patternCompile(text.c_str());
    if (!pattern)
        return checkCompileFailure();
    if (patternLastError()[0] != '\0') {
        free(pattern);
        return broken("a compiled pattern with an error message", text, subject);
    }
    const char *result = checkMatch(pattern, text, subject);
    free(pattern);
    return result;
}

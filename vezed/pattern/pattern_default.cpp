// SPDX-License-Identifier: GPL-3.0-or-later
// The hook way into the engine (pattern.h): the one default matcher and the
// error hook, for the library's exported search and the callers that keep
// to one search at a time. A malformed pattern does not end the process:
// the message goes to standard error with the "regexp(3): " prefix, is kept
// for the caller, and the failure is handed back.
#include "match_state.h"
#include "pattern.h"

#include <stdio.h>

namespace {

PatternMatcher defaultMatcher;
const char *lastError = "";

} // namespace

void patternReportError(int32_t code)
{
    lastError = patternErrorMessage(code);
    if (code != patternErrorNone)
        fprintf(stderr, "regexp(3): %s", lastError);
}

CompiledPattern *patternCompile(const char *text)
{
    PatternFailure failure;
    CompiledPattern *pattern = patternCompileChecked(text, &failure);
    patternReportError(failure.code);
    return pattern;
}

int patternMatch(CompiledPattern *pattern, const char *subject)
{
    int answer = patternMatchWith(&defaultMatcher, pattern, subject);
    patternReportError(defaultMatcher.error);
    return answer;
}

const char *patternLastError(void)
{
    return lastError;
}

long patternWork(void)
{
    return patternMatcherWork(&defaultMatcher);
}

int patternDeepestRecursion(void)
{
    return patternMatcherDeepestRecursion(&defaultMatcher);
}

void patternRememberFailuresAfter(long visits)
{
    patternMatcherRememberAfter(&defaultMatcher, visits);
}

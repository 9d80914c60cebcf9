// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's error hook, shared by the compiler and the matcher. A malformed
// pattern does not end the process: the message goes to standard error with
// the "regexp(3): " prefix, is kept for the caller, and the failure is handed
// back.
#include "pattern.h"
#include "program.h"

#include <stdio.h>
#include <string.h>

namespace {

char lastErrorText[64];
int errorRaised;

} // namespace

void patternError(const char *message)
{
    fprintf(stderr, "regexp(3): %s", message);
    strncpy(lastErrorText, message, sizeof lastErrorText - 1);
    lastErrorText[sizeof lastErrorText - 1] = '\0';
    errorRaised = 1;
}

int patternErrorRaised(void)
{
    return errorRaised;
}

void patternErrorClear(void)
{
    errorRaised = 0;
    lastErrorText[0] = '\0';
}

const char *patternLastError(void)
{
    return lastErrorText;
}

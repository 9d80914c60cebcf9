// SPDX-License-Identifier: GPL-3.0-or-later
/* The pattern engine's interface for the rest of the library. The record and
 * the node program are described in program.h. */
#ifndef VEZED_PATTERN_H
#define VEZED_PATTERN_H

#include <stdint.h>

struct CompiledPattern;

/* Compiles a NUL-terminated pattern; the caller releases the result with
 * free(). Null when the pattern is malformed: patternLastError() tells why. */
CompiledPattern *patternCompile(const char *text);
/* 1 when the pattern matches somewhere in the subject, else 0. After a 1 the
 * pattern's group bounds describe the match. A 0 can also mean an error
 * (patternLastError() is then not empty): no pattern or subject, a damaged
 * program, or a subject too long to match safely (never one of at most 63
 * bytes). */
int patternMatch(CompiledPattern *pattern, const char *subject);
/* The message of the error of the last patternCompile or patternMatch call,
 * without the "regexp(3): " prefix, or an empty text. */
const char *patternLastError(void);

/* Work of the last patternMatch call: the nodes it stepped through,
 * counting the calls answered by a remembered failure, and the bytes that
 * its repeats counted and the counts they tried; and how deep its
 * recursion went. */
long patternWork(void);
int patternDeepestRecursion(void);

/* Failures are remembered once a call has done this much work (256 unless
 * set): ordinary words never pay for the table. Once a call needed it, the
 * later calls on the same pattern remember after 24 units of work (or this
 * much, when it is less), until this is called again. 0 remembers from the
 * first node on, which the tests use to exercise the table. */
void patternRememberFailuresAfter(long visits);

#endif

/* The pattern engine's interface for the rest of the library. */
#ifndef VEZED_PATTERN_H
#define VEZED_PATTERN_H

#include <stdint.h>

struct CompiledPattern;

/* Compiles a NUL-terminated pattern; the caller releases the result with
 * free(). Null when the pattern is malformed: patternLastError() tells why. */
CompiledPattern *patternCompile(const char *text);
/* 1 when the pattern matches somewhere in the subject, else 0. */
int patternMatch(CompiledPattern *pattern, const char *subject);
/* The message of the last error, or an empty text. */
const char *patternLastError(void);

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
/* The pattern engine's interface for the rest of the library. The record and
 * the node program are described in program.h.
 *
 * Two ways in. The records way keeps nothing between calls: the compile
 * hands its error back as data, and each match runs on a PatternMatcher of
 * the caller's, so that compiles, matchers and patterns never share
 * anything. The hook way (patternCompile, patternMatch) runs on the
 * engine's one default matcher and reports an error through the engine's
 * error hook, which writes "regexp(3): " and the message, with no line end,
 * to standard error, and keeps it for patternLastError(). */
#ifndef VEZED_PATTERN_H
#define VEZED_PATTERN_H

#include <stdint.h>

struct CompiledPattern;
struct PatternMatcher;

/* Why a compile or a match failed. The first group comes from the compile,
 * the second from a match; patternErrorMessage() gives the engine's text. */
enum PatternErrorCode {
    patternErrorNone = 0,
    patternErrorNullArgument,      /* "NULL argument" */
    patternErrorBadRange,          /* "invalid [] range" */
    patternErrorUnmatchedBracket,  /* "unmatched []" */
    patternErrorUnmatchedParen,    /* "unmatched ()" */
    patternErrorNothingToRepeat,   /* "?+* follows nothing" */
    patternErrorNestedRepeat,      /* "nested *?+" */
    patternErrorEmptyRepeat,       /* "*+ operand could be empty" */
    patternErrorTrailingBackslash, /* "trailing \" */
    patternErrorTooManyGroups,     /* "too many ()" */
    patternErrorJunkOnEnd,         /* "junk on end" */
    patternErrorTooBig,            /* "regexp too big" */
    patternErrorOutOfSpace,        /* "out of space" */
    patternErrorInternalDisaster,  /* "internal disaster" */
    patternErrorInternalUrp,       /* "internal urp" */
    patternErrorNullParameter,     /* "NULL parameter" */
    patternErrorCorruptedProgram,  /* "corrupted program" */
    patternErrorCorruptedPointers, /* "corrupted pointers" */
    patternErrorMemoryCorruption,  /* "memory corruption" */
    patternErrorInternalFoulup,    /* "internal foulup" */
    patternErrorSubjectTooLong     /* "subject too long" */
};

/* The engine's English message for a code; "" for patternErrorNone and for
 * a code that is not one. */
const char *patternErrorMessage(int32_t code);

/* A failed compile: its code, and the byte of the pattern text at which the
 * compiler stopped (0 for the errors that concern the whole text). */
struct PatternFailure {
    int32_t code;
    int32_t at;
};

/* ---- The records way ---- */

/* Compiles a NUL-terminated pattern; the caller releases the result with
 * free(). Null when it is malformed, with *failure telling why (failure may
 * be null). Writes nothing anywhere. */
CompiledPattern *patternCompileChecked(const char *text, PatternFailure *failure);

/* A matcher: the working state of matches and its table of known failures
 * (about 800 KB, made only as it is used). Null when it cannot be had. */
PatternMatcher *patternMatcherCreate(void);
void patternMatcherDestroy(PatternMatcher *matcher);

/* 1 when the pattern matches somewhere in the subject, else 0. After a 1
 * the pattern's group bounds describe the match. A 0 can also mean an error
 * (patternMatcherError() is then not patternErrorNone): no pattern or
 * subject, a damaged program, or a subject too long to match safely (never
 * one of at most 63 bytes). A pattern holds the bounds of its last match,
 * so it is matched by one matcher at a time. */
int patternMatchWith(PatternMatcher *matcher, CompiledPattern *pattern, const char *subject);
/* The PatternErrorCode of the matcher's last call. */
int32_t patternMatcherError(const PatternMatcher *matcher);

/* Work of the matcher's last call: the nodes it stepped through, counting
 * the calls answered by a remembered failure, and the bytes that its
 * repeats counted and the counts they tried; and how deep its recursion
 * went. */
long patternMatcherWork(const PatternMatcher *matcher);
int patternMatcherDeepestRecursion(const PatternMatcher *matcher);

/* Failures are remembered once a call has done this much work (256 unless
 * set): ordinary words never pay for the table. Once a call needed it, the
 * later calls on the same pattern remember after 24 units of work (or this
 * much, when it is less), until this is called again. 0 remembers from the
 * first node on, which the tests use to exercise the table. */
void patternMatcherRememberAfter(PatternMatcher *matcher, long visits);

/* ---- The hook way: the engine's default matcher and error hook ---- */

/* patternCompileChecked, with a failure told through the error hook. */
CompiledPattern *patternCompile(const char *text);
/* patternMatchWith on the default matcher, with an error told through the
 * error hook. */
int patternMatch(CompiledPattern *pattern, const char *subject);
/* The error hook itself, for an error that the records way handed back:
 * writes "regexp(3): " and its message to standard error (nothing for
 * patternErrorNone) and makes it patternLastError(). */
void patternReportError(int32_t code);
/* The message of the error of the last patternCompile or patternMatch call,
 * without the "regexp(3): " prefix, or an empty text. */
const char *patternLastError(void);

/* The default matcher's patternMatcherWork, patternMatcherDeepestRecursion
 * and patternMatcherRememberAfter. */
long patternWork(void);
int patternDeepestRecursion(void);
void patternRememberFailuresAfter(long visits);

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
/* The vezed search library: the three functions that the window programs
 * import. Each returns a 32-bit integer, which the windows ignore. They
 * work on the library's default handle: the loaded word list and the state
 * of its searches. */
#ifndef VEZED_H
#define VEZED_H

#include <stdint.h>

#if defined(__i386__)
#define VEZED_CALL __attribute__((cdecl))
#else
#define VEZED_CALL
#endif

#if defined(_WIN32)
/* VEZED.DLL exports them by ordinal, from vezed.def. */
#define VEZED_API
#else
#define VEZED_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the word list from vezed.dat beside the executable. Always 0. */
VEZED_API int32_t VEZED_CALL vezedInit(void);
/* Searches the word list for the pattern and shows the result in a message
 * box; returns the number of matches (201 when there were too many, -1 when
 * the pattern was refused or the word list could not be read). */
VEZED_API int32_t VEZED_CALL vezedGeriou(const char *pattern);
/* Releases the word list. Always 0. */
VEZED_API int32_t VEZED_CALL vezedExit(void);

#ifdef __cplusplus
}
#endif

#endif

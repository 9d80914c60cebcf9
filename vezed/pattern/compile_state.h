// SPDX-License-Identifier: GPL-3.0-or-later
/* The compiler's working state and its node-building steps, shared by the
 * parser (pattern_compile.cpp) and the emitter (pattern_emit.cpp). */
#ifndef VEZED_PATTERN_COMPILE_STATE_H
#define VEZED_PATTERN_COMPILE_STATE_H

#include <stdint.h>

/* Set up afresh by each patternCompile, and again for its emission pass. */
extern const char *parsePos;        /* current position in the pattern text */
extern int groupCount;              /* number that the next group gets */
extern unsigned char *emitPos;      /* where the next byte goes, or &sizingSentinel */
extern int64_t programSize;         /* bytes counted by the size pass (wide: a huge text must not wrap it) */
extern unsigned char sizingSentinel; /* emitPos at it marks the size pass */

/* Appends a header (kind, 0, 0) and returns it; the sentinel in the size pass. */
unsigned char *emitNode(int kind);
/* Appends one byte. */
void emitByte(int byte);
/* Moves everything from node on three bytes up and puts a header (kind, 0, 0)
 * where node was. */
void insertNode(int kind, unsigned char *node);
/* Links the last node of node's chain to target (backwards for a loop-back). */
void setTail(unsigned char *node, unsigned char *target);
/* For a nodeChoice, links the end of its operand's chain to target. */
void setOperandTail(unsigned char *node, unsigned char *target);

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
/* The compiler's working state and its node-building steps, shared by the
 * parser (pattern_compile.cpp) and the emitter (pattern_emit.cpp). Each
 * compile has a record of its own, so compiles never share anything. */
#ifndef VEZED_PATTERN_COMPILE_STATE_H
#define VEZED_PATTERN_COMPILE_STATE_H

#include <stdint.h>

struct CompileState {
    const char *text;       /* the whole pattern text */
    const char *parsePos;   /* current position in it */
    int groupCount;         /* number that the next group gets */
    unsigned char *emitPos; /* where the next byte goes; unused in the size pass */
    int sizing;             /* non-zero in the size pass: nothing is written */
    int64_t programSize;    /* bytes counted by the size pass (wide: a huge text must not wrap it) */
    unsigned char sentinel; /* what every node is in the size pass: its address only */
    int32_t error;          /* the first PatternErrorCode raised; 0 = none */
    int32_t errorAt;        /* byte of the text at which it was raised */
};

/* Sets up the state for a pass over text: the size pass when program is
 * null, else the emission pass writing from program on. */
void compileStateStart(CompileState *state, const char *text, unsigned char *program);

/* Records the error (the first one only) at the current position; null,
 * for the step to hand straight back. */
unsigned char *compileFail(CompileState *state, int32_t code);

/* Appends a header (kind, 0, 0) and returns it; the sentinel in the size pass. */
unsigned char *emitNode(CompileState *state, int kind);
/* Appends one byte. */
void emitByte(CompileState *state, int byte);
/* Moves everything from node on three bytes up and puts a header (kind, 0, 0)
 * where node was. */
void insertNode(CompileState *state, int kind, unsigned char *node);
/* Links the last node of node's chain to target (backwards for a loop-back). */
void setTail(CompileState *state, unsigned char *node, unsigned char *target);
/* For a nodeChoice, links the end of its operand's chain to target. */
void setOperandTail(CompileState *state, unsigned char *node, unsigned char *target);

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
// Building the node program: appending and inserting node headers and
// linking chains. Each step also runs in the size pass, where it only counts.
#include "compile_state.h"
#include "program.h"

#include <string.h>

void compileStateStart(CompileState *state, const char *text, unsigned char *program)
{
    state->text = text;
    state->parsePos = text;
    state->groupCount = 1;
    state->emitPos = program;
    state->sizing = program == nullptr;
    state->programSize = 1; // the check byte
    state->sentinel = 0;
    state->error = 0;
    state->errorAt = 0;
}

unsigned char *compileFail(CompileState *state, int32_t code)
{
    if (!state->error) {
        state->error = code;
        state->errorAt = (int32_t)(state->parsePos - state->text);
    }
    return nullptr;
}

unsigned char *emitNode(CompileState *state, int kind)
{
    if (state->sizing) {
        state->programSize += 3;
        return &state->sentinel;
    }
    unsigned char *node = state->emitPos;
    node[0] = (unsigned char)kind;
    node[1] = 0;
    node[2] = 0;
    state->emitPos += 3;
    return node;
}

void emitByte(CompileState *state, int byte)
{
    if (state->sizing) {
        state->programSize += 1;
        return;
    }
    *state->emitPos++ = (unsigned char)byte;
}

void insertNode(CompileState *state, int kind, unsigned char *node)
{
    if (state->sizing) {
        state->programSize += 3;
        return;
    }
    // Links inside the moved bytes are relative and nothing outside points
    // into them yet, so the move keeps every link valid.
    memmove(node + 3, node, (size_t)(state->emitPos - node));
    state->emitPos += 3;
    node[0] = (unsigned char)kind;
    node[1] = 0;
    node[2] = 0;
}

void setTail(CompileState *state, unsigned char *node, unsigned char *target)
{
    if (state->sizing)
        return;
    unsigned char *last = node;
    for (unsigned char *next = nextNode(last); next; next = nextNode(last))
        last = next;
    long distance = nodeKind(last) == nodeLoopBack ? last - target : target - last;
    last[1] = (unsigned char)((distance >> 8) & 0xFF);
    last[2] = (unsigned char)(distance & 0xFF);
}

void setOperandTail(CompileState *state, unsigned char *node, unsigned char *target)
{
    if (state->sizing || !node || nodeKind(node) != nodeChoice)
        return;
    setTail(state, nodeOperand(node), target);
}

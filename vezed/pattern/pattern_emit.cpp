// SPDX-License-Identifier: GPL-3.0-or-later
// Building the node program: appending and inserting node headers and
// linking chains. Each step also runs in the size pass, where it only counts.
#include "compile_state.h"
#include "program.h"

#include <string.h>

const char *parsePos;
int groupCount;
unsigned char *emitPos;
int64_t programSize;
unsigned char sizingSentinel;

namespace {

int sizing(void)
{
    return emitPos == &sizingSentinel;
}

} // namespace

unsigned char *emitNode(int kind)
{
    if (sizing()) {
        programSize += 3;
        return &sizingSentinel;
    }
    unsigned char *node = emitPos;
    node[0] = (unsigned char)kind;
    node[1] = 0;
    node[2] = 0;
    emitPos += 3;
    return node;
}

void emitByte(int byte)
{
    if (sizing()) {
        programSize += 1;
        return;
    }
    *emitPos++ = (unsigned char)byte;
}

void insertNode(int kind, unsigned char *node)
{
    if (sizing()) {
        programSize += 3;
        return;
    }
    // Links inside the moved bytes are relative and nothing outside points
    // into them yet, so the move keeps every link valid.
    memmove(node + 3, node, (size_t)(emitPos - node));
    emitPos += 3;
    node[0] = (unsigned char)kind;
    node[1] = 0;
    node[2] = 0;
}

void setTail(unsigned char *node, unsigned char *target)
{
    if (node == &sizingSentinel)
        return;
    unsigned char *last = node;
    for (unsigned char *next = nextNode(last); next; next = nextNode(last))
        last = next;
    long distance = nodeKind(last) == nodeLoopBack ? last - target : target - last;
    last[1] = (unsigned char)((distance >> 8) & 0xFF);
    last[2] = (unsigned char)(distance & 0xFF);
}

void setOperandTail(unsigned char *node, unsigned char *target)
{
    if (!node || node == &sizingSentinel || nodeKind(node) != nodeChoice)
        return;
    setTail(nodeOperand(node), target);
}

// SPDX-License-Identifier: GPL-3.0-or-later
/* The compiled form of a pattern: the record that the compiler builds and
 * the matcher runs, and the byte-coded node program inside it.
 *
 * Record layout (one heap block, released with one free()):
 *   groupStart[10], groupEnd[10]  bounds of the last match: entry 0 is the
 *                                 whole match, entries 1 to 9 the groups;
 *                                 groupEnd points one past the last byte;
 *                                 null = not set
 *   firstChar                     byte every match begins with; 0 = none
 *   anchored                      non-zero: a match can only begin at the
 *                                 start of the subject
 *   requiredText                  NUL-terminated operand of a nodeLiteral
 *                                 (inside nodes) that every match contains;
 *                                 null = none
 *   requiredLength                its length; 0 when there is none
 *   nodes                         programCheckByte, then the node program
 *
 * Node layout. Every node starts with a three-byte header:
 *   byte 0      kind code (table below)
 *   bytes 1, 2  next offset, unsigned 16 bits, big-endian (high byte first):
 *               the distance from this node's kind byte to the next node's
 *               kind byte, forwards for every kind except nodeLoopBack,
 *               whose next node lies that many bytes before it; 0 = no next
 *               node (the final nodeAccept, and the one-character node
 *               owned by a repeat node)
 *   bytes 3...  operand, for the kinds that have one: either a byte string
 *               ended by NUL, or a node starting right after the header that
 *               heads a sub-chain
 *
 * The program is the check byte, the top-level alternatives, then nodeAccept.
 * Alternatives (of the whole pattern or of a group) are a chain of nodeChoice
 * headers, each followed by its alternative's nodes as operand; the chain and
 * the end of every alternative lead to the closing node (nodeAccept, or
 * nodeGroupEnd n). A program is at most 65534 bytes, check byte included,
 * so every offset fits in 16 bits.
 *
 * Constructs, in memory order (X is the operand's nodes, -> a next link):
 *   group n      nodeGroupStart n -> its choices ... -> nodeGroupEnd n
 *   empty        a nodeEmpty (an alternative with nothing in it)
 *   c* and c+    nodeRepeatFromZero / nodeRepeatFromOne owning the
 *                one-character node c (offset 0)
 *   X*           [choice A][X][loop-back][choice B][empty]: X -> loop-back
 *                -> back to A; A -> B; B's operand and next are the empty
 *   X+           [X][choice A][loop-back][choice B][empty]: X -> A; A's
 *                operand is the loop-back -> back to X's first node; A -> B
 *   X?           [choice A][X][choice B][empty]: X -> empty; A -> B
 *   and the empty -> whatever follows the piece.
 */
#ifndef VEZED_PATTERN_PROGRAM_H
#define VEZED_PATTERN_PROGRAM_H

#include <stddef.h>
#include <stdint.h>

enum {
    programCheckByte = 156, /* first byte of every program (0x9C) */
    programMaxSize = 65534, /* largest program, check byte included */
    groupSlots = 10         /* entry 0 for the whole match, 1 to 9 for groups */
};

/* Node kinds: code, operand, meaning when matched. */
enum NodeKind {
    nodeAccept = 0,          /* none: end of the program, the match succeeds */
    nodeAtStart = 1,         /* none: the position is the start of the subject */
    nodeAtEnd = 2,           /* none: the position is the subject's NUL */
    nodeAnyChar = 3,         /* none: any one byte except the terminating NUL */
    nodeInSet = 4,           /* member bytes, NUL: one byte that is a member */
    nodeNotInSet = 5,        /* member bytes, NUL: one byte, not the NUL,
                                that is not a member */
    nodeChoice = 6,          /* first node of one alternative: one alternative
                                of a chain of choices, tried in chain order */
    nodeLoopBack = 7,        /* none: matches nothing; its next link points
                                backwards */
    nodeLiteral = 8,         /* one or more bytes, NUL: these bytes in order */
    nodeEmpty = 9,           /* none: matches the empty string */
    nodeRepeatFromZero = 10, /* one one-character node (next offset 0): zero
                                or more bytes it matches, greedy */
    nodeRepeatFromOne = 11,  /* the same, one or more bytes */
    nodeGroupStart = 20,     /* none: 21 to 29, start of group code - 20 */
    nodeGroupEnd = 30        /* none: 31 to 39, end of group code - 30 */
    /* Codes 12 to 20, 30 and above 39 are never produced. The one-character
     * nodes a repeat can own: nodeAnyChar, nodeInSet, nodeNotInSet and a
     * nodeLiteral of exactly one byte. */
};

/* What every compile step reports about the part it compiled. */
enum CompileFlag {
    flagNonEmpty = 1,     /* can never match the empty string */
    flagSingleChar = 2,   /* one one-character node: a repeat's operand */
    flagOptionalStart = 4 /* begins with a piece quantified by '*' or '?' */
};

struct CompiledPattern {
    const char *groupStart[groupSlots];
    const char *groupEnd[groupSlots];
    char firstChar;
    char anchored;
    const char *requiredText;
    int32_t requiredLength;
    unsigned char nodes[]; /* programCheckByte, then the node program */
};

/* Header access. */
inline int nodeKind(const unsigned char *node) { return node[0]; }

/* The group that a node of this kind opens (nodeGroupStart n) or closes
 * (nodeGroupEnd n), 1 to groupSlots - 1; 0 for a node of another kind. */
inline int groupOpenedBy(int kind)
{
    return kind > nodeGroupStart && kind < nodeGroupStart + groupSlots ? kind - nodeGroupStart : 0;
}
inline int groupClosedBy(int kind)
{
    return kind > nodeGroupEnd && kind < nodeGroupEnd + groupSlots ? kind - nodeGroupEnd : 0;
}
inline unsigned nodeOffset(const unsigned char *node) { return (unsigned)node[1] << 8 | node[2]; }
inline unsigned char *nodeOperand(unsigned char *node) { return node + 3; }
inline const unsigned char *nodeOperand(const unsigned char *node) { return node + 3; }

/* The node that the next offset reaches; null for an offset of 0. Inline:
 * the matcher steps through it for every node of every word. */
inline unsigned char *nextNode(unsigned char *node)
{
    unsigned offset = nodeOffset(node);
    if (offset == 0)
        return nullptr;
    return nodeKind(node) == nodeLoopBack ? node - offset : node + offset;
}

inline const unsigned char *nextNode(const unsigned char *node)
{
    return nextNode(const_cast<unsigned char *>(node));
}

/* Walking a program. The node that follows this one in memory, past its
 * header and its byte-string operand if it has one; a node whose operand is
 * a node is followed by that node. */
inline const unsigned char *nodeFollowing(const unsigned char *node)
{
    int kind = nodeKind(node);
    const unsigned char *after = node + 3;
    if (kind == nodeLiteral || kind == nodeInSet || kind == nodeNotInSet) {
        while (*after != 0)
            after++;
        after++;
    }
    return after;
}

/* The nodeAccept that closes the chain of top-level choices: the program's
 * last node. nodes is the program's check byte. */
inline const unsigned char *programAccept(const unsigned char *nodes)
{
    const unsigned char *node = nodes + 1;
    while (nodeKind(node) == nodeChoice && nextNode(node))
        node = nextNode(node);
    return node;
}

/* Offsets that a node of the program can have: up to its final nodeAccept,
 * that one included. */
inline size_t programSpan(const unsigned char *nodes)
{
    return (size_t)(programAccept(nodes) - nodes) + 1;
}

/* Bytes of the program, check byte and final nodeAccept included. */
inline size_t programLength(const unsigned char *nodes)
{
    return (size_t)(programAccept(nodes) - nodes) + 3;
}

/* The program in readable form, one line per node in memory order: its
 * position, its kind, "->" and the position of its next node when it has
 * one, and a byte-string operand in double quotes, as in
 *     7 literal ->13 "ab"
 * Writes at most size - 1 bytes and a NUL, and returns the length of the
 * whole text, as snprintf does. */
size_t programDump(const unsigned char *nodes, char *out, size_t size);

#endif

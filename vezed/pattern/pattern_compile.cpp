// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern compiler: parses a pattern text into the node program of a
// CompiledPattern, in two passes over the text (the first only counts bytes),
// then derives the hints that let the matcher skip hopeless work.
//
// Every step returns the first node it produced (the sizing sentinel in the
// size pass) and null after an error, which its caller hands straight back.
#include "compile_state.h"
#include "pattern.h"
#include "program.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

namespace {

unsigned char *compileAlternatives(int isGroup, int *flags);

int current(void)
{
    return (unsigned char)*parsePos;
}

int isQuantifier(int c)
{
    return c == '*' || c == '+' || c == '?';
}

int isSpecial(int c)
{
    return c != 0 && strchr("^$.[()|?+*\\", c) != nullptr;
}

// A set, after its '['. Members are stored in the order of the text,
// duplicates kept; a range adds the bytes after its first byte up to its last.
unsigned char *compileSet(int *flags)
{
    unsigned char *node;
    if (current() == '^') {
        node = emitNode(nodeNotInSet);
        parsePos++;
    } else {
        node = emitNode(nodeInSet);
    }
    if (current() == ']' || current() == '-')
        emitByte(*parsePos++);
    while (current() != 0 && current() != ']') {
        if (current() != '-') {
            emitByte(*parsePos++);
            continue;
        }
        parsePos++;
        if (current() == ']' || current() == 0) {
            emitByte('-');
            continue;
        }
        // The byte before the '-' in the text is already a member.
        int first = (unsigned char)parsePos[-2];
        int last = current();
        if (first > last) {
            patternError("invalid [] range");
            return nullptr;
        }
        for (int byte = first + 1; byte <= last; byte++)
            emitByte(byte);
        parsePos++;
    }
    emitByte(0);
    if (current() != ']') {
        patternError("unmatched []");
        return nullptr;
    }
    parsePos++;
    *flags = flagNonEmpty | flagSingleChar;
    return node;
}

// A run of ordinary bytes. When a quantifier follows a run of several bytes,
// the last byte is left to be an atom of its own, so that only it repeats.
unsigned char *compileLiteralRun(int *flags)
{
    size_t length = 0;
    while (parsePos[length] != '\0' && !isSpecial((unsigned char)parsePos[length]))
        length++;
    if (length == 0) {
        patternError("internal disaster");
        return nullptr;
    }
    if (length > 1 && isQuantifier((unsigned char)parsePos[length]))
        length--;
    unsigned char *node = emitNode(nodeLiteral);
    for (size_t i = 0; i < length; i++)
        emitByte((unsigned char)*parsePos++);
    emitByte(0);
    *flags = length == 1 ? flagNonEmpty | flagSingleChar : flagNonEmpty;
    return node;
}

unsigned char *compileAtom(int *flags)
{
    *flags = 0;
    int c = current();
    switch (c) {
    case '^':
        parsePos++;
        return emitNode(nodeAtStart);
    case '$':
        parsePos++;
        return emitNode(nodeAtEnd);
    case '.':
        parsePos++;
        *flags = flagNonEmpty | flagSingleChar;
        return emitNode(nodeAnyChar);
    case '[':
        parsePos++;
        return compileSet(flags);
    case '(': {
        parsePos++;
        int groupFlags = 0;
        unsigned char *node = compileAlternatives(1, &groupFlags);
        if (!node)
            return nullptr;
        *flags = groupFlags & (flagNonEmpty | flagOptionalStart);
        return node;
    }
    case '\0':
    case '|':
    case ')':
        patternError("internal urp");
        return nullptr;
    case '?':
    case '+':
    case '*':
        patternError("?+* follows nothing");
        return nullptr;
    case '\\': {
        parsePos++;
        if (current() == 0) {
            patternError("trailing \\");
            return nullptr;
        }
        unsigned char *node = emitNode(nodeLiteral);
        emitByte(*parsePos++);
        emitByte(0);
        *flags = flagNonEmpty | flagSingleChar;
        return node;
    }
    default:
        return compileLiteralRun(flags);
    }
}

// An atom and its quantifier, if any. The returned node heads the piece;
// after an insertion it is the inserted header.
unsigned char *compileQuantified(int *flags)
{
    int atomFlags = 0;
    unsigned char *atom = compileAtom(&atomFlags);
    if (!atom)
        return nullptr;
    int op = current();
    if (!isQuantifier(op)) {
        *flags = atomFlags;
        return atom;
    }
    if (op != '?' && !(atomFlags & flagNonEmpty)) {
        patternError("*+ operand could be empty");
        return nullptr;
    }
    *flags = op == '+' ? flagNonEmpty : flagOptionalStart;

    if (op == '*' && (atomFlags & flagSingleChar)) {
        insertNode(nodeRepeatFromZero, atom);
    } else if (op == '*') {
        // [choice A][X][loop-back][choice B][empty]
        insertNode(nodeChoice, atom);
        unsigned char *loop = emitNode(nodeLoopBack);
        setOperandTail(atom, loop);
        setOperandTail(atom, atom);
        setTail(atom, emitNode(nodeChoice));
        setTail(atom, emitNode(nodeEmpty));
    } else if (op == '+' && (atomFlags & flagSingleChar)) {
        insertNode(nodeRepeatFromOne, atom);
    } else if (op == '+') {
        // [X][choice A][loop-back][choice B][empty]
        unsigned char *again = emitNode(nodeChoice);
        setTail(atom, again);
        setTail(emitNode(nodeLoopBack), atom);
        setTail(again, emitNode(nodeChoice));
        setTail(atom, emitNode(nodeEmpty));
    } else {
        // [choice A][X][choice B][empty]
        insertNode(nodeChoice, atom);
        setTail(atom, emitNode(nodeChoice));
        unsigned char *empty = emitNode(nodeEmpty);
        setTail(atom, empty);
        setOperandTail(atom, empty);
    }

    parsePos++;
    if (isQuantifier(current())) {
        patternError("nested *?+");
        return nullptr;
    }
    return atom;
}

// One alternative: a nodeChoice header whose operand is the pieces in order.
unsigned char *compileSequence(int *flags)
{
    *flags = 0;
    unsigned char *choice = emitNode(nodeChoice);
    unsigned char *previous = nullptr;
    while (current() != 0 && current() != '|' && current() != ')') {
        int pieceFlags = 0;
        unsigned char *piece = compileQuantified(&pieceFlags);
        if (!piece)
            return nullptr;
        *flags |= pieceFlags & flagNonEmpty;
        if (!previous)
            *flags |= pieceFlags & flagOptionalStart;
        else
            setTail(previous, piece);
        previous = piece;
    }
    if (!previous)
        emitNode(nodeEmpty);
    return choice;
}

// The alternatives of the whole pattern or of a group, closed by nodeAccept
// or by the group's nodeGroupEnd.
unsigned char *compileAlternatives(int isGroup, int *flags)
{
    *flags = flagNonEmpty;
    int group = 0;
    unsigned char *first = nullptr;
    if (isGroup) {
        if (groupCount >= groupSlots) {
            patternError("too many ()");
            return nullptr;
        }
        group = groupCount++;
        first = emitNode(nodeGroupStart + group);
    }

    for (int alternative = 0;; alternative++) {
        if (alternative > 0) {
            if (current() != '|')
                break;
            parsePos++;
        }
        int sequenceFlags = 0;
        unsigned char *sequence = compileSequence(&sequenceFlags);
        if (!sequence)
            return nullptr;
        if (first)
            setTail(first, sequence);
        else
            first = sequence;
        if (!(sequenceFlags & flagNonEmpty))
            *flags &= ~flagNonEmpty;
        *flags |= sequenceFlags & flagOptionalStart;
    }

    unsigned char *closing = emitNode(isGroup ? nodeGroupEnd + group : nodeAccept);
    setTail(first, closing);
    // Only the nodeChoice headers on this chain have operands to tie.
    for (unsigned char *node = first; node; node = nextNode(node))
        setOperandTail(node, closing);

    if (isGroup) {
        if (current() != ')') {
            patternError("unmatched ()");
            return nullptr;
        }
        parsePos++;
    } else if (current() != 0) {
        patternError(current() == ')' ? "unmatched ()" : "junk on end");
        return nullptr;
    }
    return first;
}

// firstChar, anchored and the required literal, for a pattern with a single
// top-level alternative.
void setHints(CompiledPattern *pattern, int flags)
{
    pattern->firstChar = 0;
    pattern->anchored = 0;
    pattern->requiredText = nullptr;
    pattern->requiredLength = 0;

    const unsigned char *choice = pattern->nodes + 1;
    const unsigned char *after = nextNode(choice);
    if (!after || nodeKind(after) != nodeAccept)
        return;
    const unsigned char *first = nodeOperand(choice);
    if (nodeKind(first) == nodeLiteral)
        pattern->firstChar = (char)nodeOperand(first)[0];
    else if (nodeKind(first) == nodeAtStart)
        pattern->anchored = 1;

    if (!(flags & flagOptionalStart))
        return;
    // Only the top-level chain: literals inside groups, alternatives and
    // repeated parts are not certain to be in every match.
    for (const unsigned char *node = first; node; node = nextNode(node)) {
        if (nodeKind(node) != nodeLiteral)
            continue;
        const char *text = (const char *)nodeOperand(node);
        int32_t length = (int32_t)strlen(text);
        if (length >= pattern->requiredLength) {
            pattern->requiredText = text;
            pattern->requiredLength = length;
        }
    }
}

} // namespace

CompiledPattern *patternCompile(const char *text)
{
    patternErrorClear();
    if (!text) {
        patternError("NULL argument");
        return nullptr;
    }

    // Size pass: nothing is written, every syntax error shows here.
    int flags = 0;
    parsePos = text;
    groupCount = 1;
    emitPos = &sizingSentinel;
    programSize = 1;
    if (!compileAlternatives(0, &flags))
        return nullptr;
    if (programSize > programMaxSize) {
        patternError("regexp too big");
        return nullptr;
    }

    size_t header = offsetof(CompiledPattern, nodes);
    CompiledPattern *pattern = (CompiledPattern *)malloc(header + (size_t)programSize);
    if (!pattern) {
        patternError("out of space");
        return nullptr;
    }
    // The group bounds start out unset rather than undefined.
    memset(pattern, 0, header);

    parsePos = text;
    groupCount = 1;
    emitPos = pattern->nodes;
    emitByte(programCheckByte);
    if (!compileAlternatives(0, &flags)) {
        free(pattern);
        return nullptr;
    }
    setHints(pattern, flags);
    return pattern;
}

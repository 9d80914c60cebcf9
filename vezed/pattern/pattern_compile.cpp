// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern compiler: parses a pattern text into the node program of a
// CompiledPattern, in two passes over the text (the first only counts bytes),
// then derives the hints that let the matcher skip hopeless work.
//
// Every step returns the first node it produced (the sizing sentinel in the
// size pass) and null after an error, which compileFail has recorded in the
// compile's state and which its caller hands straight back.
#include "compile_state.h"
#include "pattern.h"
#include "program.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

namespace {

unsigned char *compileAlternatives(CompileState *s, int isGroup, int *flags);

int current(const CompileState *s)
{
    return (unsigned char)*s->parsePos;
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
unsigned char *compileSet(CompileState *s, int *flags)
{
    unsigned char *node;
    if (current(s) == '^') {
        node = emitNode(s, nodeNotInSet);
        s->parsePos++;
    } else {
        node = emitNode(s, nodeInSet);
    }
    if (current(s) == ']' || current(s) == '-')
        emitByte(s, *s->parsePos++);
    while (current(s) != 0 && current(s) != ']') {
        if (current(s) != '-') {
            emitByte(s, *s->parsePos++);
            continue;
        }
        s->parsePos++;
        if (current(s) == ']' || current(s) == 0) {
            emitByte(s, '-');
            continue;
        }
        // The byte before the '-' in the text is already a member.
        int first = (unsigned char)s->parsePos[-2];
        int last = current(s);
        if (first > last) {
            return compileFail(s, patternErrorBadRange);
        }
        for (int byte = first + 1; byte <= last; byte++)
            emitByte(s, byte);
        s->parsePos++;
    }
    emitByte(s, 0);
    if (current(s) != ']') {
        return compileFail(s, patternErrorUnmatchedBracket);
    }
    s->parsePos++;
    *flags = flagNonEmpty | flagSingleChar;
    return node;
}

// A run of ordinary bytes. When a quantifier follows a run of several bytes,
// the last byte is left to be an atom of its own, so that only it repeats.
unsigned char *compileLiteralRun(CompileState *s, int *flags)
{
    size_t length = 0;
    while (s->parsePos[length] != '\0' && !isSpecial((unsigned char)s->parsePos[length]))
        length++;
    if (length == 0) {
        return compileFail(s, patternErrorInternalDisaster);
    }
    if (length > 1 && isQuantifier((unsigned char)s->parsePos[length]))
        length--;
    unsigned char *node = emitNode(s, nodeLiteral);
    for (size_t i = 0; i < length; i++)
        emitByte(s, (unsigned char)*s->parsePos++);
    emitByte(s, 0);
    *flags = length == 1 ? flagNonEmpty | flagSingleChar : flagNonEmpty;
    return node;
}

unsigned char *compileAtom(CompileState *s, int *flags)
{
    *flags = 0;
    int c = current(s);
    switch (c) {
    case '^':
        s->parsePos++;
        return emitNode(s, nodeAtStart);
    case '$':
        s->parsePos++;
        return emitNode(s, nodeAtEnd);
    case '.':
        s->parsePos++;
        *flags = flagNonEmpty | flagSingleChar;
        return emitNode(s, nodeAnyChar);
    case '[':
        s->parsePos++;
        return compileSet(s, flags);
    case '(': {
        s->parsePos++;
        int groupFlags = 0;
        unsigned char *node = compileAlternatives(s, 1, &groupFlags);
        if (!node)
            return nullptr;
        *flags = groupFlags & (flagNonEmpty | flagOptionalStart);
        return node;
    }
    case '\0':
    case '|':
    case ')':
        return compileFail(s, patternErrorInternalUrp);
    case '?':
    case '+':
    case '*':
        return compileFail(s, patternErrorNothingToRepeat);
    case '\\': {
        s->parsePos++;
        if (current(s) == 0) {
            return compileFail(s, patternErrorTrailingBackslash);
        }
        unsigned char *node = emitNode(s, nodeLiteral);
        emitByte(s, *s->parsePos++);
        emitByte(s, 0);
        *flags = flagNonEmpty | flagSingleChar;
        return node;
    }
    default:
        return compileLiteralRun(s, flags);
    }
}

// An atom and its quantifier, if any. The returned node heads the piece;
// after an insertion it is the inserted header.
unsigned char *compileQuantified(CompileState *s, int *flags)
{
    int atomFlags = 0;
    unsigned char *atom = compileAtom(s, &atomFlags);
    if (!atom)
        return nullptr;
    int op = current(s);
    if (!isQuantifier(op)) {
        *flags = atomFlags;
        return atom;
    }
    if (op != '?' && !(atomFlags & flagNonEmpty)) {
        return compileFail(s, patternErrorEmptyRepeat);
    }
    *flags = op == '+' ? flagNonEmpty : flagOptionalStart;

    if (op == '*' && (atomFlags & flagSingleChar)) {
        insertNode(s, nodeRepeatFromZero, atom);
    } else if (op == '*') {
        // [choice A][X][loop-back][choice B][empty]
        insertNode(s, nodeChoice, atom);
        unsigned char *loop = emitNode(s, nodeLoopBack);
        setOperandTail(s, atom, loop);
        setOperandTail(s, atom, atom);
        setTail(s, atom, emitNode(s, nodeChoice));
        setTail(s, atom, emitNode(s, nodeEmpty));
    } else if (op == '+' && (atomFlags & flagSingleChar)) {
        insertNode(s, nodeRepeatFromOne, atom);
    } else if (op == '+') {
        // [X][choice A][loop-back][choice B][empty]
        unsigned char *again = emitNode(s, nodeChoice);
        setTail(s, atom, again);
        setTail(s, emitNode(s, nodeLoopBack), atom);
        setTail(s, again, emitNode(s, nodeChoice));
        setTail(s, atom, emitNode(s, nodeEmpty));
    } else {
        // [choice A][X][choice B][empty]
        insertNode(s, nodeChoice, atom);
        setTail(s, atom, emitNode(s, nodeChoice));
        unsigned char *empty = emitNode(s, nodeEmpty);
        setTail(s, atom, empty);
        setOperandTail(s, atom, empty);
    }

    s->parsePos++;
    if (isQuantifier(current(s))) {
        return compileFail(s, patternErrorNestedRepeat);
    }
    return atom;
}

// One alternative: a nodeChoice header whose operand is the pieces in order.
unsigned char *compileSequence(CompileState *s, int *flags)
{
    *flags = 0;
    unsigned char *choice = emitNode(s, nodeChoice);
    unsigned char *previous = nullptr;
    while (current(s) != 0 && current(s) != '|' && current(s) != ')') {
        int pieceFlags = 0;
        unsigned char *piece = compileQuantified(s, &pieceFlags);
        if (!piece)
            return nullptr;
        *flags |= pieceFlags & flagNonEmpty;
        if (!previous)
            *flags |= pieceFlags & flagOptionalStart;
        else
            setTail(s, previous, piece);
        previous = piece;
    }
    if (!previous)
        emitNode(s, nodeEmpty);
    return choice;
}

// The alternatives of the whole pattern or of a group, closed by nodeAccept
// or by the group's nodeGroupEnd.
unsigned char *compileAlternatives(CompileState *s, int isGroup, int *flags)
{
    *flags = flagNonEmpty;
    int group = 0;
    unsigned char *first = nullptr;
    if (isGroup) {
        if (s->groupCount >= groupSlots)
            return compileFail(s, patternErrorTooManyGroups);
        group = s->groupCount++;
        first = emitNode(s, nodeGroupStart + group);
    }

    for (int alternative = 0;; alternative++) {
        if (alternative > 0) {
            if (current(s) != '|')
                break;
            s->parsePos++;
        }
        int sequenceFlags = 0;
        unsigned char *sequence = compileSequence(s, &sequenceFlags);
        if (!sequence)
            return nullptr;
        if (first)
            setTail(s, first, sequence);
        else
            first = sequence;
        if (!(sequenceFlags & flagNonEmpty))
            *flags &= ~flagNonEmpty;
        *flags |= sequenceFlags & flagOptionalStart;
    }

    unsigned char *closing = emitNode(s, isGroup ? nodeGroupEnd + group : nodeAccept);
    setTail(s, first, closing);
    // Only the nodeChoice headers on this chain have operands to tie.
    for (unsigned char *node = first; node && !s->sizing; node = nextNode(node))
        setOperandTail(s, node, closing);

    if (isGroup) {
        if (current(s) != ')') {
            return compileFail(s, patternErrorUnmatchedParen);
        }
        s->parsePos++;
    } else if (current(s) != 0) {
        return compileFail(s, current(s) == ')' ? patternErrorUnmatchedParen : patternErrorJunkOnEnd);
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

CompiledPattern *patternCompileChecked(const char *text, PatternFailure *failure)
{
    CompileState state;
    PatternFailure ignored;
    if (!failure)
        failure = &ignored;
    *failure = {patternErrorNone, 0};
    if (!text) {
        failure->code = patternErrorNullArgument;
        return nullptr;
    }

    // Size pass: nothing is written, every syntax error shows here.
    int flags = 0;
    compileStateStart(&state, text, nullptr);
    if (!compileAlternatives(&state, 0, &flags)) {
        *failure = {state.error, state.errorAt};
        return nullptr;
    }
    if (state.programSize > programMaxSize) {
        *failure = {patternErrorTooBig, 0};
        return nullptr;
    }

    size_t header = offsetof(CompiledPattern, nodes);
    CompiledPattern *pattern = (CompiledPattern *)malloc(header + (size_t)state.programSize);
    if (!pattern) {
        *failure = {patternErrorOutOfSpace, 0};
        return nullptr;
    }
    // The group bounds start out unset rather than undefined.
    memset(pattern, 0, header);

    compileStateStart(&state, text, pattern->nodes);
    emitByte(&state, programCheckByte);
    if (!compileAlternatives(&state, 0, &flags)) {
        *failure = {state.error, state.errorAt};
        free(pattern);
        return nullptr;
    }
    setHints(pattern, flags);
    return pattern;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The automaton of a compiled program: one state per place where a byte is
// consumed (a one-character node, each byte of a literal, the operand of a
// repeat), linked through the nodes that consume nothing.
#include "pattern_analysis.h"

#include "program.h"

#include <stdlib.h>
#include <string.h>

namespace {

// Where a state's byte comes from.
struct StateSource {
    const unsigned char *node; // the one-character node, or the literal
    const unsigned char *repeat; // the repeat node owning it, or null
    int byteIndex;             // for a literal: which of its bytes
};

// Working state of one patternAnalyse call.
struct Builder {
    const unsigned char *program;
    size_t span;               // bytes from the check byte to the nodeAccept
    // Filled with -1 at the start; 16 bits are enough because state indexes stay below 256.
    int16_t *keyState;         // state index per key, -1 = none yet
    // Holds the number of the last round that saw each node, so a new walk needs no clearing:
    // raising visitRound makes all old marks stale.
    uint32_t *visitMark;       // closure walk: node offsets already seen
    uint32_t visitRound;
    StateSource sources[analysisMaxStates];
    PatternAutomaton *automaton;
    // Once set it stays set: the walks stop, and patternAnalyse returns 1.
    int failed;
};

void allNonNulBytes(StateSet *set)
{
    stateSetClear(set);
    for (int byte = 1; byte < 256; byte++)
        stateSetAdd(set, byte);
}

// The state for a byte position; key is the position's offset in the
// program, unique among all states.
int stateFor(Builder *b, size_t key, const unsigned char *node, const unsigned char *repeat, int byteIndex)
{
    // Keeps keyState from being indexed past its end; the 0 returned here is a dummy, since failed
    // discards the whole result.
    if (key >= b->span) {
        b->failed = 1;
        return 0;
    }
    // Several paths may lead to one byte position. They must share a state, or the automaton would
    // grow with the paths and loops would never close.
    if (b->keyState[key] >= 0)
        return b->keyState[key];
    PatternAutomaton *a = b->automaton;
    // Program states get indexes 0 to 253 at most. That leaves 254 and 255 for after and before,
    // and keeps 255 free as the placeholder for after while states are being built.
    if (a->stateCount >= analysisMaxStates - 2) { // room for before and after
        b->failed = 1;
        return 0;
    }
    int index = a->stateCount++;
    b->keyState[key] = (int16_t)index;
    b->sources[index] = {node, repeat, byteIndex};
    return index;
}

int oneCharState(Builder *b, const unsigned char *node, const unsigned char *repeat)
{
    return stateFor(b, (size_t)(node - b->program), node, repeat, 0);
}

// Result of one walk over the nodes that consume nothing. The two passes fields are its input:
// whether '^' and '$' hold at this point of the subject.
struct Closure {
    StateSet states;
    int accepts;
    int atStartPasses;
    int atEndPasses;
};

// Everything reachable from node without consuming a byte.
void closureWalk(Builder *b, const unsigned char *node, Closure *c)
{
    while (!b->failed) {
        if (!node || node < b->program + 1 || node >= b->program + b->span) {
            b->failed = 1;
            return;
        }
        size_t offset = (size_t)(node - b->program);
        // Ends the walk on loops and where alternatives join again. What lies behind the node is
        // already in c, as the anchor conditions don't change within a round.
        if (b->visitMark[offset] == b->visitRound)
            return;
        b->visitMark[offset] = b->visitRound;
        const unsigned char *next = nextNode(node);
        int kind = nodeKind(node);
        switch (kind) {
        case nodeAccept:
            c->accepts = 1;
            return;
        case nodeAtStart:
            if (!c->atStartPasses)
                return;
            break;
        case nodeAtEnd:
            if (!c->atEndPasses)
                return;
            break;
        case nodeAnyChar:
        case nodeInSet:
        case nodeNotInSet:
        case nodeLiteral:
            stateSetAdd(&c->states, oneCharState(b, node, nullptr));
            return;
        case nodeChoice:
            // A lone choice, or the last of a chain, is just entered; its operand chain leads on
            // to whatever follows the alternatives.
            if (!next || nodeKind(next) != nodeChoice) {
                next = nodeOperand(node);
                break;
            }
            for (const unsigned char *choice = node; choice && nodeKind(choice) == nodeChoice;
                 choice = nextNode(choice))
                closureWalk(b, nodeOperand(choice), c);
            return;
        case nodeRepeatFromZero:
        case nodeRepeatFromOne: {
            const unsigned char *operand = nodeOperand(node);
            int operandKind = nodeKind(operand);
            if (operandKind != nodeAnyChar && operandKind != nodeInSet && operandKind != nodeNotInSet &&
                operandKind != nodeLiteral) {
                b->failed = 1;
                return;
            }
            // The state belongs to the operand, keyed by the operand's offset; the repeat node is
            // kept with it so that completeState can add the loop to itself.
            stateSetAdd(&c->states, oneCharState(b, operand, node));
            // '+' needs one byte before going on, so the walk stops here; '*' may take none, so
            // the nodes after it are reachable too.
            if (kind == nodeRepeatFromOne)
                return;
            break;
        }
        case nodeLoopBack:
        case nodeEmpty:
            break;
        default:
            // Group nodes only record bounds, which don't affect whether a subject matches, so
            // they are passed like empty nodes. Any other kind makes the analysis fail.
            if (!groupOpenedBy(kind) && !groupClosedBy(kind)) {
                b->failed = 1;
                return;
            }
            break;
        }
        node = next;
    }
}

Closure closureOf(Builder *b, const unsigned char *node, int atStartPasses, int atEndPasses)
{
    Closure c;
    stateSetClear(&c.states);
    c.accepts = 0;
    c.atStartPasses = atStartPasses;
    c.atEndPasses = atEndPasses;
    // Rounds start at 1, since the marks are zeroed at first and 0 must mean unseen.
    b->visitRound++;
    closureWalk(b, node, &c);
    return c;
}

void byteSetOf(const unsigned char *node, int byteIndex, StateSet *set)
{
    stateSetClear(set);
    const unsigned char *operand = nodeOperand(node);
    switch (nodeKind(node)) {
    case nodeAnyChar:
        allNonNulBytes(set);
        break;
    case nodeInSet:
        for (const unsigned char *m = operand; *m; m++)
            stateSetAdd(set, *m);
        break;
    case nodeNotInSet: {
        allNonNulBytes(set);
        // Removes one member: 'a' is 97, so bit 33 of word 1 is cleared.
        for (const unsigned char *m = operand; *m; m++)
            set->bits[*m >> 6] &= ~((uint64_t)1 << (*m & 63));
        break;
    }
    default: // nodeLiteral
        stateSetAdd(set, operand[byteIndex]);
        break;
    }
}

// Fills in the bytes and the successors of state index, which may add
// states.
void completeState(Builder *b, int index)
{
    StateSource source = b->sources[index];
    AutomatonState *state = &b->automaton->states[index];
    byteSetOf(source.node, source.byteIndex, &state->bytes);
    stateSetClear(&state->next);
    state->acceptsAtEnd = 0;
    const unsigned char *after;
    if (source.repeat) {
        // After one byte the repeat may take another, so the state follows itself. This test comes
        // before the literal one because a repeated literal also has a literal as its node.
        stateSetAdd(&state->next, index);
        after = nextNode(source.repeat);
    } else if (nodeKind(source.node) == nodeLiteral &&
               nodeOperand(source.node)[source.byteIndex + 1] != '\0') {
        // The literal's next byte; its key is that byte's own offset.
        int following = stateFor(b, (size_t)(nodeOperand(source.node) + source.byteIndex + 1 - b->program),
                                 source.node, nullptr, source.byteIndex + 1);
        stateSetAdd(&state->next, following);
        return;
    } else {
        after = nextNode(source.node);
    }
    // A byte has been consumed, so '^' can't hold in either walk. The second lets '$' pass and
    // only its accepts is used, because no byte can follow the end. For "ab$" the last state gets
    // acceptsAtEnd but not after among its successors.
    Closure plain = closureOf(b, after, 0, 0);
    Closure atEnd = closureOf(b, after, 0, 1);
    stateSetUnite(&state->next, &plain.states);
    if (plain.accepts)
        stateSetAdd(&state->next, b->automaton->after);
    state->acceptsAtEnd = (uint8_t)(plain.accepts || atEnd.accepts);
}

} // namespace

// Walks from the program's first node for each kind of start position, completes states until no
// new ones turn up, then adds after and before. When it returns 1, the automaton may be partly
// filled and must not be used.
int32_t patternAnalyse(const CompiledPattern *pattern, PatternAutomaton *automaton)
{
    if (!pattern || !automaton || pattern->nodes[0] != programCheckByte)
        return 1;
    Builder *b = (Builder *)malloc(sizeof(Builder));
    if (!b)
        return 1;
    b->program = pattern->nodes;
    b->span = programSpan(pattern->nodes);
    b->keyState = (int16_t *)malloc(b->span * sizeof *b->keyState);
    b->visitMark = (uint32_t *)calloc(b->span, sizeof *b->visitMark);
    b->visitRound = 0;
    b->automaton = automaton;
    // A failed allocation goes the same way as an unsuitable program: the walks below return at
    // once without touching the arrays.
    b->failed = !b->keyState || !b->visitMark;
    if (b->keyState)
        memset(b->keyState, 0xFF, b->span * sizeof *b->keyState);

    automaton->stateCount = 0;
    automaton->before = -1;
    automaton->after = analysisMaxStates - 1; // numbered at the end
    const unsigned char *first = pattern->nodes + 1;
    // Four start conditions: first byte of a non-empty subject, the empty subject, a later
    // position with bytes left, and the very end of a non-empty subject.
    Closure atFirst = closureOf(b, first, 1, 0);
    Closure emptySubject = closureOf(b, first, 1, 1);
    Closure later = closureOf(b, first, 0, 0);
    Closure laterAtEnd = closureOf(b, first, 0, 1);
    // stateCount grows while this runs, so states found by completeState are completed in turn.
    for (int index = 0; !b->failed && index < automaton->stateCount; index++)
        completeState(b, index);

    int32_t result = 1;
    if (!b->failed) {
        // Renumber after to follow the program's states, then add before.
        int after = automaton->stateCount++;
        for (int index = 0; index < after; index++) {
            StateSet *next = &automaton->states[index].next;
            if (stateSetHas(next, analysisMaxStates - 1)) {
                // Drops the placeholder 255, which is bit 63 of the last word, before the real
                // index goes in.
                next->bits[stateSetWords - 1] &= ~((uint64_t)1 << 63);
                stateSetAdd(next, after);
            }
        }
        automaton->after = after;
        AutomatonState *afterState = &automaton->states[after];
        allNonNulBytes(&afterState->bytes);
        stateSetClear(&afterState->next);
        stateSetAdd(&afterState->next, after);
        afterState->acceptsAtEnd = 1;

        automaton->start = atFirst.states;
        // The program can match without consuming anything at the first position, so the entire
        // subject is free.
        if (atFirst.accepts)
            stateSetAdd(&automaton->start, after);
        automaton->acceptsEmpty = (uint8_t)(emptySubject.accepts != 0);
        // For "^a" both later walks stop at '^' and before stays -1. For "$" there are no states
        // to reach, but a match at the end still needs before.
        if (!stateSetEmpty(&later.states) || later.accepts || laterAtEnd.accepts) {
            int before = automaton->stateCount++;
            automaton->before = before;
            AutomatonState *beforeState = &automaton->states[before];
            allNonNulBytes(&beforeState->bytes);
            beforeState->next = later.states;
            // Each byte skipped ahead of the match leaves the automaton in before, while the
            // states of a match starting at the next byte become active beside it.
            stateSetAdd(&beforeState->next, before);
            if (later.accepts)
                stateSetAdd(&beforeState->next, after);
            beforeState->acceptsAtEnd = (uint8_t)(later.accepts || laterAtEnd.accepts);
            stateSetAdd(&automaton->start, before);
        }
        result = 0;
    }
    free(b->keyState);
    free(b->visitMark);
    free(b);
    return result;
}

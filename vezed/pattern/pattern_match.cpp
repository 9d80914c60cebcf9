// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern matcher: a recursive backtracking interpreter of the node
// program, behind three cheap filters that come from the compile-time hints.
//
// Work. Once a call has done more than a word's usual work, failures are
// remembered per (node, position) (match_memo.h), so no (node, position) is
// worked out twice from then on. A repeat node uses the table for its runs
// too: it counts its run only up to the first position at which it is known
// to fail, since from there on every count was tried already, and after a
// failure it marks every position of what it counted. So each repeat node
// counts each position about once, and the loop over counts tries each
// position about once. A running call steps through the nodes up to the
// next call node at most once, so the work of a whole patternMatch is a
// small multiple of program size times subject length, for any subject.
//
// Recursion. Every pending matchNodes call is a distinct (node, position)
// pair: a loop only comes back to a node after consuming a byte, since '*'
// and '+' refuse operands that can match the empty string. Calls start only
// at the first node, at the operands of the choices of a chain with several
// alternatives, and after repeat and group nodes; a pattern of n characters
// has at most 2n + 2 such nodes. The library hands over patterns of at most
// 127 characters, '^' and '$' included (which add none), and subjects of at
// most 63 bytes, so the recursion is at most 252 x 64 = 16128 calls deep,
// below matchDepthLimit. A level takes about 80 bytes of stack optimised
// (about 200 unoptimised), so at most 1.3 MiB (3.3 MiB) of the 8 MiB
// main-thread stack.
//
// Longer subjects stay safe: when the table cannot hold a bit for every
// (node, position), or the recursion would go deeper than matchDepthLimit,
// the matcher reports "subject too long" and answers 0.
#include "match_memo.h"
#include "pattern.h"
#include "program.h"

#include <string.h>

namespace {

enum {
    matchDepthLimit = 16384,
    noLookahead = -1
};

// Working state, set up afresh by each call.
const char *subjectStart;
const char *subjectPos;
const char **currentStarts;
const char **currentEnds;
const unsigned char *currentProgram;
const CompiledPattern *currentPattern;

// Ordinary words are done long before this much work; only then is the
// failure table worth its upkeep. Skipping it earlier changes no answer and
// adds at most this much work.
long memoAfterVisits = 256;
// A pattern one of whose calls needed the table: a search runs it over
// every word, and its later calls take the table in after much less work,
// enough for the words that fail at once to pay nothing for it. Only the
// pointer is kept, so a new pattern at the same address at worst takes it
// in early too; no answer depends on it.
const CompiledPattern *tablePattern;
const long memoAfterVisitsAgain = 24;
long memoAfter;
int memoActive;

// For the tests: the work of the last call (nodes stepped through, calls
// answered from the failure table included, bytes that repeats counted and
// counts they tried) and its deepest recursion.
long work;
int depth;
int deepest;

int matchNodes(const unsigned char *node);

int isMember(const unsigned char *node, int byte)
{
    return strchr((const char *)nodeOperand(node), byte) != nullptr;
}

// How many bytes in a row from subjectPos the one-character node matches;
// leaves subjectPos after them.
int countRepeat(const unsigned char *node)
{
    const char *scan = subjectPos;
    switch (nodeKind(node)) {
    case nodeAnyChar:
        scan += strlen(scan);
        break;
    case nodeLiteral:
        while (*scan == (char)nodeOperand(node)[0])
            scan++;
        break;
    case nodeInSet:
        while (*scan != '\0' && isMember(node, (unsigned char)*scan))
            scan++;
        break;
    case nodeNotInSet:
        while (*scan != '\0' && !isMember(node, (unsigned char)*scan))
            scan++;
        break;
    default:
        patternError("internal foulup");
        return 0;
    }
    int count = (int)(scan - subjectPos);
    subjectPos = scan;
    return count;
}

// Whether the one-character node matches byte; never at the terminating NUL.
int matchesOne(const unsigned char *node, int kind, unsigned char byte)
{
    switch (kind) {
    case nodeAnyChar:
        return byte != '\0';
    case nodeLiteral:
        return byte == nodeOperand(node)[0];
    case nodeInSet:
        return byte != '\0' && isMember(node, byte);
    default: // nodeNotInSet
        return byte != '\0' && !isMember(node, byte);
    }
}

// The greedy repeat once failures are remembered. A repeat that failed at
// a position of a run fails at every later position of the same run, whose
// counts are a subset of its own: so the run is counted only up to the
// first such position, the counts from there on are known failures, and a
// failure marks every position that was counted.
int matchRepeatRemembered(const unsigned char *node, const unsigned char *next, int lookahead, int minimum)
{
    const unsigned char *single = nodeOperand(node);
    int kind = nodeKind(single);
    const char *start = subjectPos;
    if (memoKnownFailure(node, start))
        return 0;
    const char *scan = start;
    int knownFrom = 0;
    while (matchesOne(single, kind, (unsigned char)*scan)) {
        scan++;
        work++;
        if (memoKnownFailure(node, scan)) {
            knownFrom = 1;
            break;
        }
    }
    // Known to fail from scan on: every count that leaves the rest to start
    // at scan + minimum or later was tried there.
    long count = (long)(scan - start) - (knownFrom ? 1 - minimum : 0);
    for (; count >= minimum; count--) {
        work++;
        subjectPos = start + count;
        if (lookahead == noLookahead || (unsigned char)*subjectPos == lookahead) {
            if (matchNodes(next))
                return 1;
            if (patternErrorRaised())
                return 0;
        }
    }
    memoRecordFailures(node, start, scan);
    return 0;
}

// Greedy repeat of the one-character node inside node, then the rest from next.
int matchRepeat(const unsigned char *node, const unsigned char *next)
{
    int lookahead = next && nodeKind(next) == nodeLiteral ? (int)nodeOperand(next)[0] : (int)noLookahead;
    int minimum = nodeKind(node) == nodeRepeatFromOne ? 1 : 0;
    if (memoActive) {
        int kind = nodeKind(nodeOperand(node));
        if (kind != nodeAnyChar && kind != nodeLiteral && kind != nodeInSet && kind != nodeNotInSet) {
            patternError("internal foulup");
            return 0;
        }
        return matchRepeatRemembered(node, next, lookahead, minimum);
    }
    const char *start = subjectPos;
    int count = countRepeat(nodeOperand(node));
    if (patternErrorRaised())
        return 0;
    work += count;
    while (count >= minimum) {
        work++;
        // A literal after the run can only begin at its own first byte.
        if (lookahead == noLookahead || (unsigned char)*subjectPos == lookahead) {
            if (matchNodes(next))
                return 1;
            if (patternErrorRaised())
                return 0;
        }
        count--;
        subjectPos = start + count;
    }
    return 0;
}

// The alternatives of a chain of choices, from node on, in order.
int matchChoices(const unsigned char *node)
{
    while (node && nodeKind(node) == nodeChoice) {
        const char *saved = subjectPos;
        if (matchNodes(nodeOperand(node)))
            return 1;
        if (patternErrorRaised())
            return 0;
        subjectPos = saved;
        node = nextNode(node);
    }
    return 0;
}

// Group bounds are written only once the rest of the program has matched,
// and only while unset: the pass through a group that lies furthest right
// writes first.
int matchGroupNode(const char **bounds, int group, const unsigned char *next)
{
    const char *saved = subjectPos;
    if (!matchNodes(next))
        return 0;
    if (!bounds[group])
        bounds[group] = saved;
    return 1;
}

// The program from node on, down to its nodeAccept, against the subject
// from subjectPos. After a 0, subjectPos is undefined.
int runNodes(const unsigned char *node)
{
    for (;;) {
        work++;
        const unsigned char *next = nextNode(node);
        int kind = nodeKind(node);
        switch (kind) {
        case nodeAccept:
            return 1;
        case nodeAtStart:
            if (subjectPos != subjectStart)
                return 0;
            break;
        case nodeAtEnd:
            if (*subjectPos != '\0')
                return 0;
            break;
        case nodeAnyChar:
            if (*subjectPos == '\0')
                return 0;
            subjectPos++;
            break;
        case nodeInSet:
            if (*subjectPos == '\0' || !isMember(node, (unsigned char)*subjectPos))
                return 0;
            subjectPos++;
            break;
        case nodeNotInSet:
            if (*subjectPos == '\0' || isMember(node, (unsigned char)*subjectPos))
                return 0;
            subjectPos++;
            break;
        case nodeChoice:
            // A single alternative is entered without a choice point.
            if (!next || nodeKind(next) != nodeChoice) {
                next = nodeOperand(node);
                break;
            }
            return matchChoices(node);
        case nodeLoopBack:
        case nodeEmpty:
            break;
        case nodeLiteral: {
            const char *text = (const char *)nodeOperand(node);
            if (*subjectPos != text[0])
                return 0;
            size_t length = strlen(text);
            if (length > 1 && strncmp(subjectPos, text, length) != 0)
                return 0;
            subjectPos += length;
            break;
        }
        case nodeRepeatFromZero:
        case nodeRepeatFromOne:
            return matchRepeat(node, next);
        default:
            if (int group = groupOpenedBy(kind))
                return matchGroupNode(currentStarts, group, next);
            if (int group = groupClosedBy(kind))
                return matchGroupNode(currentEnds, group, next);
            patternError("memory corruption");
            return 0;
        }
        if (!next) {
            patternError("corrupted pointers");
            return 0;
        }
        node = next;
    }
}

int matchNodes(const unsigned char *node)
{
    if (!node) {
        patternError("corrupted pointers");
        return 0;
    }
    const char *entry = subjectPos;
    if (!memoActive && work > memoAfter) {
        memoActive = 1;
        tablePattern = currentPattern;
    }
    if (memoActive && memoKnownFailure(node, entry)) {
        work++;
        return 0;
    }
    if (depth >= matchDepthLimit) {
        patternError("subject too long");
        return 0;
    }
    if (++depth > deepest)
        deepest = depth;
    int matched = runNodes(node);
    depth--;
    if (!matched && memoActive && !patternErrorRaised())
        memoRecordFailure(node, entry);
    return matched;
}

// One attempt at a match that begins at position.
int tryAt(const char *position)
{
    for (int i = 0; i < groupSlots; i++) {
        currentStarts[i] = nullptr;
        currentEnds[i] = nullptr;
    }
    subjectPos = position;
    if (!matchNodes(currentProgram + 1))
        return 0;
    currentEnds[0] = subjectPos;
    currentStarts[0] = position;
    return 1;
}

int containsRequiredText(const CompiledPattern *pattern, const char *subject)
{
    const char *text = pattern->requiredText;
    for (const char *scan = strchr(subject, text[0]); scan; scan = strchr(scan + 1, text[0])) {
        if (strncmp(scan, text, (size_t)pattern->requiredLength) == 0)
            return 1;
    }
    return 0;
}

} // namespace

int patternMatch(CompiledPattern *pattern, const char *subject)
{
    patternErrorClear();
    work = 0;
    depth = 0;
    deepest = 0;
    if (!pattern || !subject) {
        patternError("NULL parameter");
        return 0;
    }
    if (pattern->nodes[0] != programCheckByte) {
        patternError("corrupted program");
        return 0;
    }
    if (pattern->requiredText && !containsRequiredText(pattern, subject))
        return 0;

    subjectStart = subject;
    currentStarts = pattern->groupStart;
    currentEnds = pattern->groupEnd;
    currentProgram = pattern->nodes;
    currentPattern = pattern;
    size_t positions = strlen(subject) + 1;
    if (positions > 64 && programSpan(pattern->nodes) > memoBitCount / positions) {
        patternError("subject too long");
        return 0;
    }
    memoStart(pattern->nodes, subject, positions);
    memoActive = 0;
    memoAfter = pattern == tablePattern && memoAfterVisitsAgain < memoAfterVisits ? memoAfterVisitsAgain
                                                                                 : memoAfterVisits;

    if (pattern->anchored)
        return tryAt(subject);
    if (pattern->firstChar != '\0') {
        for (const char *scan = strchr(subject, pattern->firstChar); scan;
             scan = strchr(scan + 1, pattern->firstChar)) {
            if (tryAt(scan))
                return 1;
            if (patternErrorRaised())
                return 0;
        }
        return 0;
    }
    for (const char *scan = subject;; scan++) {
        if (tryAt(scan))
            return 1;
        if (patternErrorRaised() || *scan == '\0')
            return 0;
    }
}

long patternWork(void)
{
    return work;
}

int patternDeepestRecursion(void)
{
    return deepest;
}

void patternRememberFailuresAfter(long visits)
{
    memoAfterVisits = visits < 0 ? 0 : visits;
    tablePattern = nullptr;
}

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
#include "match_state.h"
#include "pattern.h"
#include "program.h"

#include <stdlib.h>
#include <string.h>

namespace {

enum {
    matchDepthLimit = 16384,
    noLookahead = -1
};

// Ordinary words are done long before this much work; only then is the
// failure table worth its upkeep. Skipping it earlier changes no answer and
// adds at most this much work.
const long memoAfterVisitsDefault = 256;
// A pattern one of whose calls needed the table: a search runs it over
// every word, and its later calls take the table in after much less work,
// enough for the words that fail at once to pay nothing for it. Only the
// pointer is kept, so a new pattern at the same address at worst takes it
// in early too; no answer depends on it.
const long memoAfterVisitsAgain = 24;

int matchNodes(PatternMatcher *m, const unsigned char *node);

// Records the call's error, the first one only.
void matchFail(PatternMatcher *m, int32_t code)
{
    if (!m->error)
        m->error = code;
}

int isMember(const unsigned char *node, int byte)
{
    return strchr((const char *)nodeOperand(node), byte) != nullptr;
}

// How many bytes in a row from subjectPos the one-character node matches;
// leaves subjectPos after them.
int countRepeat(PatternMatcher *m, const unsigned char *node)
{
    const char *scan = m->subjectPos;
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
        matchFail(m, patternErrorInternalFoulup);
        return 0;
    }
    int count = (int)(scan - m->subjectPos);
    m->subjectPos = scan;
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
int matchRepeatRemembered(PatternMatcher *m, const unsigned char *node, const unsigned char *next, int lookahead,
                          int minimum)
{
    const unsigned char *single = nodeOperand(node);
    int kind = nodeKind(single);
    const char *start = m->subjectPos;
    if (memoKnownFailure(&m->memo, node, start))
        return 0;
    const char *scan = start;
    int knownFrom = 0;
    while (matchesOne(single, kind, (unsigned char)*scan)) {
        scan++;
        m->work++;
        if (memoKnownFailure(&m->memo, node, scan)) {
            knownFrom = 1;
            break;
        }
    }
    // Known to fail from scan on: every count that leaves the rest to start
    // at scan + minimum or later was tried there.
    long count = (long)(scan - start) - (knownFrom ? 1 - minimum : 0);
    for (; count >= minimum; count--) {
        m->work++;
        m->subjectPos = start + count;
        if (lookahead == noLookahead || (unsigned char)*m->subjectPos == lookahead) {
            if (matchNodes(m, next))
                return 1;
            if (m->error)
                return 0;
        }
    }
    memoRecordFailures(&m->memo, node, start, scan);
    return 0;
}

// Greedy repeat of the one-character node inside node, then the rest from next.
int matchRepeat(PatternMatcher *m, const unsigned char *node, const unsigned char *next)
{
    int lookahead = next && nodeKind(next) == nodeLiteral ? (int)nodeOperand(next)[0] : (int)noLookahead;
    int minimum = nodeKind(node) == nodeRepeatFromOne ? 1 : 0;
    if (m->memoActive) {
        int kind = nodeKind(nodeOperand(node));
        if (kind != nodeAnyChar && kind != nodeLiteral && kind != nodeInSet && kind != nodeNotInSet) {
            matchFail(m, patternErrorInternalFoulup);
            return 0;
        }
        return matchRepeatRemembered(m, node, next, lookahead, minimum);
    }
    const char *start = m->subjectPos;
    int count = countRepeat(m, nodeOperand(node));
    if (m->error)
        return 0;
    m->work += count;
    while (count >= minimum) {
        m->work++;
        // A literal after the run can only begin at its own first byte.
        if (lookahead == noLookahead || (unsigned char)*m->subjectPos == lookahead) {
            if (matchNodes(m, next))
                return 1;
            if (m->error)
                return 0;
        }
        count--;
        m->subjectPos = start + count;
    }
    return 0;
}

// The alternatives of a chain of choices, from node on, in order.
int matchChoices(PatternMatcher *m, const unsigned char *node)
{
    while (node && nodeKind(node) == nodeChoice) {
        const char *saved = m->subjectPos;
        if (matchNodes(m, nodeOperand(node)))
            return 1;
        if (m->error)
            return 0;
        m->subjectPos = saved;
        node = nextNode(node);
    }
    return 0;
}

// Group bounds are written only once the rest of the program has matched,
// and only while unset: the pass through a group that lies furthest right
// writes first.
int matchGroupNode(PatternMatcher *m, const char **bounds, int group, const unsigned char *next)
{
    const char *saved = m->subjectPos;
    if (!matchNodes(m, next))
        return 0;
    if (!bounds[group])
        bounds[group] = saved;
    return 1;
}

// The program from node on, down to its nodeAccept, against the subject
// from subjectPos. After a 0, subjectPos is undefined.
int runNodes(PatternMatcher *m, const unsigned char *node)
{
    for (;;) {
        m->work++;
        const unsigned char *next = nextNode(node);
        int kind = nodeKind(node);
        switch (kind) {
        case nodeAccept:
            return 1;
        case nodeAtStart:
            if (m->subjectPos != m->subjectStart)
                return 0;
            break;
        case nodeAtEnd:
            if (*m->subjectPos != '\0')
                return 0;
            break;
        case nodeAnyChar:
            if (*m->subjectPos == '\0')
                return 0;
            m->subjectPos++;
            break;
        case nodeInSet:
            if (*m->subjectPos == '\0' || !isMember(node, (unsigned char)*m->subjectPos))
                return 0;
            m->subjectPos++;
            break;
        case nodeNotInSet:
            if (*m->subjectPos == '\0' || isMember(node, (unsigned char)*m->subjectPos))
                return 0;
            m->subjectPos++;
            break;
        case nodeChoice:
            // A single alternative is entered without a choice point.
            if (!next || nodeKind(next) != nodeChoice) {
                next = nodeOperand(node);
                break;
            }
            return matchChoices(m, node);
        case nodeLoopBack:
        case nodeEmpty:
            break;
        case nodeLiteral: {
            const char *text = (const char *)nodeOperand(node);
            if (*m->subjectPos != text[0])
                return 0;
            size_t length = strlen(text);
            if (length > 1 && strncmp(m->subjectPos, text, length) != 0)
                return 0;
            m->subjectPos += length;
            break;
        }
        case nodeRepeatFromZero:
        case nodeRepeatFromOne:
            return matchRepeat(m, node, next);
        default:
            if (int group = groupOpenedBy(kind))
                return matchGroupNode(m, m->currentStarts, group, next);
            if (int group = groupClosedBy(kind))
                return matchGroupNode(m, m->currentEnds, group, next);
            matchFail(m, patternErrorMemoryCorruption);
            return 0;
        }
        if (!next) {
            matchFail(m, patternErrorCorruptedPointers);
            return 0;
        }
        node = next;
    }
}

int matchNodes(PatternMatcher *m, const unsigned char *node)
{
    if (!node) {
        matchFail(m, patternErrorCorruptedPointers);
        return 0;
    }
    const char *entry = m->subjectPos;
    if (!m->memoActive && m->work > m->memoAfter) {
        m->memoActive = 1;
        m->tablePattern = m->currentPattern;
    }
    if (m->memoActive && memoKnownFailure(&m->memo, node, entry)) {
        m->work++;
        return 0;
    }
    if (m->depth >= matchDepthLimit) {
        matchFail(m, patternErrorSubjectTooLong);
        return 0;
    }
    if (++m->depth > m->deepest)
        m->deepest = m->depth;
    int matched = runNodes(m, node);
    m->depth--;
    if (!matched && m->memoActive && !m->error)
        memoRecordFailure(&m->memo, node, entry);
    return matched;
}

// One attempt at a match that begins at position.
int tryAt(PatternMatcher *m, const char *position)
{
    for (int i = 0; i < groupSlots; i++) {
        m->currentStarts[i] = nullptr;
        m->currentEnds[i] = nullptr;
    }
    m->subjectPos = position;
    if (!matchNodes(m, m->currentProgram + 1))
        return 0;
    m->currentEnds[0] = m->subjectPos;
    m->currentStarts[0] = position;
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

PatternMatcher *patternMatcherCreate(void)
{
    // All zero is a ready matcher; most of the failure table is never
    // touched, so its pages are never made.
    return (PatternMatcher *)calloc(1, sizeof(PatternMatcher));
}

void patternMatcherDestroy(PatternMatcher *matcher)
{
    free(matcher);
}

int patternMatchWith(PatternMatcher *m, CompiledPattern *pattern, const char *subject)
{
    if (!m->settingsMade)
        patternMatcherRememberAfter(m, memoAfterVisitsDefault);
    m->error = patternErrorNone;
    m->work = 0;
    m->depth = 0;
    m->deepest = 0;
    if (!pattern || !subject) {
        matchFail(m, patternErrorNullParameter);
        return 0;
    }
    if (pattern->nodes[0] != programCheckByte) {
        matchFail(m, patternErrorCorruptedProgram);
        return 0;
    }
    if (pattern->requiredText && !containsRequiredText(pattern, subject))
        return 0;

    m->subjectStart = subject;
    m->currentStarts = pattern->groupStart;
    m->currentEnds = pattern->groupEnd;
    m->currentProgram = pattern->nodes;
    m->currentPattern = pattern;
    size_t positions = strlen(subject) + 1;
    if (positions > 64 && programSpan(pattern->nodes) > memoBitCount / positions) {
        matchFail(m, patternErrorSubjectTooLong);
        return 0;
    }
    memoStart(&m->memo, pattern->nodes, subject, positions);
    m->memoActive = 0;
    m->memoAfter = pattern == m->tablePattern && memoAfterVisitsAgain < m->memoAfterVisits ? memoAfterVisitsAgain
                                                                                       : m->memoAfterVisits;

    if (pattern->anchored)
        return tryAt(m, subject);
    if (pattern->firstChar != '\0') {
        for (const char *scan = strchr(subject, pattern->firstChar); scan;
             scan = strchr(scan + 1, pattern->firstChar)) {
            if (tryAt(m, scan))
                return 1;
            if (m->error)
                return 0;
        }
        return 0;
    }
    for (const char *scan = subject;; scan++) {
        if (tryAt(m, scan))
            return 1;
        if (m->error || *scan == '\0')
            return 0;
    }
}

int32_t patternMatcherError(const PatternMatcher *matcher)
{
    return matcher->error;
}

long patternMatcherWork(const PatternMatcher *matcher)
{
    return matcher->work;
}

int patternMatcherDeepestRecursion(const PatternMatcher *matcher)
{
    return matcher->deepest;
}

void patternMatcherRememberAfter(PatternMatcher *matcher, long visits)
{
    matcher->settingsMade = 1;
    matcher->memoAfterVisits = visits < 0 ? 0 : visits;
    matcher->tablePattern = nullptr;
}

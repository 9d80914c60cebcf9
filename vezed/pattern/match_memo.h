// SPDX-License-Identifier: GPL-3.0-or-later
/* The matcher's table of known failures. Whether the program matches from a
 * given node at a given subject position depends on nothing else (there are
 * no back-references, and group bounds are written only after success), so a
 * failure found once at (node, position) is never worked out again, with
 * answers and group bounds unchanged. With the repeat nodes' use of it
 * (pattern_match.cpp), the work of one patternMatch is bounded by a small
 * constant times program size times subject length.
 *
 * One bit per (node offset, position); a fixed table, part of each matcher's
 * record, reused for every subject. Only the words that a call set are
 * cleared before the next one, so no call pays for more than it used and
 * nothing is allocated while matching. */
#ifndef VEZED_PATTERN_MATCH_MEMO_H
#define VEZED_PATTERN_MATCH_MEMO_H

#include <stddef.h>
#include <stdint.h>

enum {
    /* 65536 node offsets times 64 positions: every program with a subject
     * of up to 63 bytes fits. */
    memoBitCount = 1 << 22,
    memoWordCount = memoBitCount / 64
};

/* A table that starts all zero is ready for its first memoStart. */
struct MatchMemo {
    uint64_t words[memoWordCount];
    uint32_t touched[memoWordCount]; /* the words set since the last memoStart */
    uint32_t touchedCount;
    const unsigned char *program;
    const char *subject;
    size_t stride;
};

/* Forgets the previous call's failures and sets up for a subject whose
 * positions are subject ... subject + stride - 1. */
void memoStart(MatchMemo *memo, const unsigned char *program, const char *subject, size_t stride);

inline size_t memoIndex(const MatchMemo *memo, const unsigned char *node, const char *position)
{
    return (size_t)(node - memo->program) * memo->stride + (size_t)(position - memo->subject);
}

inline int memoKnownFailure(const MatchMemo *memo, const unsigned char *node, const char *position)
{
    size_t index = memoIndex(memo, node, position);
    return index < memoBitCount && (memo->words[index / 64] >> (index % 64) & 1);
}

inline void memoRecordFailure(MatchMemo *memo, const unsigned char *node, const char *position)
{
    size_t index = memoIndex(memo, node, position);
    if (index >= memoBitCount)
        return;
    uint64_t *word = &memo->words[index / 64];
    if (*word == 0)
        memo->touched[memo->touchedCount++] = (uint32_t)(index / 64);
    *word |= (uint64_t)1 << (index % 64);
}

/* Marks the node as failing at every position from first to last. */
inline void memoRecordFailures(MatchMemo *memo, const unsigned char *node, const char *first, const char *last)
{
    for (const char *position = first; position <= last; position++)
        memoRecordFailure(memo, node, position);
}

#endif

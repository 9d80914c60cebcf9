// SPDX-License-Identifier: GPL-3.0-or-later
// The matcher's table of known failures (match_memo.h).
#include "match_memo.h"

void memoStart(MatchMemo *memo, const unsigned char *program, const char *subject, size_t stride)
{
    for (uint32_t i = 0; i < memo->touchedCount; i++)
        memo->words[memo->touched[i]] = 0;
    memo->touchedCount = 0;
    memo->program = program;
    memo->subject = subject;
    memo->stride = stride;
}

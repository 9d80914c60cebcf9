// SPDX-License-Identifier: GPL-3.0-or-later
// Storage of the matcher's table of known failures (match_memo.h).
#include "match_memo.h"

uint64_t memoWords[memoWordCount];
uint32_t memoTouched[memoWordCount];
uint32_t memoTouchedCount;
const unsigned char *memoProgram;
const char *memoSubject;
size_t memoStride;

void memoStart(const unsigned char *program, const char *subject, size_t stride)
{
    for (uint32_t i = 0; i < memoTouchedCount; i++)
        memoWords[memoTouched[i]] = 0;
    memoTouchedCount = 0;
    memoProgram = program;
    memoSubject = subject;
    memoStride = stride;
}

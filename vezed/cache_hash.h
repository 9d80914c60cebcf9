// SPDX-License-Identifier: GPL-3.0-or-later
/* A fast 64-bit checksum for the word list's cache: four lanes of 64-bit
 * words, each step of a lane a one-to-one function of the lane and of the
 * word it takes, so that any change confined to one lane always changes the
 * result, and other changes do with a chance of 1 in 2^64 to be missed. It
 * guards against damage, not against someone who wants to forge a cache. */
#ifndef VEZED_CACHE_HASH_H
#define VEZED_CACHE_HASH_H

#include <stddef.h>
#include <stdint.h>

struct CacheHash {
    uint64_t lanes[4];
    unsigned char pending[32];
    size_t pendingSize;
    uint64_t total;
};

void cacheHashStart(CacheHash *hash);
void cacheHashAdd(CacheHash *hash, const void *data, size_t size);
uint64_t cacheHashEnd(const CacheHash *hash);

/* The checksum of one run of bytes. */
uint64_t cacheHashOf(const void *data, size_t size);

#endif

// SPDX-License-Identifier: GPL-3.0-or-later
// The cache's checksum. Bytes are taken 32 at a time, eight to each lane,
// read in little-endian order whatever the machine, so that the same bytes
// give the same checksum everywhere.
#include "cache_hash.h"

#include <string.h>

namespace {

const uint64_t multiplier = 0x9E3779B185EBCA87ull; // odd: multiplying is one-to-one
const uint64_t finalMultiplier = 0xC2B2AE3D27D4EB4Full;

inline uint64_t rotateLeft(uint64_t value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

inline uint64_t littleEndian64(const unsigned char *bytes)
{
    uint64_t value;
    memcpy(&value, bytes, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    value = __builtin_bswap64(value);
#endif
    return value;
}

// One step of a lane: exclusive or, multiplication by an odd number and
// rotation are each one-to-one.
inline uint64_t laneStep(uint64_t lane, uint64_t word)
{
    return rotateLeft((lane ^ word) * multiplier, 29);
}

void addBlocks(CacheHash *hash, const unsigned char *bytes, size_t blocks)
{
    uint64_t a = hash->lanes[0], b = hash->lanes[1], c = hash->lanes[2], d = hash->lanes[3];
    for (size_t i = 0; i < blocks; i++, bytes += 32) {
        a = laneStep(a, littleEndian64(bytes));
        b = laneStep(b, littleEndian64(bytes + 8));
        c = laneStep(c, littleEndian64(bytes + 16));
        d = laneStep(d, littleEndian64(bytes + 24));
    }
    hash->lanes[0] = a;
    hash->lanes[1] = b;
    hash->lanes[2] = c;
    hash->lanes[3] = d;
}

} // namespace

void cacheHashStart(CacheHash *hash)
{
    hash->lanes[0] = 0x6B726F617A657231ull;
    hash->lanes[1] = 0x6B726F617A657232ull;
    hash->lanes[2] = 0x6B726F617A657233ull;
    hash->lanes[3] = 0x6B726F617A657234ull;
    hash->pendingSize = 0;
    hash->total = 0;
}

void cacheHashAdd(CacheHash *hash, const void *data, size_t size)
{
    const unsigned char *bytes = static_cast<const unsigned char *>(data);
    hash->total += size;
    if (hash->pendingSize > 0) {
        size_t taken = 32 - hash->pendingSize < size ? 32 - hash->pendingSize : size;
        memcpy(hash->pending + hash->pendingSize, bytes, taken);
        hash->pendingSize += taken;
        bytes += taken;
        size -= taken;
        if (hash->pendingSize < 32)
            return;
        addBlocks(hash, hash->pending, 1);
        hash->pendingSize = 0;
    }
    addBlocks(hash, bytes, size / 32);
    bytes += size / 32 * 32;
    size %= 32;
    memcpy(hash->pending, bytes, size);
    hash->pendingSize = size;
}

uint64_t cacheHashEnd(const CacheHash *hash)
{
    // The last bytes, zero-filled to a whole block, then the length; each
    // lane is folded in through a one-to-one step.
    CacheHash last = *hash;
    if (last.pendingSize > 0) {
        memset(last.pending + last.pendingSize, 0, 32 - last.pendingSize);
        addBlocks(&last, last.pending, 1);
    }
    uint64_t result = last.total;
    for (uint64_t lane : last.lanes)
        result = rotateLeft((result ^ lane) * finalMultiplier, 31);
    result ^= result >> 29;
    result *= multiplier;
    result ^= result >> 32;
    return result;
}

uint64_t cacheHashOf(const void *data, size_t size)
{
    CacheHash hash;
    cacheHashStart(&hash);
    cacheHashAdd(&hash, data, size);
    return cacheHashEnd(&hash);
}

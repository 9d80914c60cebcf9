// SPDX-License-Identifier: GPL-3.0-or-later
// Global memory blocks: a heap block with a header in front of the data.
// Live blocks are kept in a set so that a handle or an address that is not
// a live block is recognised without reading the memory around it.
#include "winshim.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

struct BlockHeader {
    unsigned lockCount;
};

// Keeps the data aligned as malloc's own blocks are.
constexpr size_t headerSize = (sizeof(BlockHeader) + alignof(std::max_align_t) - 1) /
                              alignof(std::max_align_t) * alignof(std::max_align_t);

std::mutex registryLock;
std::unordered_set<const void *> *liveBlocks;
long allocsAllowed = -1;

std::unordered_set<const void *> &registry()
{
    // Never destroyed: blocks may be freed by exit-time code after statics go.
    if (!liveBlocks)
        liveBlocks = new std::unordered_set<const void *>();
    return *liveBlocks;
}

BlockHeader *liveHeader(const void *handle)
{
    if (!handle || !registry().count(handle))
        return nullptr;
    return static_cast<BlockHeader *>(const_cast<void *>(handle));
}

char *dataOf(BlockHeader *header) { return reinterpret_cast<char *>(header) + headerSize; }

} // namespace

extern "C" HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    std::lock_guard<std::mutex> guard(registryLock);
    if (allocsAllowed == 0)
        return nullptr;
    if (bytes > SIZE_MAX - headerSize)
        return nullptr;
    auto *header = static_cast<BlockHeader *>(std::malloc(headerSize + bytes));
    if (!header)
        return nullptr;
    header->lockCount = 0;
    if (flags & GMEM_ZEROINIT)
        std::memset(dataOf(header), 0, bytes);
    registry().insert(header);
    if (allocsAllowed > 0)
        allocsAllowed--;
    return header;
}

extern "C" void *GlobalLock(HGLOBAL block)
{
    std::lock_guard<std::mutex> guard(registryLock);
    BlockHeader *header = liveHeader(block);
    if (!header)
        return nullptr;
    header->lockCount++;
    return dataOf(header);
}

extern "C" HGLOBAL GlobalHandle(const void *address)
{
    std::lock_guard<std::mutex> guard(registryLock);
    if (!address)
        return nullptr;
    // Computed as an integer: the address may belong to no block at all.
    const void *candidate = reinterpret_cast<const void *>(reinterpret_cast<uintptr_t>(address) - headerSize);
    return liveHeader(candidate);
}

extern "C" BOOL GlobalUnlock(HGLOBAL block)
{
    std::lock_guard<std::mutex> guard(registryLock);
    BlockHeader *header = liveHeader(block);
    if (!header || header->lockCount == 0)
        return 0;
    header->lockCount--;
    return header->lockCount > 0;
}

extern "C" HGLOBAL GlobalFree(HGLOBAL block)
{
    std::lock_guard<std::mutex> guard(registryLock);
    if (!block)
        return nullptr;
    BlockHeader *header = liveHeader(block);
    if (!header)
        return block;
    registry().erase(header);
    std::free(header);
    return nullptr;
}

extern "C" long winshimLiveGlobalBlocks(void)
{
    std::lock_guard<std::mutex> guard(registryLock);
    return static_cast<long>(registry().size());
}

extern "C" void winshimLimitGlobalAllocs(long allowed)
{
    std::lock_guard<std::mutex> guard(registryLock);
    allocsAllowed = allowed < 0 ? -1 : allowed;
}

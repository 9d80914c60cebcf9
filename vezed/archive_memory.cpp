// SPDX-License-Identifier: GPL-3.0-or-later
// The allocator of the archive reader and the word store. Blocks kept from
// vezedInit to vezedExit are Windows global memory blocks rather than C heap
// blocks: they belong to the process, not to this library's run-time, and
// the services layer counts them, so that the tests can check that
// vezedExit gives every one back. They are made movable and locked at once:
// the lock gives each an address that holds for its whole life, and
// GlobalHandle finds the block again from that address when it is freed.
#include "archive.h"

#include "winshim.h"

void *archiveAlloc(size_t size)
{
    if (size == 0)
        return nullptr;
    // A block that cannot be had gives a null handle, and locking null gives
    // null.
    return GlobalLock(GlobalAlloc(GMEM_MOVEABLE, size));
}

void archiveFree(void *address)
{
    if (!address)
        return;
    GlobalUnlock(GlobalHandle(address));
    GlobalFree(GlobalHandle(address));
}

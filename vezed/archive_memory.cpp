// The allocator of the archive reader: every block is a movable global
// block, locked as soon as it is made and used only through that address.
#include "archive.h"

#include "winsvc.h"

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

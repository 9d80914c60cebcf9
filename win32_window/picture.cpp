// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include <olectl.h>
#include <string.h>

HBITMAP loadPicture(HINSTANCE instance, int id)
{
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void *data = loaded ? LockResource(loaded) : nullptr;
    DWORD size = found ? SizeofResource(instance, found) : 0;
    if (!data || size == 0)
        return nullptr;

    // The picture service reads from a stream over a movable global block,
    // which the stream frees when it goes.
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy)
        return nullptr;
    void *bytes = GlobalLock(copy);
    memcpy(bytes, data, size);
    GlobalUnlock(copy);
    IStream *stream = nullptr;
    if (CreateStreamOnHGlobal(copy, TRUE, &stream) != S_OK) {
        GlobalFree(copy);
        return nullptr;
    }
    IPicture *picture = nullptr;
    HRESULT decoded = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                     reinterpret_cast<void **>(&picture));
    stream->Release();
    if (decoded != S_OK || !picture)
        return nullptr;
    // The picture owns its bitmap: a copy outlives it.
    OLE_HANDLE handle = 0;
    HBITMAP bitmap = nullptr;
    if (picture->get_Handle(&handle) == S_OK && handle)
        bitmap = static_cast<HBITMAP>(CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP,
                                                0, 0, LR_COPYRETURNORG));
    picture->Release();
    return bitmap;
}

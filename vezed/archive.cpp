// SPDX-License-Identifier: GPL-3.0-or-later
// Reading one entry of the word list archive with the 7z decoder.
#include "archive.h"

#include "7z.h"
#include "7zCrc.h"

// The decoder reads the file through a look-ahead buffer of this size.
#define ARCHIVE_LOOK_SIZE (1 << 15)

#define ARCHIVE_METHOD_STORED 0x00u
#define ARCHIVE_METHOD_LZMA 0x030101u

static void *archiveDecoderAlloc(ISzAllocPtr, size_t size)
{
    return archiveAlloc(size);
}

static void archiveDecoderFree(ISzAllocPtr, void *address)
{
    archiveFree(address);
}

// The folder of the wanted entry must be one stored or LZMA coder reading
// one packed stream, and its unpacked data must fit a 32-bit size. The
// decoder alone would also take folders of four coders.
static SRes archiveCheckFolder(const CSzArEx *database, uint32_t entryIndex)
{
    UInt32 folderIndex = database->FileToFolder[entryIndex];
    if (folderIndex == (UInt32)-1)
        return SZ_OK; // an entry without data
    const CSzAr *folders = &database->db;
    CSzData record;
    record.Data = folders->CodersData + folders->FoCodersOffsets[folderIndex];
    record.Size = folders->FoCodersOffsets[folderIndex + 1] - folders->FoCodersOffsets[folderIndex];
    CSzFolder folder;
    if (SzGetNextFolderItem(&folder, &record) != SZ_OK)
        return SZ_ERROR_ARCHIVE;
    if (folder.NumCoders != 1 || folder.NumPackStreams != 1)
        return SZ_ERROR_UNSUPPORTED;
    UInt32 method = folder.Coders[0].MethodID;
    if (method != ARCHIVE_METHOD_STORED && method != ARCHIVE_METHOD_LZMA)
        return SZ_ERROR_UNSUPPORTED;
    if (SzAr_GetFolderUnpackSize(folders, folderIndex) > UINT32_MAX)
        return SZ_ERROR_UNSUPPORTED;
    return SZ_OK;
}

int32_t archiveReadEntry(const char *path, uint32_t entryIndex, unsigned char **data, uint32_t *size)
{
    *data = nullptr;
    *size = 0;
    FILE *file = fopen(path, "rb");
    if (!file)
        return 1;

    ArchiveStream archiveStream;
    archiveStream.stream.Read = archiveStreamRead;
    archiveStream.stream.Seek = archiveStreamSeek;
    archiveStream.file = file;

    Byte lookBuffer[ARCHIVE_LOOK_SIZE];
    CLookToRead2 look;
    LookToRead2_CreateVTable(&look, 0);
    look.realStream = &archiveStream.stream;
    look.buf = lookBuffer;
    look.bufSize = sizeof lookBuffer;
    LookToRead2_INIT(&look);

    ISzAlloc allocMain = {archiveDecoderAlloc, archiveDecoderFree};
    ISzAlloc allocTemp = {archiveDecoderAlloc, archiveDecoderFree};

    CrcGenerateTable();
    CSzArEx database;
    SzArEx_Init(&database);

    SRes result = SzArEx_Open(&database, &look.vt, &allocMain, &allocTemp);
    if (result == SZ_OK && entryIndex >= database.NumFiles)
        result = SZ_ERROR_FAIL;
    if (result == SZ_OK)
        result = archiveCheckFolder(&database, entryIndex);
    if (result == SZ_OK) {
        UInt32 blockIndex = (UInt32)-1;
        Byte *block = nullptr;
        size_t blockSize = 0;
        size_t entryOffset = 0;
        size_t entrySize = 0;
        result = SzArEx_Extract(&database, &look.vt, entryIndex, &blockIndex, &block, &blockSize, &entryOffset,
                                &entrySize, &allocMain, &allocTemp);
        if (result == SZ_OK) {
            *data = block;
            *size = (uint32_t)blockSize;
        } else {
            archiveFree(block);
        }
    }

    SzArEx_Free(&database, &allocMain);
    fclose(file);
    return result == SZ_OK ? 0 : 1;
}

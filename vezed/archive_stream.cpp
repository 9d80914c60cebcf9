// SPDX-License-Identifier: GPL-3.0-or-later
// The input stream of the archive reader: a buffered file under the 7z
// decoder's seek-stream interface, with the "DIDEDA" signature test.
#include "archive.h"

#include <limits.h>

#include "7z.h"

static FILE *archiveStreamFile(ISeekInStreamPtr stream)
{
    return reinterpret_cast<const ArchiveStream *>(stream)->file;
}

// The decoder tests for the 7z signature. It is shown the 7z signature byte
// where the file holds the "DIDEDA" byte and the complement of it elsewhere,
// so that the decoder accepts exactly the files that begin with "DIDEDA".
static void archiveStreamMaskSignature(unsigned char *bytes, long start, size_t count)
{
    for (long offset = start; offset < ARCHIVE_SIGNATURE_SIZE && (size_t)(offset - start) < count; offset++) {
        unsigned char *byte = bytes + (offset - start);
        if (*byte == (unsigned char)ARCHIVE_SIGNATURE[offset])
            *byte = k7zSignature[offset];
        else
            *byte = (unsigned char)~k7zSignature[offset];
    }
}

SRes archiveStreamRead(ISeekInStreamPtr stream, void *buffer, size_t *size)
{
    FILE *file = archiveStreamFile(stream);
    long start = ftell(file);
    if (start < 0) {
        // Where the bytes come from is unknown: a short count, which the
        // decoder takes as a failure.
        *size = 0;
        return SZ_OK;
    }
    size_t count = fread(buffer, 1, *size, file);
    if (start < ARCHIVE_SIGNATURE_SIZE)
        archiveStreamMaskSignature(static_cast<unsigned char *>(buffer), start, count);
    *size = count;
    return SZ_OK;
}

SRes archiveStreamSeek(ISeekInStreamPtr stream, Int64 *position, ESzSeek origin)
{
    FILE *file = archiveStreamFile(stream);
    Int64 base = 0;
    if (origin == SZ_SEEK_CUR) {
        long current = ftell(file);
        if (current < 0)
            return SZ_ERROR_FAIL;
        base = current;
    } else if (origin == SZ_SEEK_END) {
        if (fseek(file, 0, SEEK_END) != 0)
            return SZ_ERROR_FAIL;
        long end = ftell(file);
        if (end < 0)
            return SZ_ERROR_FAIL;
        base = end;
    } else if (origin != SZ_SEEK_SET) {
        return SZ_ERROR_PARAM;
    }
    // Offsets in the archive are 32-bit: anything beyond fails, as does an
    // offset that the file stream cannot take.
    if (*position < -base || *position > (Int64)UINT32_MAX - base)
        return SZ_ERROR_FAIL;
    Int64 target = base + *position;
    if (target > LONG_MAX || fseek(file, (long)target, SEEK_SET) != 0)
        return SZ_ERROR_FAIL;
    *position = target;
    return SZ_OK;
}

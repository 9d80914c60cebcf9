// SPDX-License-Identifier: GPL-3.0-or-later
/* The reader of the word list archive vezed.dat: a 7z archive whose first
 * six bytes read "DIDEDA" in place of the 7z signature. It hands back the
 * unpacked data of one entry's folder as one global memory block. */
#ifndef VEZED_ARCHIVE_H
#define VEZED_ARCHIVE_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "7zTypes.h"

/* The signature vezed.dat carries at offset 0. */
#define ARCHIVE_SIGNATURE "DIDEDA"
#define ARCHIVE_SIGNATURE_SIZE 6

/* The input stream the 7z decoder reads through: the decoder's seek-stream
 * interface (read = archiveStreamRead, seek = archiveStreamSeek), then the
 * open archive file. */
struct ArchiveStream {
    ISeekInStream stream;
    FILE *file;
};

/* Reads entry entryIndex of the archive at path, opened for reading without
 * text-mode translation. On
 * success (0) *data is a block from archiveAlloc holding the whole unpacked
 * data of the entry's folder and *size its byte count; an entry without
 * data gives null and 0. On failure (1) *data is null and *size 0, and
 * nothing is left open or allocated. */
int32_t archiveReadEntry(const char *path, uint32_t entryIndex, unsigned char **data, uint32_t *size);

/* Reads up to *size bytes into buffer and sets *size to the count read; a
 * short count stands for end of file or a read error. The decoder sees the
 * 7z signature in the place of a "DIDEDA" signature, and a byte that differs
 * from it wherever the file's first six bytes differ from "DIDEDA". Always
 * 0. */
SRes archiveStreamRead(ISeekInStreamPtr stream, void *buffer, size_t *size);

/* Moves to *position counted from origin and sets *position to the new
 * offset from the start of the file. 0 on success; a failure code when the
 * file cannot seek or the new offset does not fit in 32 bits. */
SRes archiveStreamSeek(ISeekInStreamPtr stream, Int64 *position, ESzSeek origin);

/* A movable global block of size bytes, locked: its address, or null when
 * size is 0 or the block cannot be had. */
void *archiveAlloc(size_t size);

/* Unlocks and frees the block locked at address; null does nothing. */
void archiveFree(void *address);

#endif

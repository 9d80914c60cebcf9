// SPDX-License-Identifier: GPL-3.0-or-later
/* The operating system's part of the word list's cache: where the user's
 * cache folder is, the identity of a file, mapping a file into memory, and
 * writing a file under a temporary name that is then renamed into place.
 * Every operation reports failure with its result (and errno on POSIX
 * systems); none shows anything. On a system without an implementation
 * every operation fails, and the library reads the archive as before. */
#ifndef VEZED_CACHE_FILE_H
#define VEZED_CACHE_FILE_H

#include <stddef.h>
#include <stdint.h>

/* Size and modification time of a regular file; with them, where the
 * system can tell, the file's own identity (device and number) and the time
 * of its last change of any kind, which no program can set back: the same
 * identity then means the file was not written since. changeKnown is 0
 * when the last four are not known. */
struct CacheFileIdentity {
    uint64_t size;
    int64_t seconds;
    int64_t nanoseconds;
    int64_t changeSeconds;
    int64_t changeNanoseconds;
    uint64_t device;
    uint64_t number;
    uint32_t changeKnown;
    uint32_t unused;
};

/* 0 and the identity of the regular file at path; 1 otherwise. */
int cacheFileIdentity(const char *path, CacheFileIdentity *identity);

/* The user's cache folder for this program, in folder (size bytes with the
 * terminator): $XDG_CACHE_HOME/kroazer when that is an absolute path, else
 * $HOME/.cache/kroazer. With make, the folders are made when missing. 0 on
 * success; 1 when there is no such folder (nor a way to make it). */
int cacheFileFolder(char *folder, size_t size, int make);

/* Reads at most size bytes from the start of the file at path into buffer:
 * the count read, and the file's whole size in *fileSize; -1 on failure. */
long cacheFileReadStart(const char *path, void *buffer, size_t size, uint64_t *fileSize);

/* Maps the whole file at path, *size bytes (which must be its size), as a
 * private copy: writes to it stay in this process. The address asked for is
 * wanted (null: any); the mapping may lie elsewhere. The mapping's address,
 * or null on failure; with identity, the identity of the file mapped. */
void *cacheFileMap(const char *path, uint64_t size, void *wanted, int writable, CacheFileIdentity *identity);
void cacheFileUnmap(void *address, uint64_t size);

/* An address at which size bytes are free in this process now: a place for
 * the cache to ask for later. Null when none is known. */
void *cacheFileFreeAddress(uint64_t size);

/* Writing a file: the bytes go to a new temporary file beside path, which
 * replaces the file at path in one step when it is complete, so a reader
 * sees the old file or the whole new one. Null on failure. */
struct CacheFileWriter;
CacheFileWriter *cacheFileCreate(const char *path);
/* 0 when all size bytes were written at the end, or at offset. */
int cacheFileWrite(CacheFileWriter *writer, const void *data, size_t size);
int cacheFileWriteAt(CacheFileWriter *writer, uint64_t offset, const void *data, size_t size);
/* Closes and renames into place: 0 on success; on failure the temporary
 * file is removed. Either way the writer is gone. */
int cacheFileCommit(CacheFileWriter *writer);
/* Closes and removes the temporary file. */
void cacheFileAbandon(CacheFileWriter *writer);

/* The time now, in the file times' reckoning: 0 on success. */
int cacheFileNow(int64_t *seconds, int64_t *nanoseconds);

/* Why the last operation failed, as a short text: in text (size bytes,
 * at least 2) or in a text of the system's. */
const char *cacheFileError(char *text, size_t size);

#endif

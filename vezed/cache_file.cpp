// SPDX-License-Identifier: GPL-3.0-or-later
// The cache's file operations: POSIX (mmap, mkstemp, rename). On Windows
// and in the web build (whose files live in memory) there are none: every
// operation fails and the archive is read as before.
#include "cache_file.h"

#if !defined(_WIN32) && !defined(KROAZER_WEB)

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// Makes folder (mode 0700, as cache folders are) unless it is there.
int makeFolder(const char *folder)
{
    if (mkdir(folder, 0700) == 0 || errno == EEXIST)
        return 0;
    return 1;
}

int appendTo(char *folder, size_t size, const char *part)
{
    size_t length = strlen(folder);
    size_t partLength = strlen(part);
    if (length + partLength + 1 > size)
        return 1;
    memcpy(folder + length, part, partLength + 1);
    return 0;
}

} // namespace

struct CacheFileWriter {
    int fd;
    char temporary[4096];
    char path[4096];
};

namespace {

void identityOf(const struct stat *st, CacheFileIdentity *identity)
{
    identity->size = (uint64_t)st->st_size;
    identity->seconds = (int64_t)st->st_mtim.tv_sec;
    identity->nanoseconds = (int64_t)st->st_mtim.tv_nsec;
    identity->changeSeconds = (int64_t)st->st_ctim.tv_sec;
    identity->changeNanoseconds = (int64_t)st->st_ctim.tv_nsec;
    identity->device = (uint64_t)st->st_dev;
    identity->number = (uint64_t)st->st_ino;
    identity->changeKnown = 1;
    identity->unused = 0;
}

} // namespace

int cacheFileIdentity(const char *path, CacheFileIdentity *identity)
{
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return 1;
    identityOf(&st, identity);
    return 0;
}

int cacheFileFolder(char *folder, size_t size, int make)
{
    // The cache home, as the XDG base directory rules set it: a relative
    // $XDG_CACHE_HOME is ignored.
    const char *cacheHome = getenv("XDG_CACHE_HOME");
    const char *home = getenv("HOME");
    if (size == 0)
        return 1;
    folder[0] = '\0';
    if (cacheHome && cacheHome[0] == '/') {
        if (appendTo(folder, size, cacheHome) != 0)
            return 1;
    } else if (home && home[0] == '/') {
        if (appendTo(folder, size, home) != 0 || (make && makeFolder(folder) != 0) ||
            appendTo(folder, size, "/.cache") != 0)
            return 1;
    } else {
        errno = ENOENT;
        return 1;
    }
    if (make && makeFolder(folder) != 0)
        return 1;
    if (appendTo(folder, size, "/kroazer") != 0)
        return 1;
    if (make && makeFolder(folder) != 0)
        return 1;
    return 0;
}

long cacheFileReadStart(const char *path, void *buffer, size_t size, uint64_t *fileSize)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    ssize_t count = -1;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        *fileSize = (uint64_t)st.st_size;
        count = pread(fd, buffer, size, 0);
    }
    close(fd);
    return (long)count;
}

void *cacheFileMap(const char *path, uint64_t size, void *wanted, int writable, CacheFileIdentity *identity)
{
    if (size == 0 || size > SIZE_MAX)
        return nullptr;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    void *address = MAP_FAILED;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (uint64_t)st.st_size == size)
        address = mmap(wanted, (size_t)size, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (address != MAP_FAILED && identity)
        identityOf(&st, identity);
    return address == MAP_FAILED ? nullptr : address;
}

void cacheFileUnmap(void *address, uint64_t size)
{
    if (address)
        munmap(address, (size_t)size);
}

void *cacheFileFreeAddress(uint64_t size)
{
    if (size == 0 || size > SIZE_MAX)
        return nullptr;
    void *address = mmap(nullptr, (size_t)size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        return nullptr;
    munmap(address, (size_t)size);
    return address;
}

CacheFileWriter *cacheFileCreate(const char *path)
{
    CacheFileWriter *writer = static_cast<CacheFileWriter *>(malloc(sizeof(CacheFileWriter)));
    if (!writer)
        return nullptr;
    int length = snprintf(writer->temporary, sizeof writer->temporary, "%s.XXXXXX", path);
    size_t pathLength = strlen(path);
    if (length < 0 || (size_t)length >= sizeof writer->temporary || pathLength >= sizeof writer->path) {
        free(writer);
        errno = ENAMETOOLONG;
        return nullptr;
    }
    memcpy(writer->path, path, pathLength + 1);
    writer->fd = mkstemp(writer->temporary);
    if (writer->fd < 0) {
        free(writer);
        return nullptr;
    }
    return writer;
}

int cacheFileWrite(CacheFileWriter *writer, const void *data, size_t size)
{
    const char *bytes = static_cast<const char *>(data);
    while (size > 0) {
        ssize_t written = write(writer->fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return 1;
        bytes += written;
        size -= (size_t)written;
    }
    return 0;
}

int cacheFileWriteAt(CacheFileWriter *writer, uint64_t offset, const void *data, size_t size)
{
    const char *bytes = static_cast<const char *>(data);
    while (size > 0) {
        ssize_t written = pwrite(writer->fd, bytes, size, (off_t)offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return 1;
        bytes += written;
        offset += (uint64_t)written;
        size -= (size_t)written;
    }
    return 0;
}

int cacheFileCommit(CacheFileWriter *writer)
{
    // Readable by the user alone, as mkstemp made it.
    int result = close(writer->fd) != 0 || rename(writer->temporary, writer->path) != 0;
    if (result) {
        int saved = errno;
        unlink(writer->temporary);
        errno = saved;
    }
    free(writer);
    return result;
}

void cacheFileAbandon(CacheFileWriter *writer)
{
    int saved = errno;
    close(writer->fd);
    unlink(writer->temporary);
    free(writer);
    errno = saved;
}

int cacheFileNow(int64_t *seconds, int64_t *nanoseconds)
{
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return 1;
    *seconds = (int64_t)now.tv_sec;
    *nanoseconds = (int64_t)now.tv_nsec;
    return 0;
}

const char *cacheFileError(void)
{
    return strerror(errno);
}

#else

// No cache here: the library reads the archive at every start.

int cacheFileIdentity(const char *, CacheFileIdentity *) { return 1; }
int cacheFileFolder(char *folder, size_t size, int)
{
    if (size > 0)
        folder[0] = '\0';
    return 1;
}
long cacheFileReadStart(const char *, void *, size_t, uint64_t *) { return -1; }
void *cacheFileMap(const char *, uint64_t, void *, int, CacheFileIdentity *) { return nullptr; }
void cacheFileUnmap(void *, uint64_t) {}
void *cacheFileFreeAddress(uint64_t) { return nullptr; }
CacheFileWriter *cacheFileCreate(const char *) { return nullptr; }
int cacheFileWrite(CacheFileWriter *, const void *, size_t) { return 1; }
int cacheFileWriteAt(CacheFileWriter *, uint64_t, const void *, size_t) { return 1; }
int cacheFileCommit(CacheFileWriter *) { return 1; }
void cacheFileAbandon(CacheFileWriter *) {}
int cacheFileNow(int64_t *, int64_t *) { return 1; }
const char *cacheFileError(void) { return "not available on this system"; }

#endif

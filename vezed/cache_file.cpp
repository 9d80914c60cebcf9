// SPDX-License-Identifier: GPL-3.0-or-later
// The cache's file operations: POSIX (mmap, mkstemp, rename) and Windows
// (file mappings, MoveFileExA). In the web build, whose files live in
// memory, there are none: every operation fails and the archive is read as
// before.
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
    // mkdir makes one level and needs the parent in place, so cacheFileFolder calls this once for
    // each level, outermost first. EEXIST is the usual answer on later runs, or when another
    // process made the folder first.
    if (mkdir(folder, 0700) == 0 || errno == EEXIST)
        return 0;
    return 1;
}

// Extends the string in folder in place, where size is the whole buffer and the 1 added below is
// the terminator. With size 16, "/home/u" and "/.cache" need 7 + 7 + 1 = 15 and fit; "/kroazer"
// would then need 14 + 8 + 1 = 23, so the result is 1 and folder keeps its old text.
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

// One cache file being written: fd is open on temporary until cacheFileCommit renames that to path
// or cacheFileAbandon removes it. Both of these free the writer, so each writer gets exactly one
// of the two calls and is not used afterwards.
struct CacheFileWriter {
    int fd;
    // Holds the template first; mkstemp then writes the real name over its X's, and rename and
    // unlink use that name.
    char temporary[4096];
    char path[4096];
};

namespace {

// Takes a stat result the caller already has, so that a caller with an open file describes that
// very file and not whatever its path names by now.
void identityOf(const struct stat *st, CacheFileIdentity *identity)
{
    identity->size = (uint64_t)st->st_size;
    identity->seconds = (int64_t)st->st_mtim.tv_sec;
    identity->nanoseconds = (int64_t)st->st_mtim.tv_nsec;
    identity->changeSeconds = (int64_t)st->st_ctim.tv_sec;
    identity->changeNanoseconds = (int64_t)st->st_ctim.tv_nsec;
    identity->device = (uint64_t)st->st_dev;
    identity->number = (uint64_t)st->st_ino;
    // stat gives the change time, device and inode number along with the rest, so here the last
    // four are filled in every time.
    identity->changeKnown = 1;
    identity->unused = 0;
}

} // namespace

// stat follows symbolic links, so a link to a regular file gives the identity of its target. On
// failure identity is left untouched.
int cacheFileIdentity(const char *path, CacheFileIdentity *identity)
{
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return 1;
    identityOf(&st, identity);
    return 0;
}

// Builds the path level by level in folder and, with make, creates each level before the next is
// added. For HOME=/home/u these are /home/u, /home/u/.cache and /home/u/.cache/kroazer. Without
// make only the name is put together: success then does not mean that the folder exists.
int cacheFileFolder(char *folder, size_t size, int make)
{
    // The cache home, as the XDG base directory rules set it: a relative
    // $XDG_CACHE_HOME is ignored.
    const char *cacheHome = getenv("XDG_CACHE_HOME");
    const char *home = getenv("HOME");
    if (size == 0)
        return 1;
    // appendTo measures the string already there, so the buffer must hold an empty one before the
    // first call.
    folder[0] = '\0';
    if (cacheHome && cacheHome[0] == '/') {
        if (appendTo(folder, size, cacheHome) != 0)
            return 1;
    } else if (home && home[0] == '/') {
        if (appendTo(folder, size, home) != 0 || (make && makeFolder(folder) != 0) ||
            appendTo(folder, size, "/.cache") != 0)
            return 1;
    } else {
        // getenv does not report a missing variable through errno, so it is set here to give
        // cacheFileError a reason to tell.
        errno = ENOENT;
        return 1;
    }
    // folder is now either $XDG_CACHE_HOME or $HOME/.cache, and its last level may still be
    // missing.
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
    // O_CLOEXEC keeps the descriptor from being inherited by a program the process starts
    // meanwhile.
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    ssize_t count = -1;
    // Asked of the open descriptor, not of the path: a commit may rename a new file over path at
    // any moment, and the size and the bytes must come from the same file.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        *fileSize = (uint64_t)st.st_size;
        count = pread(fd, buffer, size, 0);
    }
    close(fd);
    return (long)count;
}

// wanted is only a hint, as MAP_FIXED is not given: a range already in use is never mapped over,
// and the system picks another place. A caller that depends on the address must compare the result
// with wanted.
void *cacheFileMap(const char *path, uint64_t size, void *wanted, int writable, CacheFileIdentity *identity)
{
    // mmap refuses a length of 0, and on a 32-bit system a larger size would be cut short by the
    // cast to size_t.
    if (size == 0 || size > SIZE_MAX)
        return nullptr;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    void *address = MAP_FAILED;
    // The size must match exactly, because touching mapped pages beyond the end of a file raises
    // SIGBUS. MAP_PRIVATE allows PROT_WRITE although the file is open for reading only, since
    // changed pages are copied and do not reach the file.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (uint64_t)st.st_size == size)
        address = mmap(wanted, (size_t)size, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid after its descriptor is closed.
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

// Lets the system choose a range by reserving one, then gives it back at once. Nothing holds the
// range afterwards, so the address is a suggestion for cacheFileMap's wanted and may be taken by
// the time it is used.
void *cacheFileFreeAddress(uint64_t size)
{
    if (size == 0 || size > SIZE_MAX)
        return nullptr;
    // PROT_NONE claims address space alone; the pages are never accessed.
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
    // The temporary file lies in the same folder as path, as rename cannot move a file from one
    // file system to another.
    int length = snprintf(writer->temporary, sizeof writer->temporary, "%s.XXXXXX", path);
    size_t pathLength = strlen(path);
    // snprintf returns the length it needed, so a value of 4096 or more means the name was cut.
    // The suffix takes 7 characters: a path of 4088 gives 4095 and fits, one of 4089 does not.
    if (length < 0 || (size_t)length >= sizeof writer->temporary || pathLength >= sizeof writer->path) {
        free(writer);
        errno = ENAMETOOLONG;
        return nullptr;
    }
    memcpy(writer->path, path, pathLength + 1);
    // mkstemp both picks an unused name and creates the file, so two processes writing the cache
    // at once get separate files.
    writer->fd = mkstemp(writer->temporary);
    if (writer->fd < 0) {
        free(writer);
        return nullptr;
    }
    return writer;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. A signal that
// interrupts it before anything is written is no failure; a count of 0 is, as otherwise the loop
// might never end.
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

// pwrite leaves the descriptor's own position alone, so the next cacheFileWrite still goes on
// where the last one ended. This allows an earlier part of the file to be filled in after the
// rest.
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

// close comes first because some file systems report a failed write only then; in that case rename
// is skipped and the old cache stays in place.
int cacheFileCommit(CacheFileWriter *writer)
{
    // Readable by the user alone, as mkstemp made it.
    int result = close(writer->fd) != 0 || rename(writer->temporary, writer->path) != 0;
    if (result) {
        // unlink may change errno, and cacheFileError should tell why the commit failed.
        int saved = errno;
        unlink(writer->temporary);
        errno = saved;
    }
    free(writer);
    return result;
}

// Usually called after a failed write, so errno is put back at the end for cacheFileError to
// explain that failure and not one of the clean-up.
void cacheFileAbandon(CacheFileWriter *writer)
{
    int saved = errno;
    close(writer->fd);
    unlink(writer->temporary);
    free(writer);
    errno = saved;
}

// CLOCK_REALTIME counts from the same epoch as st_mtim and st_ctim, so the result can be compared
// with the times in a CacheFileIdentity.
int cacheFileNow(int64_t *seconds, int64_t *nanoseconds)
{
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return 1;
    *seconds = (int64_t)now.tv_sec;
    *nanoseconds = (int64_t)now.tv_nsec;
    return 0;
}

// The caller's buffer is not used here, so the returned pointer is the one to read. Call it before
// anything else that may change errno.
const char *cacheFileError(char *, size_t)
{
    return strerror(errno);
}

#elif defined(_WIN32) && !defined(KROAZER_WEB)

// Windows: the cache folder is %LOCALAPPDATA%\kroazer, read with
// GetEnvironmentVariableA (the system sets LOCALAPPDATA for every user), so
// that the library needs nothing beyond KERNEL32. A file mapped by any
// process cannot be replaced or deleted: a cache in use stays in place, and
// a new one is then not written.

#include <windows.h>

#include <stdio.h>
#include <string.h>

namespace {

// Failures are kept in the thread's last-error slot, as errno on POSIX.
int failWith(DWORD error)
{
    // Sets the error and gives the failure result in one, so that callers can write "return
    // failWith(...)".
    SetLastError(error);
    return 1;
}

int appendTo(char *folder, size_t size, const char *part)
{
    size_t length = strlen(folder);
    size_t partLength = strlen(part);
    if (length + partLength + 1 > size)
        return failWith(ERROR_FILENAME_EXCED_RANGE);
    memcpy(folder + length, part, partLength + 1);
    return 0;
}

// Like mkdir, CreateDirectoryA makes only the last level of the path.
int makeFolder(const char *folder)
{
    if (CreateDirectoryA(folder, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        return 0;
    return failWith(GetLastError());
}

// A FILETIME's 100-nanosecond steps since 1601 as seconds and nanoseconds.
void splitTime(FILETIME time, int64_t *seconds, int64_t *nanoseconds)
{
    // There are 10,000,000 steps in a second: 25,000,003 steps give 2 seconds and 5,000,003 * 100
    // = 500,000,300 nanoseconds. The seconds count from 1601, which does no harm as long as they
    // are compared only with other results of this function.
    uint64_t steps = ((uint64_t)time.dwHighDateTime << 32) | time.dwLowDateTime;
    *seconds = (int64_t)(steps / 10000000);
    *nanoseconds = (int64_t)(steps % 10000000) * 100;
}

// Opened for reading; others may read, write, rename or delete it meanwhile,
// as on POSIX systems.
HANDLE openForReading(const char *path)
{
    // Failure is INVALID_HANDLE_VALUE, not null, and callers must test for that.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file;
}

// The identity of an open regular file. The time of its last change of
// any kind, which every write sets and no program can set back, is kept by
// NTFS and ReFS; FAT's follows the write time, which programs can set, so
// no stamp may vouch for a file there.
int identityOf(HANDLE file, CacheFileIdentity *identity)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info))
        return failWith(GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return failWith(ERROR_ACCESS_DENIED);
    // Clears the change time and changeKnown as well, so they stay 0 unless the file system test
    // below succeeds.
    memset(identity, 0, sizeof *identity);
    identity->size = ((uint64_t)info.nFileSizeHigh << 32) | info.nFileSizeLow;
    splitTime(info.ftLastWriteTime, &identity->seconds, &identity->nanoseconds);
    identity->device = info.dwVolumeSerialNumber;
    identity->number = ((uint64_t)info.nFileIndexHigh << 32) | info.nFileIndexLow;
    FILE_BASIC_INFO basic;
    WCHAR system[MAX_PATH + 1];
    // If any of these queries fails, or the file system is another one, the function still
    // succeeds, with changeKnown 0.
    if (GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) &&
        GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, nullptr, nullptr, system, MAX_PATH + 1) &&
        (lstrcmpiW(system, L"NTFS") == 0 || lstrcmpiW(system, L"ReFS") == 0)) {
        FILETIME change;
        // The change time comes as one 64-bit number in the same 100-nanosecond steps; it is split
        // into a FILETIME so that splitTime serves for it too.
        change.dwLowDateTime = (DWORD)(uint64_t)basic.ChangeTime.QuadPart;
        change.dwHighDateTime = (DWORD)((uint64_t)basic.ChangeTime.QuadPart >> 32);
        splitTime(change, &identity->changeSeconds, &identity->changeNanoseconds);
        identity->changeKnown = 1;
    }
    return 0;
}

} // namespace

// temporary has 32 bytes more than path for the suffix: a dot, two hyphens and three hexadecimal
// numbers of up to 8 digits make 27 characters, and the terminator 28.
struct CacheFileWriter {
    HANDLE file;
    char temporary[MAX_PATH + 32];
    char path[MAX_PATH];
};

int cacheFileIdentity(const char *path, CacheFileIdentity *identity)
{
    HANDLE file = openForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    int result = identityOf(file, identity);
    CloseHandle(file);
    return result;
}

int cacheFileFolder(char *folder, size_t size, int make)
{
    if (size == 0)
        return failWith(ERROR_INSUFFICIENT_BUFFER);
    folder[0] = '\0';
    // On success the length excludes the terminator; when the buffer is too small it is the size
    // needed, terminator included. A length of size or more therefore means that the value did not
    // fit.
    DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", folder, (DWORD)(size > 0x7FFFFFFF ? 0x7FFFFFFF : size));
    // Only a whole absolute path: a drive's (C:\...) or a share's (\\...).
    int absolute = length >= 3 && ((folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/')) ||
                                   (folder[0] == '\\' && folder[1] == '\\'));
    if (length == 0 || length >= size || !absolute) {
        // Leaves an empty string rather than a rejected or partial value.
        folder[0] = '\0';
        return failWith(length == 0 ? ERROR_ENVVAR_NOT_FOUND : ERROR_BAD_PATHNAME);
    }
    // Avoids a doubled separator: "C:\" becomes "C:" and then "C:\kroazer".
    if (folder[length - 1] == '\\' || folder[length - 1] == '/')
        folder[length - 1] = '\0';
    // Only the last level is made; the folder that LOCALAPPDATA names has to exist already.
    if (appendTo(folder, size, "\\kroazer") != 0 || (make && makeFolder(folder) != 0))
        return 1;
    return 0;
}

long cacheFileReadStart(const char *path, void *buffer, size_t size, uint64_t *fileSize)
{
    HANDLE file = openForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    long count = -1;
    CacheFileIdentity identity;
    DWORD got = 0, failure = 0;
    // A long has 32 bits on Windows, so a larger size could give a count that the result cannot
    // hold.
    if (identityOf(file, &identity) == 0 && size <= 0x7FFFFFFF) {
        if (ReadFile(file, buffer, (DWORD)size, &got, nullptr)) {
            *fileSize = identity.size;
            count = (long)got;
        } else {
            // Kept aside because CloseHandle comes before the caller can ask for the error.
            failure = GetLastError();
        }
    }
    CloseHandle(file);
    if (failure)
        SetLastError(failure);
    return count;
}

// The size and the identity are read from the same handle that is mapped, so they describe the
// mapped file even if path is given to another file meanwhile.
void *cacheFileMap(const char *path, uint64_t size, void *wanted, int writable, CacheFileIdentity *identity)
{
    if (size == 0 || size > SIZE_MAX)
        return nullptr;
    HANDLE file = openForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    void *address = nullptr;
    DWORD failure = 0;
    CacheFileIdentity found;
    if (identityOf(file, &found) == 0 && found.size == size) {
        // A copy-on-write view when writable: writes stay in this process.
        HANDLE mapping = CreateFileMappingA(file, nullptr, writable ? PAGE_WRITECOPY : PAGE_READONLY,
                                            (DWORD)(size >> 32), (DWORD)size, nullptr);
        if (mapping) {
            DWORD access = writable ? FILE_MAP_COPY : FILE_MAP_READ;
            if (wanted)
                address = MapViewOfFileEx(mapping, access, 0, 0, (SIZE_T)size, wanted);
            // Unlike mmap, MapViewOfFileEx fails when the wanted range is taken. The second try,
            // with no address, gives the same behaviour as on POSIX: mapped, though perhaps
            // elsewhere.
            if (!address)
                address = MapViewOfFileEx(mapping, access, 0, 0, (SIZE_T)size, nullptr);
            if (!address)
                failure = GetLastError();
            // The view keeps the mapping and the file open.
            CloseHandle(mapping);
        } else {
            failure = GetLastError();
        }
    }
    CloseHandle(file);
    if (failure)
        SetLastError(failure);
    if (address && identity)
        *identity = found;
    return address;
}

// The size is not needed: UnmapViewOfFile releases the whole view that starts at address.
void cacheFileUnmap(void *address, uint64_t)
{
    if (address)
        UnmapViewOfFile(address);
}

void *cacheFileFreeAddress(uint64_t size)
{
    if (size == 0 || size > SIZE_MAX)
        return nullptr;
    // Reservations start at the allocation granularity, as views must.
    void *address = VirtualAlloc(nullptr, (SIZE_T)size, MEM_RESERVE, PAGE_NOACCESS);
    if (!address)
        return nullptr;
    // MEM_RELEASE demands a size of 0 and frees the whole reservation.
    VirtualFree(address, 0, MEM_RELEASE);
    return address;
}

CacheFileWriter *cacheFileCreate(const char *path)
{
    CacheFileWriter *writer = static_cast<CacheFileWriter *>(HeapAlloc(GetProcessHeap(), 0, sizeof(CacheFileWriter)));
    if (!writer) {
        failWith(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    size_t pathLength = strlen(path);
    if (pathLength >= sizeof writer->path) {
        HeapFree(GetProcessHeap(), 0, writer);
        failWith(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    memcpy(writer->path, path, pathLength + 1);
    // A name of this process's own beside the cache; a new one when a
    // file of that name is there.
    static unsigned serial;
    // CREATE_NEW fails if the name exists, so another file is never overwritten. Only that failure
    // is worth a new name, which serial makes different; after any other error, or 16 taken names,
    // the result is null.
    for (int attempt = 0; attempt < 16; attempt++) {
        snprintf(writer->temporary, sizeof writer->temporary, "%s.%lx-%lx-%x", path,
                 (unsigned long)GetCurrentProcessId(), (unsigned long)GetTickCount(), serial++);
        writer->file = CreateFileA(writer->temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (writer->file != INVALID_HANDLE_VALUE)
            return writer;
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    HeapFree(GetProcessHeap(), 0, writer);
    return nullptr;
}

namespace {

// Writes all of data, at the file pointer when at is null and otherwise at the offset in at, which
// moves along with the data. WriteFile takes a 32-bit count, so large data goes in parts:
// 0x90000000 bytes are written as 0x40000000, 0x40000000 and 0x10000000.
int writeAll(HANDLE file, const void *data, size_t size, OVERLAPPED *at)
{
    const char *bytes = static_cast<const char *>(data);
    while (size > 0) {
        DWORD part = size > 0x40000000 ? 0x40000000 : (DWORD)size;
        DWORD written = 0;
        // A write of no bytes counts as failure even if WriteFile reports success, or the loop
        // might not end; with no error code set, a full disk is given as the reason.
        if (!WriteFile(file, bytes, part, &written, at) || written == 0)
            return failWith(written == 0 && GetLastError() == 0 ? ERROR_DISK_FULL : GetLastError());
        bytes += written;
        size -= written;
        if (at) {
            // Added in 64 bits so that the carry reaches the high half: 0xFFFFF000 plus 0x2000
            // gives Offset 0x1000 and OffsetHigh 1.
            uint64_t offset = (((uint64_t)at->OffsetHigh << 32) | at->Offset) + written;
            at->Offset = (DWORD)offset;
            at->OffsetHigh = (DWORD)(offset >> 32);
        }
    }
    return 0;
}

} // namespace

int cacheFileWrite(CacheFileWriter *writer, const void *data, size_t size)
{
    return writeAll(writer->file, data, size, nullptr);
}

int cacheFileWriteAt(CacheFileWriter *writer, uint64_t offset, const void *data, size_t size)
{
    // Written at offset; the end where the next cacheFileWrite goes stays.
    LARGE_INTEGER zero, end;
    zero.QuadPart = 0;
    // A move by 0 from the current position only reads the position.
    if (!SetFilePointerEx(writer->file, zero, &end, FILE_CURRENT))
        return failWith(GetLastError());
    OVERLAPPED at;
    memset(&at, 0, sizeof at);
    at.Offset = (DWORD)offset;
    at.OffsetHigh = (DWORD)(offset >> 32);
    int result = writeAll(writer->file, data, size, &at);
    // WriteFile moves the file pointer even when given an offset, so it is put back here, also
    // after a failed write. An error of the write itself takes precedence over one of the move.
    if (!SetFilePointerEx(writer->file, end, nullptr, FILE_BEGIN) && result == 0)
        result = failWith(GetLastError());
    return result;
}

int cacheFileCommit(CacheFileWriter *writer)
{
    int result = 0;
    // The file was opened without sharing, so it has to be closed before it can be renamed.
    if (!CloseHandle(writer->file))
        result = failWith(GetLastError());
    // Fails while any process has the cache there mapped: it stays.
    else if (!MoveFileExA(writer->temporary, writer->path, MOVEFILE_REPLACE_EXISTING))
        result = failWith(GetLastError());
    if (result)
        DeleteFileA(writer->temporary);
    HeapFree(GetProcessHeap(), 0, writer);
    return result;
}

void cacheFileAbandon(CacheFileWriter *writer)
{
    // Closing and deleting may change the last error, which should still tell why the write was
    // given up.
    DWORD saved = GetLastError();
    CloseHandle(writer->file);
    DeleteFileA(writer->temporary);
    HeapFree(GetProcessHeap(), 0, writer);
    SetLastError(saved);
}

// Goes through splitTime like the file times, so both count from 1601 and can be compared.
int cacheFileNow(int64_t *seconds, int64_t *nanoseconds)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    splitTime(now, seconds, nanoseconds);
    return 0;
}

const char *cacheFileError(char *text, size_t size)
{
    // The system's text for the error, on one line.
    DWORD lastError = GetLastError();
    // English is asked for first, then whatever language the system has. IGNORE_INSERTS leaves
    // placeholders such as %1 as they are, since there are no arguments to fill them.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, lastError,
                                  MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), text, (DWORD)size, nullptr);
    if (length == 0)
        length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, lastError, 0,
                                text, (DWORD)size, nullptr);
    // System messages end in a full stop and a line end: "Access is denied.\r\n" becomes "Access
    // is denied", ready to stand inside a longer message.
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' ' ||
                          text[length - 1] == '.'))
        length--;
    if (length == 0)
        snprintf(text, size, "system error %lu", (unsigned long)lastError);
    else
        text[length] = '\0';
    // Longer messages can have line breaks in the middle too. When the number was printed instead,
    // length is 0 and nothing is done.
    for (DWORD i = 0; i < length; i++)
        if (text[i] == '\r' || text[i] == '\n')
            text[i] = ' ';
    return text;
}

#else

// No cache here: the library reads the archive at every start.

int cacheFileIdentity(const char *, CacheFileIdentity *) { return 1; }
// The folder is emptied even though the call fails, so the caller's buffer holds a valid string.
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
// No writer is ever handed out, so the functions below that take one have nothing to close or
// free.
CacheFileWriter *cacheFileCreate(const char *) { return nullptr; }
int cacheFileWrite(CacheFileWriter *, const void *, size_t) { return 1; }
int cacheFileWriteAt(CacheFileWriter *, uint64_t, const void *, size_t) { return 1; }
int cacheFileCommit(CacheFileWriter *) { return 1; }
void cacheFileAbandon(CacheFileWriter *) {}
int cacheFileNow(int64_t *, int64_t *) { return 1; }
// A fixed text, returned without touching the buffer, as in the POSIX version.
const char *cacheFileError(char *, size_t) { return "not available on this system"; }

#endif

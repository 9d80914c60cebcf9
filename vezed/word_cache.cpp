// SPDX-License-Identifier: GPL-3.0-or-later
// The word list's cache file.
//
// Layout: a header of fixed size, then the line table, the word lengths,
// the word count of each length and the text, each at a multiple of 8
// bytes. The line table holds the lines' addresses as they are when the
// file lies at `base`: a start that gets the file mapped there uses it as it
// is, any other moves every entry by the difference in its private copy.
//
// Checked before anything of it is used: the header's own checksum, the
// format (version, byte order, pointer size, the index's limits), the
// archive (size, time, and a checksum of every byte of it: vezed.dat is
// small enough, about 1.3 MB, for this to cost a fraction of a millisecond),
// the file's size against the layout, and a checksum of every byte after
// the header. That last one reads all 20 MB of the real list's cache, more
// than the rest of a start together; so once it has passed, a stamp file
// notes the cache file's identity, change time included, and a later load
// of the same file, not written since (its change time is set by the
// system at every write and cannot be set back), trusts the checksum taken
// then. A file changed within the last moments is never stamped, so that
// a write within the file times' granularity is not missed.
#include "word_cache.h"

#include "cache_file.h"
#include "cache_hash.h"
#include "formatted.h"
#include "search_index.h"
#include "translation.h"
#include "word_list_state.h"

#include <stdio.h>
#include <string.h>

namespace {

const char cacheMagic[8] = {'k', 'r', 'o', 'a', 'z', 'e', 'r', 0x1A};
const uint32_t byteOrderMark = 0x01020304;
const uint64_t headerRoom = 256; // the body starts here

// The first five fields keep their place in every version, so that any
// other version is told as such.
struct WordCacheHeader {
    char magic[8];
    uint32_t byteOrder;
    uint32_t version;
    uint32_t pointerSize;
    uint32_t maxLength;
    uint32_t noWord;
    uint32_t count;
    uint64_t fileSize;
    uint64_t base;
    uint64_t tableOffset;
    uint64_t lengthsOffset;
    uint64_t groupCountsOffset;
    uint64_t textOffset;
    uint64_t textSize;
    uint64_t archiveSize;
    int64_t archiveSeconds;
    int64_t archiveNanoseconds;
    uint64_t archiveHash;
    uint64_t bodyHash;
    uint64_t headerHash; // of the bytes before it
};
static_assert(sizeof(WordCacheHeader) <= headerRoom, "the header fits its room");

const char stampMagic[8] = {'k', 'r', 'o', 'a', 'z', 'e', 'r', 0x06};

// The stamp file: the cache file whose bytes were found whole, and the
// header they were found whole against.
struct WordCacheStamp {
    char magic[8];
    uint32_t byteOrder;
    uint32_t version;
    uint64_t cacheHeaderHash;
    CacheFileIdentity cache;
    uint64_t stampHash; // of the bytes before it
};

uint64_t roundUp8(uint64_t size) { return (size + 7) & ~(uint64_t)7; }

uint64_t headerHashOf(const WordCacheHeader *header)
{
    return cacheHashOf(header, offsetof(WordCacheHeader, headerHash));
}

// The header of a cache of count lines and textSize bytes of text.
void layOut(WordCacheHeader *header, uint32_t count, uint64_t textSize)
{
    memset(header, 0, sizeof *header);
    memcpy(header->magic, cacheMagic, sizeof cacheMagic);
    header->byteOrder = byteOrderMark;
    header->version = WORD_CACHE_VERSION;
    header->pointerSize = (uint32_t)sizeof(unsigned char *);
    header->maxLength = wordMaxLength;
    header->noWord = indexNoWord;
    header->count = count;
    header->tableOffset = headerRoom;
    header->lengthsOffset = header->tableOffset + roundUp8(((uint64_t)count + 1) * sizeof(unsigned char *));
    header->groupCountsOffset = header->lengthsOffset + roundUp8(count);
    header->textOffset = header->groupCountsOffset + roundUp8((wordMaxLength + 1) * sizeof(uint32_t));
    header->textSize = textSize;
    header->fileSize = header->textOffset + roundUp8(textSize);
}

int sameIdentity(const CacheFileIdentity *a, const CacheFileIdentity *b)
{
    return a->size == b->size && a->seconds == b->seconds && a->nanoseconds == b->nanoseconds;
}

// The archive's size, time and checksum.
int readSource(const char *path, ArchiveSource *found)
{
    if (cacheFileIdentity(path, &found->identity) != 0)
        return 1;
    void *bytes = cacheFileMap(path, found->identity.size, nullptr, 0, nullptr);
    if (!bytes)
        return 1;
    found->hash = cacheHashOf(bytes, (size_t)found->identity.size);
    cacheFileUnmap(bytes, found->identity.size);
    return 0;
}

// The fields that keep their place in every version.
int sameFormat(const WordCacheHeader *header)
{
    return memcmp(header->magic, cacheMagic, sizeof cacheMagic) == 0 && header->byteOrder == byteOrderMark &&
           header->version == WORD_CACHE_VERSION && header->pointerSize == sizeof(unsigned char *);
}

// What a header read from the file says of it: wordCacheUsed when it may
// be the cache of the source.
int32_t judgeHeader(const WordCache *cache, const WordCacheHeader *header, uint64_t fileSize)
{
    const ArchiveSource &source = cache->source;
    if (memcmp(header->magic, cacheMagic, sizeof cacheMagic) != 0)
        return wordCacheDamaged;
    if (header->byteOrder != byteOrderMark || header->version != WORD_CACHE_VERSION ||
        header->pointerSize != sizeof(unsigned char *))
        return wordCacheStale;
    if (header->headerHash != headerHashOf(header))
        return wordCacheDamaged;
    if (header->maxLength != wordMaxLength || header->noWord != indexNoWord)
        return wordCacheStale;
    if (header->archiveSize != source.identity.size || header->archiveSeconds != source.identity.seconds ||
        header->archiveNanoseconds != source.identity.nanoseconds || header->archiveHash != source.hash)
        return wordCacheStale;
    WordCacheHeader expected;
    layOut(&expected, header->count, header->textSize);
    if (header->count == 0 || header->textSize > UINT32_MAX || header->fileSize != expected.fileSize ||
        header->tableOffset != expected.tableOffset || header->lengthsOffset != expected.lengthsOffset ||
        header->groupCountsOffset != expected.groupCountsOffset || header->textOffset != expected.textOffset)
        return wordCacheDamaged;
    if (fileSize != header->fileSize)
        return wordCacheDamaged;
    return wordCacheUsed;
}

void noteOnce(WordList *list, const char *folder)
{
    if (list->cache.noted)
        return;
    list->cache.noted = true;
    char text[256];
    const char *why = cacheFileError(text, sizeof text);
    fprintf(wordListMessages(list), "kroazer: %s\n",
            formatted(_("note: cannot keep the word list's cache in %s (%s); it is read from its archive instead"),
                      folder[0] ? folder : _("the user's cache folder"), why)
                .c_str());
}

// Writes size bytes and the zeros up to the next multiple of 8.
int writePadded(CacheFileWriter *writer, CacheHash *hash, const void *data, uint64_t size)
{
    static const unsigned char zeros[8] = {};
    uint64_t padding = roundUp8(size) - size;
    cacheHashAdd(hash, data, (size_t)size);
    cacheHashAdd(hash, zeros, (size_t)padding);
    return cacheFileWrite(writer, data, (size_t)size) != 0 || cacheFileWrite(writer, zeros, (size_t)padding) != 0;
}

// Writes the table's entries as addresses for a file at base, in pieces,
// and the zeros after it.
int writeTable(CacheFileWriter *writer, CacheHash *hash, const WordStore *store, uint64_t lineBase)
{
    unsigned char *piece[4096];
    uint32_t entries = store->count + 1;
    for (uint32_t first = 0; first < entries; first += 4096) {
        uint32_t n = entries - first < 4096 ? entries - first : 4096;
        for (uint32_t k = 0; k < n; k++)
            piece[k] = (unsigned char *)(uintptr_t)(lineBase + (uint64_t)(store->lines[first + k] - store->data));
        if (first + n < entries) {
            cacheHashAdd(hash, piece, n * sizeof *piece);
            if (cacheFileWrite(writer, piece, n * sizeof *piece) != 0)
                return 1;
        } else if (writePadded(writer, hash, piece, n * sizeof *piece) != 0) {
            return 1;
        }
    }
    return 0;
}

uint64_t stampHashOf(const WordCacheStamp *stamp)
{
    return cacheHashOf(stamp, offsetof(WordCacheStamp, stampHash));
}

int sameFile(const CacheFileIdentity *a, const CacheFileIdentity *b)
{
    return a->changeKnown && b->changeKnown && sameIdentity(a, b) && a->changeSeconds == b->changeSeconds &&
           a->changeNanoseconds == b->changeNanoseconds && a->device == b->device && a->number == b->number;
}

// Whether the stamp vouches for the mapped cache file: the same file,
// unchanged since its bytes were found whole against this header.
int stampVouches(const WordCache *cache, const WordCacheHeader *header, const CacheFileIdentity *mappedFile)
{
    WordCacheStamp stamp;
    uint64_t size = 0;
    return cacheFileReadStart(cache->stampPath, &stamp, sizeof stamp, &size) == (long)sizeof stamp &&
           size == sizeof stamp && memcmp(stamp.magic, stampMagic, sizeof stampMagic) == 0 &&
           stamp.byteOrder == byteOrderMark && stamp.version == WORD_CACHE_VERSION &&
           stamp.stampHash == stampHashOf(&stamp) && stamp.cacheHeaderHash == header->headerHash &&
           sameFile(&stamp.cache, mappedFile);
}

// Whether the file's last change lies far enough before the time now
// (taken before the file was mapped) for any later write to change it.
int settled(const CacheFileIdentity *file, int64_t settle, int64_t nowSeconds, int64_t nowNanoseconds)
{
    if (!file->changeKnown || file->changeSeconds <= 0 || file->changeSeconds < file->seconds)
        return 0;
    int64_t changed = file->changeSeconds * 1000000000 + file->changeNanoseconds;
    int64_t now = nowSeconds * 1000000000 + nowNanoseconds;
    return changed + settle < now;
}

// Notes that the mapped cache file was found whole. Failing to is no
// matter: the next load takes the checksum again.
void writeStamp(const WordCache *cache, const WordCacheHeader *header, const CacheFileIdentity *mappedFile)
{
    WordCacheStamp stamp;
    memset(&stamp, 0, sizeof stamp);
    memcpy(stamp.magic, stampMagic, sizeof stampMagic);
    stamp.byteOrder = byteOrderMark;
    stamp.version = WORD_CACHE_VERSION;
    stamp.cacheHeaderHash = header->headerHash;
    stamp.cache = *mappedFile;
    stamp.stampHash = stampHashOf(&stamp);
    CacheFileWriter *writer = cacheFileCreate(cache->stampPath);
    if (!writer)
        return;
    if (cacheFileWrite(writer, &stamp, sizeof stamp) != 0) {
        cacheFileAbandon(writer);
        return;
    }
    cacheFileCommit(writer);
}

// Whether the mapped cache's line table (already moved to the mapping)
// splits its text at its line feeds, as the store's own reading does, and
// its word lengths are those of its lines.
int sound(const unsigned char *map, const WordCacheHeader *header)
{
    unsigned char *const *lines = reinterpret_cast<unsigned char *const *>(map + header->tableOffset);
    const unsigned char *text = map + header->textOffset, *end = text + header->textSize;
    if (lines[0] != text || lines[header->count] != end)
        return 0;
    for (uint32_t k = 0; k < header->count; k++) {
        const unsigned char *line = lines[k], *next = lines[k + 1];
        if (next <= line || next > end)
            return 0;
        const void *lineFeed = memchr(line, '\n', (size_t)(next - line));
        if (lineFeed ? lineFeed != next - 1 : k + 1 != header->count)
            return 0;
    }
    return searchIndexLengthsFit(lines, header->count, map + header->lengthsOffset,
                                 reinterpret_cast<const uint32_t *>(map + header->groupCountsOffset));
}

} // namespace

namespace {

// The first part of a load: the archive's identity and the cache's header.
// wordCacheUsed when the cache may be the archive's, and *header is its.
int32_t judgeCache(WordList *list, const char *path, WordCacheHeader *header)
{
    WordCache *cache = &list->cache;
    cache->report.made = false;
    cache->haveSource = false;
    cache->haveCachePath = false;
    cache->haveRejected = false;
    if (list->options.cacheOff || readSource(path, &cache->source) != 0)
        return wordCacheNotTried;
    cache->haveSource = true;
    char folder[sizeof cache->cachePath];
    if (cacheFileFolder(folder, sizeof folder, 0) != 0 ||
        snprintf(cache->cachePath, sizeof cache->cachePath, "%s/%s", folder, WORD_CACHE_FILE_NAME) >=
            (int)sizeof cache->cachePath ||
        snprintf(cache->stampPath, sizeof cache->stampPath, "%s/%s", folder, WORD_CACHE_STAMP_NAME) >=
            (int)sizeof cache->stampPath)
        return wordCacheNotTried;
    cache->haveCachePath = true;

    uint64_t fileSize = 0;
    long got = cacheFileReadStart(cache->cachePath, header, sizeof *header, &fileSize);
    if (got < 0)
        return wordCacheMissing;
    if (got < (long)sizeof *header)
        return got >= (long)offsetof(WordCacheHeader, maxLength) &&
                       memcmp(header->magic, cacheMagic, sizeof cacheMagic) == 0 && !sameFormat(header)
                   ? (int32_t)wordCacheStale
                   : (int32_t)wordCacheDamaged;
    return judgeHeader(cache, header, fileSize);
}

// Whether the cache now at cachePath is, by its header, one of the source's
// and of this format, and not the file whose bytes the last load found
// damaged; used when it could not be replaced.
int sameCacheThere(const WordCache *cache)
{
    WordCacheHeader header;
    uint64_t fileSize = 0;
    CacheFileIdentity there;
    const CacheFileIdentity &rejected = cache->rejected;
    if (cacheFileIdentity(cache->cachePath, &there) != 0 ||
        (cache->haveRejected && sameIdentity(&there, &rejected) && there.device == rejected.device &&
         there.number == rejected.number))
        return 0;
    return cacheFileReadStart(cache->cachePath, &header, sizeof header, &fileSize) == (long)sizeof header &&
           judgeHeader(cache, &header, fileSize) == wordCacheUsed;
}

} // namespace

int32_t wordCacheCheck(WordList *list, const char *path)
{
    WordCacheHeader header;
    return judgeCache(list, path, &header);
}

int32_t wordCacheLoad(WordList *list, const char *path)
{
    WordCache *cache = &list->cache;
    WordListCacheReport &report = cache->report;
    WordCacheHeader header;
    report.checked = false;
    report.outcome = judgeCache(list, path, &header);
    if (report.outcome != wordCacheUsed)
        return 1;

    int64_t nowSeconds = 0, nowNanoseconds = 0;
    int haveNow = cacheFileNow(&nowSeconds, &nowNanoseconds) == 0;
    // Mapped where its table expects it, if that place is free.
    CacheFileIdentity mappedFile;
    unsigned char *map = static_cast<unsigned char *>(
        cacheFileMap(cache->cachePath, header.fileSize, (void *)(uintptr_t)header.base, 1, &mappedFile));
    // Another process may have put a new cache in place since the header
    // was read: the mapped header must be the one judged.
    const int sameHeader = map && memcmp(map, &header, sizeof header) == 0;
    int whole = sameHeader;
    if (whole && !stampVouches(cache, &header, &mappedFile)) {
        report.checked = true;
        whole = cacheHashOf(map + headerRoom, (size_t)(header.fileSize - headerRoom)) == header.bodyHash;
    }
    unsigned char **lines = whole ? reinterpret_cast<unsigned char **>(map + header.tableOffset) : nullptr;
    if (whole && (uintptr_t)map != header.base) {
        uintptr_t moved = (uintptr_t)map - (uintptr_t)header.base;
        for (uint32_t k = 0; k <= header.count; k++)
            lines[k] = (unsigned char *)((uintptr_t)lines[k] + moved);
    }
    // Sound checksums say the file is as some program wrote it, not that
    // this one did: the table and the lengths are checked along with them.
    if (whole && report.checked && !sound(map, &header))
        whole = 0;
    if (!whole) {
        if (sameHeader) {
            cache->rejected = mappedFile;
            cache->haveRejected = true;
        }
        cacheFileUnmap(map, header.fileSize);
        report.outcome = wordCacheDamaged;
        return 1;
    }
    if (report.checked && haveNow &&
        settled(&mappedFile, list->options.cacheSettleNanoseconds, nowSeconds, nowNanoseconds))
        writeStamp(cache, &header, &mappedFile);
    cache->mapped = map;
    cache->mappedSize = header.fileSize;
    cache->mappedText = map + header.textOffset;
    cache->mappedLengths = map + header.lengthsOffset;
    cache->mappedGroupCounts = reinterpret_cast<const uint32_t *>(map + header.groupCountsOffset);
    WordStore *store = &list->store;
    store->count = header.count;
    store->lines = lines;
    store->data = map + header.textOffset;
    return 0;
}

void wordCacheLendLengths(WordList *list)
{
    const WordCache *cache = &list->cache;
    if (!cache->mapped)
        return;
    searchIndexLendLengths(&list->index, cache->mappedLengths, cache->mappedGroupCounts);
}

void wordCacheMake(WordList *list, uint32_t size, const char *path)
{
    WordCache *cache = &list->cache;
    const WordStore *store = &list->store;
    const ArchiveSource &source = cache->source;
    char *cachePath = cache->cachePath;
    cache->report.made = false;
    if (list->options.cacheOff || !cache->haveSource || size < list->options.cacheSmallestText ||
        store->count == 0)
        return;
    // The archive must be the one whose checksum was taken before it was read.
    CacheFileIdentity now;
    if (cacheFileIdentity(path, &now) != 0 || !sameIdentity(&now, &source.identity))
        return;
    SearchIndex *index = &list->index;
    if (searchIndexLengths(index) != 0)
        return;
    char folder[sizeof cache->cachePath];
    if (cacheFileFolder(folder, sizeof folder, 1) != 0) {
        noteOnce(list, folder);
        return;
    }
    if (!cache->haveCachePath && snprintf(cachePath, sizeof cache->cachePath, "%s/%s", folder,
                                          WORD_CACHE_FILE_NAME) >= (int)sizeof cache->cachePath)
        return;

    WordCacheHeader header;
    layOut(&header, store->count, size);
    header.base = (uint64_t)(uintptr_t)cacheFileFreeAddress(header.fileSize);
    header.archiveSize = source.identity.size;
    header.archiveSeconds = source.identity.seconds;
    header.archiveNanoseconds = source.identity.nanoseconds;
    header.archiveHash = source.hash;
    uint32_t groupCounts[wordMaxLength + 1];
    for (int length = 0; length <= wordMaxLength; length++)
        groupCounts[length] = index->groups[length].count;

    CacheFileWriter *writer = cacheFileCreate(cachePath);
    if (!writer) {
        noteOnce(list, folder);
        return;
    }
    unsigned char room[headerRoom] = {};
    CacheHash hash;
    cacheHashStart(&hash);
    int failed = cacheFileWrite(writer, room, sizeof room) ||
                 writeTable(writer, &hash, store, header.base + header.textOffset) ||
                 writePadded(writer, &hash, index->wordLength, store->count) ||
                 writePadded(writer, &hash, groupCounts, sizeof groupCounts) ||
                 writePadded(writer, &hash, store->data, size);
    if (!failed) {
        header.bodyHash = cacheHashEnd(&hash);
        header.headerHash = headerHashOf(&header);
        failed = cacheFileWriteAt(writer, 0, &header, sizeof header);
    }
    if (failed) {
        noteOnce(list, folder);
        cacheFileAbandon(writer);
        return;
    }
    if (cacheFileCommit(writer) != 0) {
        // On Windows a cache that another process has mapped cannot be
        // replaced: no matter when that one is the archive's already (it
        // may have just been made by another process).
        if (!sameCacheThere(cache))
            noteOnce(list, folder);
        return;
    }
    cache->report.made = true;
}

void wordCacheReseal(unsigned char *data, size_t size)
{
    if (size < headerRoom)
        return;
    WordCacheHeader header;
    memcpy(&header, data, sizeof header);
    header.bodyHash = cacheHashOf(data + headerRoom, size - headerRoom);
    header.headerHash = headerHashOf(&header);
    memcpy(data, &header, sizeof header);
}

int wordCacheHolds(const WordList *list, const void *data)
{
    return list->cache.mapped && data == list->cache.mappedText;
}

void wordCacheRelease(WordList *list)
{
    WordCache *cache = &list->cache;
    cacheFileUnmap(cache->mapped, cache->mappedSize);
    cache->mapped = nullptr;
    cache->mappedSize = 0;
}

WordListCacheReport wordListCacheReport(const WordList *list)
{
    return list->cache.report;
}

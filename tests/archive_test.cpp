// SPDX-License-Identifier: GPL-3.0-or-later
// The word list archive reader: archives made with 7zz at test time, marked
// "DIDEDA", read whole or damaged one byte at a time.
#include "archive.h"

#include "7z.h"
#include "archive_fixture.h"
#include "winshim.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds small archives with 7zz, reads them back whole, damaged, cut short or short of memory,
// and checks the outcome each time. The ArchiveRead tests read through readEntry, which turns one
// call of the reader into a ReadResult and counts live global blocks around it; expectBlock or
// expectRefused then judges the result. ArchiveStreamTest works one level lower, on the read and
// seek callbacks, where the file position carries over from one call to the next. The last test
// takes the allocation functions alone.
const std::string twoLines = "ab\r\ncd\r\n";
const std::string someWords = "aval\r\nbara\r\nchase\r\ndour\r\nenez\r\nfeunteun\r\ngwin\r\nhent\r\n";

// Three outcomes are told apart: result 0 with a block, result 0 without one (an empty entry), and
// result 1 without one. hasBlock is kept beside block because an empty copy cannot show whether
// the pointer was null.
struct ReadResult {
    int32_t result;
    bool hasBlock;
    Bytes block;
    uint32_t size;
};

// Reads entry of the archive at path, keeps a copy of the block, frees it and
// checks that no global block is left behind.
ReadResult readEntry(const std::string &path, uint32_t entry = 0)
{
    long before = winshimLiveGlobalBlocks();
    // The two outputs start with junk, 1 and 12345, so that null and 0 afterwards prove that the
    // reader set them itself.
    unsigned char *data = reinterpret_cast<unsigned char *>(1);
    uint32_t size = 12345;
    ReadResult read;
    read.result = archiveReadEntry(path.c_str(), entry, &data, &size);
    read.hasBlock = data != nullptr;
    read.size = size;
    if (data) {
        // The block is a locked global block of the decoded size exactly.
        EXPECT_NE(GlobalHandle(data), nullptr);
        // Copied before the free, because the tests compare the bytes after the block is gone.
        read.block.assign(data, data + size);
        archiveFree(data);
    }
    // Counted on success and on refusal alike, so a working block that the reader forgets on an
    // error path fails the test too.
    EXPECT_EQ(winshimLiveGlobalBlocks(), before) << path;
    return read;
}

// A refusal must also clear both outputs: result 1 with a stale pointer or size still fails.
void expectRefused(const ReadResult &read, const std::string &what)
{
    EXPECT_EQ(read.result, 1) << what;
    EXPECT_FALSE(read.hasBlock) << what;
    EXPECT_EQ(read.size, 0u) << what;
}

void expectBlock(const ReadResult &read, const std::string &text, const std::string &what)
{
    EXPECT_EQ(read.result, 0) << what;
    EXPECT_TRUE(read.hasBlock) << what;
    EXPECT_EQ(read.size, text.size()) << what;
    EXPECT_EQ(read.block, bytesOf(text)) << what;
}

class ArchiveRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test's body, so no test runs without its
        // folder.
        ASSERT_FALSE(folder.path().empty());
        liveBefore = winshimLiveGlobalBlocks();
    }
    void TearDown() override
    {
        // The limit is set through a free function and would outlast this fixture; lifting it here
        // keeps a test that stops early from starving the next one.
        winshimLimitGlobalAllocs(-1);
        EXPECT_EQ(winshimLiveGlobalBlocks(), liveBefore);
    }

    // An archive of the given entries; fails the test when 7zz fails.
    std::string archive(const std::string &name, const std::string &switches,
                        const std::vector<std::pair<std::string, std::string>> &entries, bool dideda = true)
    {
        std::string path = makeArchive(folder, name, switches, entries, dideda);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns a string.
        EXPECT_FALSE(path.empty()) << "7zz " << switches;
        return path;
    }

    std::string withBytes(const std::string &name, const Bytes &bytes)
    {
        std::string path = folder.file(name);
        writeFileBytes(path, bytes);
        return path;
    }

    TempFolder folder;
    long liveBefore = 0;
};

TEST_F(ArchiveRead, ReadsOneEntryFolders)
{
    struct Case {
        const char *switches;
        std::string text;
    } cases[] = {
        {"-m0=LZMA -mhc=off", twoLines},
        {"-m0=LZMA -mhc=off", someWords},
        {"-m0=Copy -mhc=off", twoLines},
        {"-m0=Copy -mhc=off", someWords},
        {"-m0=LZMA -mhc=on", someWords},
        // One single-byte Windows-1252 letter, as the word list holds them.
        {"-m0=LZMA", std::string("ki\xf1\r\nd\xf9r\r\n")},
    };
    int index = 0;
    for (const Case &c : cases) {
        // The index gives each case a file of its own, one0.dat to one5.dat.
        std::string path = archive("one" + std::to_string(index++) + ".dat", c.switches, {{"words.txt", c.text}});
        expectBlock(readEntry(path), c.text, c.switches);
    }
}

TEST_F(ArchiveRead, ReadsPlainAndEncodedHeadersAlike)
{
    // 7zz encodes the header of an archive of two entries unless told not to.
    std::vector<std::pair<std::string, std::string>> entries = {{"1.txt", twoLines}, {"2.txt", someWords}};
    std::string plain = archive("plain.dat", "-m0=LZMA -ms=off -mhc=off", entries);
    std::string encoded = archive("encoded.dat", "-m0=LZMA -ms=off -mhc=on", entries);
    for (const std::string &path : {plain, encoded}) {
        expectBlock(readEntry(path, 0), twoLines, path);
        expectBlock(readEntry(path, 1), someWords, path);
        // Two entries have the indexes 0 and 1, so 2 is the first one past the end.
        expectRefused(readEntry(path, 2), path + " entry 2");
    }
    Bytes plainBytes = readFileBytes(plain);
    Bytes encodedBytes = readFileBytes(encoded);
    // Shows that the switches took effect: the next header starts with 0x01 when plain and with
    // 0x17 when encoded. Otherwise the loop above might have read the same form twice.
    EXPECT_EQ(plainBytes[nextHeaderRange(plainBytes).first], 0x01);
    EXPECT_EQ(encodedBytes[nextHeaderRange(encodedBytes).first], 0x17);
}

TEST_F(ArchiveRead, TwoEntriesInOneFolderGiveTheWholeFolder)
{
    int index = 0;
    for (const char *switches : {"-m0=LZMA -ms=on -mhc=on", "-m0=LZMA -ms=on -mhc=off"}) {
        std::string path = archive("solid" + std::to_string(index++) + ".dat", switches,
                                   {{"1.txt", twoLines}, {"2.txt", someWords}});
        // Both entries of the folder come back, one after the other, whichever
        // entry is asked for.
        expectBlock(readEntry(path, 0), twoLines + someWords, switches);
        expectBlock(readEntry(path, 1), twoLines + someWords, switches);
    }
}

TEST_F(ArchiveRead, EmptyFirstEntryGivesNoBlock)
{
    // An empty entry is a success without a block, which fits neither expectBlock nor
    // expectRefused, so the fields are checked one by one.
    std::string path = archive("empty.dat", "-m0=LZMA", {{"1.txt", ""}, {"2.txt", twoLines}});
    ReadResult read = readEntry(path, 0);
    EXPECT_EQ(read.result, 0);
    EXPECT_FALSE(read.hasBlock);
    EXPECT_EQ(read.size, 0u);
    // In the 7z format an empty entry has no packed stream and so no folder: entry 1 lies in the
    // first folder. A reader that used the entry index as folder index would fail here.
    expectBlock(readEntry(path, 1), twoLines, "entry after the empty one");

    std::string onlyEmpty = archive("onlyempty.dat", "", {{"1.txt", ""}});
    read = readEntry(onlyEmpty, 0);
    EXPECT_EQ(read.result, 0);
    EXPECT_FALSE(read.hasBlock);
    EXPECT_EQ(read.size, 0u);
}

// A start header made by hand: the next header at offset 0 of size 0.
Bytes startHeaderWithoutEntries()
{
    Bytes header = bytesOf("DIDEDA");
    header.push_back(0);
    header.push_back(4);
    // Fills bytes 12 to 31 with zeros: the next header's offset (8 bytes), size (8) and CRC (4).
    header.resize(32, 0);
    // The CRC covers the 20 bytes from 12 to 31, so it must be computed after they are filled in;
    // its own field at 8 and the bytes before it are left out.
    uint32_t crc = crc32Of(header.data() + 12, 20);
    // Stored lowest byte first: a CRC of 0x11223344 would become 44 33 22 11 at bytes 8 to 11.
    for (int i = 0; i < 4; i++)
        header[8 + i] = static_cast<unsigned char>(crc >> (8 * i));
    return header;
}

TEST_F(ArchiveRead, ArchiveWithoutEntriesIsRefused)
{
    // The CRC is right in this header, so damage cannot be the reason for the first refusal.
    Bytes header = startHeaderWithoutEntries();
    expectRefused(readEntry(withBytes("none.dat", header)), "next header size 0");
    // The same header with a wrong start header CRC.
    Bytes badCrc = header;
    badCrc[8] ^= 1;
    expectRefused(readEntry(withBytes("nonecrc.dat", badCrc)), "bad start header CRC");
}

TEST_F(ArchiveRead, SignatureMustBeDideda)
{
    std::string good = archive("sig.dat", "-m0=LZMA", {{"words.txt", twoLines}});
    expectBlock(readEntry(good), twoLines, "DIDEDA");
    std::string real7z = archive("real.7z", "-m0=LZMA", {{"words.txt", twoLines}}, false);
    expectRefused(readEntry(real7z), "7z signature left in place");

    Bytes bytes = readFileBytes(good);
    // The first six each spoil one letter in turn, the seventh has the right letters in lower
    // case, and the last is the right mark, as a control that rewriting the file does no harm.
    const char *signatures[] = {"XIDEDA", "DXDEDA", "DIXEDA", "DIDXDA", "DIDEXA", "DIDEDX", "dideda", "DIDEDA"};
    for (int i = 0; i < 8; i++) {
        Bytes changed = bytes;
        // Replaces the six letters without the NUL. The start header's CRC does not cover them, so
        // it still matches and the mark alone decides.
        std::memcpy(changed.data(), signatures[i], 6);
        ReadResult read = readEntry(withBytes("sig" + std::to_string(i) + ".dat", changed));
        if (std::strcmp(signatures[i], "DIDEDA") == 0) {
            expectBlock(read, twoLines, signatures[i]);
        } else {
            expectRefused(read, signatures[i]);
        }
    }
}

TEST_F(ArchiveRead, MajorVersionMustBeZeroMinorIsIgnored)
{
    Bytes bytes = readFileBytes(archive("ver.dat", "-m0=LZMA", {{"words.txt", twoLines}}));
    // Stops the test before bytes[6] is read if the archive could not be made.
    ASSERT_GE(bytes.size(), 32u);
    ASSERT_EQ(bytes[6], 0);
    for (int major : {1, 2, 0x80, 0xFF}) {
        Bytes changed = bytes;
        // Bytes 6 and 7 lie outside the range of the start header's CRC, so the version can be
        // changed without computing the CRC anew.
        changed[6] = static_cast<unsigned char>(major);
        expectRefused(readEntry(withBytes("major.dat", changed)), "major " + std::to_string(major));
    }
    for (int minor : {0, 1, 3, 0xFF}) {
        Bytes changed = bytes;
        changed[7] = static_cast<unsigned char>(minor);
        expectBlock(readEntry(withBytes("minor.dat", changed)), twoLines, "minor " + std::to_string(minor));
    }
}

// Every byte of bytes[from, to) changed in turn must make the archive
// unreadable.
void expectEveryChangeRefused(const TempFolder &folder, const Bytes &bytes, size_t from, size_t to,
                              const std::string &what)
{
    std::string path = folder.file("changed.dat");
    for (size_t offset = from; offset < to; offset++) {
        Bytes changed = bytes;
        // Flipping one bit gives a different value whatever the byte was, and starting from a
        // fresh copy keeps it the only difference from the good archive.
        changed[offset] ^= 0x01;
        writeFileBytes(path, changed);
        expectRefused(readEntry(path), what + " byte " + std::to_string(offset));
    }
}

TEST_F(ArchiveRead, ChangedStartHeaderIsRefused)
{
    for (const char *switches : {"-m0=LZMA -mhc=off", "-m0=LZMA -ms=on -mhc=on"}) {
        Bytes bytes = readFileBytes(archive("start.dat", switches, {{"1.txt", twoLines}, {"2.txt", someWords}}));
        ASSERT_GE(bytes.size(), 32u);
        // Bytes 8 to 31 are the stored CRC and the 20 bytes it covers. The range must not start at
        // 7, because a changed minor version is accepted.
        expectEveryChangeRefused(folder, bytes, 8, 32, switches);
    }
}

TEST_F(ArchiveRead, ChangedNextHeaderIsRefused)
{
    for (const char *switches : {"-m0=LZMA -mhc=off", "-m0=LZMA -ms=on -mhc=on"}) {
        Bytes bytes = readFileBytes(archive("next.dat", switches, {{"1.txt", twoLines}, {"2.txt", someWords}}));
        ASSERT_GE(bytes.size(), 32u);
        std::pair<size_t, size_t> next = nextHeaderRange(bytes);
        // The next header must reach the end of the file, so that the range tried below leaves no
        // trailing bytes out.
        ASSERT_EQ(next.first + next.second, bytes.size());
        expectEveryChangeRefused(folder, bytes, next.first, next.first + next.second, switches);
    }
}

TEST_F(ArchiveRead, ChangedPackedDataIsRefused)
{
    // The packed streams lie between the start header and the next header:
    // here entry 0's folder and, with an encoded header, the header's own.
    struct Case {
        const char *switches;
        // Only entry 0 is read afterwards. The two-entry case is therefore solid: both texts share
        // the folder being read, and damage to either one's data must show.
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        {"-m0=Copy -mhc=off", {{"1.txt", someWords}}},
        {"-m0=LZMA -mhc=off", {{"1.txt", someWords}}},
        {"-m0=LZMA -ms=on -mhc=on", {{"1.txt", someWords}, {"2.txt", twoLines}}},
    };
    for (const Case &c : cases) {
        const char *switches = c.switches;
        Bytes bytes = readFileBytes(archive("packed.dat", switches, c.entries));
        ASSERT_GE(bytes.size(), 32u);
        std::pair<size_t, size_t> next = nextHeaderRange(bytes);
        // With no packed bytes the loop below would pass without trying anything.
        ASSERT_GT(next.first, 32u);
        expectEveryChangeRefused(folder, bytes, 32, next.first, switches);
    }
}

TEST_F(ArchiveRead, OtherMethodsAndCoderChainsAreRefused)
{
    const char *switchesList[] = {
        "-m0=PPMd",
        "-m0=BZip2",
        "-m0=Deflate",
        "-m0=LZMA2",
        "-mf=BCJ -m0=LZMA",  // two coders
        "-mf=BCJ2 -m0=LZMA", // four coders, which the decoder itself could decode
        "-mf=Delta:4 -m0=LZMA",
    };
    int index = 0;
    for (const char *switches : switchesList) {
        // A plain header keeps the header's own coder out of the archive, so the refusal concerns
        // the method that the switches name.
        std::string path = archive("method" + std::to_string(index++) + ".dat", std::string(switches) + " -mhc=off",
                                   {{"words.txt", someWords}});
        expectRefused(readEntry(path), switches);
    }
}

TEST_F(ArchiveRead, MissingAndShortFilesAreRefused)
{
    expectRefused(readEntry(folder.file("absent.dat")), "missing file");
    expectRefused(readEntry(folder.path()), "a folder");

    // Every shorter piece of a good archive, from nothing to one byte short:
    // the files under 32 bytes and those that end before what they announce.
    Bytes bytes = readFileBytes(archive("short.dat", "-m0=LZMA -mhc=off", {{"words.txt", someWords}}));
    ASSERT_GE(bytes.size(), 32u);
    std::string path = folder.file("cut.dat");
    // Stops one byte short of the full length, since the whole archive would be read successfully.
    for (size_t length = 0; length < bytes.size(); length++) {
        writeFileBytes(path, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(length)));
        expectRefused(readEntry(path), "cut to " + std::to_string(length));
    }
}

TEST_F(ArchiveRead, BlockThatCannotBeHadFailsCleanly)
{
    std::string path = archive("limit.dat", "-m0=LZMA -ms=on -mhc=on", {{"1.txt", someWords}, {"2.txt", twoLines}});
    // Each further block allowed gets the read further, until it succeeds.
    bool succeeded = false;
    // The limit of 200 ends the loop even if the read keeps failing; the check after the loop then
    // reports it.
    for (long allowed = 0; allowed < 200 && !succeeded; allowed++) {
        winshimLimitGlobalAllocs(allowed);
        ReadResult read = readEntry(path);
        winshimLimitGlobalAllocs(-1);
        if (read.result == 0) {
            expectBlock(read, someWords + twoLines, "allowed " + std::to_string(allowed));
            // Success must need at least three blocks, which means that the limits 0, 1 and 2 each
            // made the read fail at an allocation.
            EXPECT_GT(allowed, 2);
            succeeded = true;
        } else {
            // readEntry has also checked by now that the blocks granted before the failing one
            // were given back.
            expectRefused(read, "allowed " + std::to_string(allowed));
        }
    }
    EXPECT_TRUE(succeeded);
}

// A file of bytes read through an ArchiveStream.
class ArchiveStreamTest : public ::testing::Test {
protected:
    void open(const std::string &content)
    {
        std::string path = folder.file("stream.dat");
        writeFileBytes(path, bytesOf(content));
        file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        // Fills in the callbacks by which the 7z decoder reads and seeks; the tests below call the
        // same two functions directly.
        stream.stream.Read = archiveStreamRead;
        stream.stream.Seek = archiveStreamSeek;
        stream.file = file;
    }
    void TearDown() override
    {
        // A test may have closed the file itself and set the pointer to null, and fclose must not
        // be given null.
        if (file)
            std::fclose(file);
    }
    Bytes read(size_t size)
    {
        // One byte more than asked, filled with 0xEE, serves as a guard behind the buffer.
        Bytes buffer(size + 1, 0xEE);
        size_t count = size;
        // count goes in as the size wanted and comes out as the size read: read(100) on a file of
        // 12 bytes returns 12 of them.
        EXPECT_EQ(archiveStreamRead(&stream.stream, buffer.data(), &count), SZ_OK);
        EXPECT_EQ(buffer[size], 0xEE); // nothing written past the size asked
        buffer.resize(count);
        return buffer;
    }

    TempFolder folder;
    FILE *file = nullptr;
    ArchiveStream stream;
};

Bytes signature7z() { return Bytes(k7zSignature, k7zSignature + 6); }

TEST_F(ArchiveStreamTest, ShowsTheDecoderThe7zSignatureForDideda)
{
    // The length is given because the text begins with a NUL, at which a plain C string would end.
    const std::string afterSignature("\x00\x04rest", 6);
    open("DIDEDA" + afterSignature);
    Bytes expected = signature7z();
    for (char c : afterSignature)
        expected.push_back(static_cast<unsigned char>(c));
    EXPECT_EQ(read(100), expected); // a short count at the end of the file
    // The end of the file is no error: the call still returns SZ_OK, with a count of 0.
    EXPECT_EQ(read(10), Bytes());

    // The same bytes read one at a time, and from the middle of the signature.
    Int64 position = 0;
    ASSERT_EQ(archiveStreamSeek(&stream.stream, &position, SZ_SEEK_SET), SZ_OK);
    // The exchange must follow the position in the file, not the start of a read: each one-byte
    // read has to give the right byte for its offset.
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(read(1), Bytes(1, expected[i])) << i;
    position = 4;
    ASSERT_EQ(archiveStreamSeek(&stream.stream, &position, SZ_SEEK_SET), SZ_OK);
    // Offsets 4 and 5 are the end of the signature and offset 6 is the first byte passed on as it
    // stands, so this read crosses the border.
    EXPECT_EQ(read(3), Bytes(expected.begin() + 4, expected.begin() + 7));
}

TEST_F(ArchiveStreamTest, AnyOtherSignatureByteDiffersFromThe7zOne)
{
    // The 7z signature itself and a changed fourth byte.
    open(std::string(reinterpret_cast<const char *>(k7zSignature), 6) + "DIDxDA");
    Bytes first = read(6);
    ASSERT_EQ(first.size(), 6u);
    // A genuine 7z signature must not come through as one, or the decoder would accept an archive
    // that lacks the mark.
    for (size_t i = 0; i < 6; i++)
        EXPECT_NE(first[i], k7zSignature[i]) << i;
    EXPECT_EQ(read(6), bytesOf("DIDxDA")); // bytes past offset 5 are untouched

    std::fclose(file);
    // Set to null so that TearDown cannot close the same file a second time.
    file = nullptr;
    open("DIDxDA");
    Bytes changed = read(6);
    ASSERT_EQ(changed.size(), 6u);
    for (size_t i = 0; i < 6; i++) {
        // Only the x at offset 3 may differ; its five neighbours are still exchanged, so each byte
        // is translated on its own.
        if (i == 3) {
            EXPECT_NE(changed[i], k7zSignature[i]);
        } else {
            EXPECT_EQ(changed[i], k7zSignature[i]) << i;
        }
    }
}

TEST_F(ArchiveStreamTest, SeeksWithin32BitPositionsOnly)
{
    open("0123456789");
    // The rows share one stream and run in order: the SZ_SEEK_CUR rows count from where the row
    // before landed, 3 + 2 = 5 and then 5 - 5 = 0. The row after 0xFFFFFFFF tries to go one past
    // the largest 32-bit position. Moving a row changes what its neighbours expect.
    struct Case {
        Int64 position;
        ESzSeek origin;
        SRes expected;
        Int64 landed; // the new position after a success
    } cases[] = {
        {3, SZ_SEEK_SET, SZ_OK, 3},
        {2, SZ_SEEK_CUR, SZ_OK, 5},
        {-5, SZ_SEEK_CUR, SZ_OK, 0},
        {0, SZ_SEEK_END, SZ_OK, 10},
        {-4, SZ_SEEK_END, SZ_OK, 6},
        {0xFFFFFFFFll, SZ_SEEK_SET, SZ_OK, 0xFFFFFFFFll},
        {1, SZ_SEEK_CUR, SZ_ERROR_FAIL, 0},
        {0x100000000ll, SZ_SEEK_SET, SZ_ERROR_FAIL, 0},
        {-1, SZ_SEEK_SET, SZ_ERROR_FAIL, 0},
        {-11, SZ_SEEK_END, SZ_ERROR_FAIL, 0},
        {0xFFFFFFFFll, SZ_SEEK_END, SZ_ERROR_FAIL, 0},
        {0x7FFFFFFFFFFFFFFFll, SZ_SEEK_SET, SZ_ERROR_FAIL, 0},
        {7, SZ_SEEK_SET, SZ_OK, 7},
    };
    for (const Case &c : cases) {
        // A copy, because the seek replaces the distance passed in with the new position.
        Int64 position = c.position;
        SRes result = archiveStreamSeek(&stream.stream, &position, c.origin);
        // Compares only success with failure, so another error code than the one listed would pass
        // as well.
        EXPECT_EQ(result == SZ_OK, c.expected == SZ_OK) << c.position << " from " << c.origin;
        if (c.expected == SZ_OK) {
            EXPECT_EQ(position, c.landed) << c.position << " from " << c.origin;
        }
    }
    // Reading "78" at position 7 shows that the file itself moved and that the failed seeks left
    // the stream usable.
    EXPECT_EQ(read(2), bytesOf("78"));
}

TEST(ArchiveMemory, BlocksAreLockedMovableGlobalBlocks)
{
    long before = winshimLiveGlobalBlocks();
    // A size of 0 gives null and takes no block, so null here does not mean that memory ran out.
    EXPECT_EQ(archiveAlloc(0), nullptr);
    EXPECT_EQ(winshimLiveGlobalBlocks(), before);

    void *block = archiveAlloc(100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(winshimLiveGlobalBlocks(), before + 1);
    HGLOBAL handle = GlobalHandle(block);
    ASSERT_NE(handle, nullptr);
    // Locked once: one more lock and unlock leave it locked.
    EXPECT_EQ(GlobalLock(handle), block);
    // GlobalUnlock returns nonzero while a lock remains. The extra lock made two and this leaves
    // one; a block that had come unlocked would drop to zero and return FALSE.
    EXPECT_TRUE(GlobalUnlock(handle));
    std::memset(block, 0x5A, 100);
    archiveFree(block);
    EXPECT_EQ(winshimLiveGlobalBlocks(), before);

    // Freeing null must be harmless and leave the count alone, which the last line checks.
    archiveFree(nullptr);
    // With no block allowed, the allocation must report failure as null.
    winshimLimitGlobalAllocs(0);
    EXPECT_EQ(archiveAlloc(10), nullptr);
    winshimLimitGlobalAllocs(-1);
    EXPECT_EQ(winshimLiveGlobalBlocks(), before);
}

} // namespace

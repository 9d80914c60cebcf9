// SPDX-License-Identifier: GPL-3.0-or-later
// Test and benchmark helpers: a temporary folder, word list archives packed
// at test time with 7zz from small texts and marked with "DIDEDA", and the
// 7z signature put back for 7zz to read one.
#ifndef KROAZER_TESTS_ARCHIVE_FIXTURE_H
#define KROAZER_TESTS_ARCHIVE_FIXTURE_H

#include "process_run.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

typedef std::vector<unsigned char> Bytes;

// A fresh folder under the temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kroazer-XXXXXX").string();
        if (mkdtemp(&pattern[0]))
            path_ = pattern;
    }
    ~TempFolder()
    {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline Bytes readFileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFileBytes(const std::string &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes bytesOf(const std::string &text) { return Bytes(text.begin(), text.end()); }

// The reflected CRC-32 of the 7z format, for headers made by hand.
inline uint32_t crc32Of(const unsigned char *bytes, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; i++) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; bit++)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline uint64_t readLittleEndian(const Bytes &bytes, size_t offset, size_t size)
{
    uint64_t value = 0;
    for (size_t i = size; i-- > 0;)
        value = (value << 8) | bytes[offset + i];
    return value;
}

// Where the next header lies in an archive's bytes.
inline std::pair<size_t, size_t> nextHeaderRange(const Bytes &archive)
{
    size_t start = 32 + static_cast<size_t>(readLittleEndian(archive, 12, 8));
    return {start, static_cast<size_t>(readLittleEndian(archive, 20, 8))};
}

// The 7z format's own first six bytes, in whose place vezed.dat has "DIDEDA".
inline const Bytes sevenZipSignature = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};

// Puts signature over the first bytes of archive.
inline void markArchive(Bytes &archive, const Bytes &signature)
{
    for (size_t i = 0; i < signature.size() && i < archive.size(); i++)
        archive[i] = signature[i];
}

inline void markDideda(Bytes &archive) { markArchive(archive, bytesOf("DIDEDA")); }

// The archive as 7zz reads it: with the 7z signature back.
inline void markSevenZip(Bytes &archive) { markArchive(archive, sevenZipSignature); }

// Writes each (name, text) into a folder of its own inside folder, packs
// them in that order with 7zz and the given switches into folder/archiveName
// and, when dideda, puts "DIDEDA" in place of the 7z signature. Returns the
// archive's path, or "" when 7zz failed.
inline std::string makeArchive(const TempFolder &folder, const std::string &archiveName,
                               const std::string &switches,
                               const std::vector<std::pair<std::string, std::string>> &entries,
                               bool dideda = true)
{
    std::string sources = folder.file(archiveName + ".src");
    std::string archive = folder.file(archiveName);
    std::error_code ignored;
    std::filesystem::remove_all(sources, ignored);
    std::filesystem::remove(archive, ignored); // 7zz would add to it
    std::filesystem::create_directories(sources);
    std::vector<std::string> command = {"/usr/bin/7zz", "a", "-t7z", "-bso0", "-bsp0", "-bse0"};
    std::istringstream switchWords(switches);
    for (std::string word; switchWords >> word;)
        command.push_back(word);
    command.push_back(archive);
    for (const auto &entry : entries) {
        writeFileBytes(sources + "/" + entry.first, bytesOf(entry.second));
        command.push_back(entry.first);
    }
    ProcessOptions options;
    options.workingDirectory = sources;
    if (runProcess(command, options).status != 0)
        return "";
    if (dideda) {
        Bytes bytes = readFileBytes(archive);
        markDideda(bytes);
        writeFileBytes(archive, bytes);
    }
    return archive;
}

#endif

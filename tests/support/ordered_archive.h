// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: a word list archive of several entries kept in the order
// given, each in a folder of its own as the build packs vezed.dat (7zz sorts
// the entries it packs in one go by name, so each is added by a run of its
// own).
#ifndef KROAZER_TESTS_ORDERED_ARCHIVE_H
#define KROAZER_TESTS_ORDERED_ARCHIVE_H

#include "archive_fixture.h"
#include "process_run.h"

#include <string>
#include <utility>
#include <vector>

// Packs the (name, text) entries in order into folder/archiveName, marked
// "DIDEDA". Returns the archive's path, or "" when 7zz failed.
inline std::string makeOrderedArchive(const TempFolder &folder, const std::string &archiveName,
                                      const std::vector<std::pair<std::string, std::string>> &entries)
{
    std::string archive = makeArchive(folder, archiveName, "-m0=LZMA", {entries.at(0)}, false);
    if (archive.empty())
        return "";
    std::string sources = folder.file(archiveName + ".more");
    std::filesystem::create_directories(sources);
    for (size_t i = 1; i < entries.size(); i++) {
        writeFileBytes(sources + "/" + entries[i].first, bytesOf(entries[i].second));
        ProcessOptions options;
        options.workingDirectory = sources;
        if (runProcess({"/usr/bin/7zz", "a", "-t7z", "-m0=LZMA", "-bso0", "-bsp0", "-bse0", archive, entries[i].first},
                       options)
                .status != 0)
            return "";
    }
    Bytes bytes = readFileBytes(archive);
    markDideda(bytes);
    writeFileBytes(archive, bytes);
    return archive;
}

#endif

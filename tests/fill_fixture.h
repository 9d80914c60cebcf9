// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the filler's tests: kroazer --fill in-process, on a small
// word list made for each case as the store.
#ifndef KROAZER_TESTS_FILL_FIXTURE_H
#define KROAZER_TESTS_FILL_FIXTURE_H

#include "default_list.h"
#include "fill_main.h"

#include "archive_fixture.h"
#include "breton_letters.h"
#include "codepage.h"
#include "fill_checker.h"
#include "process_run.h"
#include "vezed.h"
#include "winshim.h"
#include "word_scores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

struct FillRun {
    int status;
    std::string out, err;
};

// Loads `words` (UTF-8, one a line) as the store, the way vezed.dat beside
// the program is loaded, and fills each grid with it.
class FillTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        bretonLettersStop();
        if (loaded)
            vezedExit();
        winshimOverrideModuleFileName(nullptr);
    }

    // With `scores` (one digit a word), the archive holds the words' scores
    // too, as vezed.dat does; without, every word has the default score.
    void useWords(const std::vector<std::string> &words, const std::string &scores = "")
    {
        if (loaded)
            vezedExit();
        std::string text;
        list.clear();
        scoreOf.clear();
        for (size_t i = 0; i < words.size(); i++) {
            const std::string &word = words[i];
            std::string cp1252;
            cp1252Of(word, &cp1252, nullptr);
            text += cp1252 + "\r\n";
            list.insert(checkerLower(word));
            int score = i < scores.size() ? scores[i] - '0' : 3;
            scoreOf[checkerLower(word)] = std::max(scoreOf[checkerLower(word)], score);
        }
        std::string archive = makeArchive(folder, "vezed.dat", "-m0=LZMA", {{"words.txt", text}}, false);
        ASSERT_FALSE(archive.empty());
        if (!scores.empty()) {
            // The scores as entry 1, in a folder of its own, as the build packs them.
            writeFileBytes(folder.file("scores.txt"), bytesOf(scores));
            ProcessOptions options;
            options.workingDirectory = folder.path();
            ASSERT_EQ(runProcess({"/usr/bin/7zz", "a", "-t7z", "-m0=LZMA", "-ms=off", "-bso0", "-bsp0", "-bse0",
                                  archive, "scores.txt"},
                                 options)
                          .status,
                      0);
        }
        Bytes bytes = readFileBytes(archive);
        markDideda(bytes);
        writeFileBytes(archive, bytes);
        winshimOverrideModuleFileName(folder.file("kroazer").c_str());
        vezedInit();
        loaded = true;
    }

    // The user's words file, read as the program reads it; its words go
    // into the list and the scores the checker knows.
    void useUserWords(const std::string &text)
    {
        writeFileBytes(folder.file("words.txt"), bytesOf(text));
        ASSERT_GE(userWordsLoad(defaultList(), folder.file("words.txt").c_str()), 0);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            size_t tab = line.find('\t');
            std::string word = checkerLower(line.substr(0, tab));
            list.insert(word);
            scoreOf[word] = tab == std::string::npos ? 5 : std::stoi(line.substr(tab + 1));
        }
    }

    static FillOptions options(uint64_t seed = 1)
    {
        FillOptions options;
        options.search.seed = seed;
        options.search.seconds = 0;
        return options;
    }

    FillRun fill(const std::string &grid, uint64_t seed = 1, int joinedLetters = 0)
    {
        FillOptions given = options(seed);
        given.joinedLetters = joinedLetters;
        return fillWith(grid, given);
    }

    FillRun fillWith(const std::string &grid, const FillOptions &given)
    {
        FillRun run;
        run.status = fillRun(defaultList(), grid, &given, &run.out, &run.err);
        return run;
    }

    TempFolder folder;
    bool loaded = false;
    std::set<std::string> list;
    std::map<std::string, int> scoreOf;
};

#endif

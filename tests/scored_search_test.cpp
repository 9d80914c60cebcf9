// SPDX-License-Identifier: GPL-3.0-or-later
// kroazer's searches that weigh the words: --min-score, --by-score, --gloss,
// --meaning and the user's own words (--words and the words file of the
// configuration folder), on a small list with scores and glosses beside a
// copy of the program, and on the real word list. Every run has a
// configuration folder of its own.
#include "archive_fixture.h"
#include "ordered_archive.h"
#include "process_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string binDir = KROAZER_BIN_DIR;

// Six words: "kazh" and "loen" with glosses (é is 0xE9 in Windows-1252).
const char listText[] = "Kazh\r\nkazh\r\nkizhier\r\nloen\r\nloened\r\nMMXX\r\n";
const char scoresText[] = "254531";
const char glossesText[] = "1\tchat; f\xe9lin adj.\r\n2\tpluriel de kazh : chat\r\n3\tanimal, cheval\r\n";

class ScoredSearch : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        for (const char *file : {"kroazer", "libwinshim.so"})
            std::filesystem::copy_file(binDir + "/" + file, folder.file(file));
        std::filesystem::create_directories(folder.file("config/kroazer"));
        list({{"vezed.txt", listText}, {"scores.txt", scoresText}, {"glosses.txt", glossesText}});
    }

    void list(const std::vector<std::pair<std::string, std::string>> &entries)
    {
        ASSERT_FALSE(makeOrderedArchive(folder, "vezed.dat", entries).empty());
    }

    std::string writeFile(const std::string &name, const std::string &text)
    {
        writeFileBytes(folder.file(name), bytesOf(text));
        return folder.file(name);
    }

    ProcessRun kroazer(const std::vector<std::string> &args, const std::string &program = "")
    {
        std::vector<std::string> argv{program.empty() ? folder.file("kroazer") : program};
        argv.insert(argv.end(), args.begin(), args.end());
        ProcessOptions options;
        options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
        options.set = {"XDG_CONFIG_HOME=" + folder.file("config"), "HOME=" + folder.file("home")};
        return runProcess(argv, options);
    }

    TempFolder folder;
};

TEST_F(ScoredSearch, MinScoreByScoreGlossAndMeaning)
{
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"-l", "...*"}, "Kazh\nkazh\nkizhier\nloen\nloened\nMMXX\n"},
        {{"-l", "--min-score", "4", "...*"}, "kazh\nkizhier\nloen\n"},
        {{"-l", "--min-score=5", "...*"}, "kazh\nloen\n"},
        {{"-l", "--by-score", "...*"}, "kazh\nloen\nkizhier\nloened\nKazh\nMMXX\n"},
        {{"--gloss", "k.*"}, "kazh\tchat; f\xc3\xa9lin adj.\nkizhier\tpluriel de kazh : chat\n"},
        {{"-l", "--meaning", "CHAT", "...*"}, "kazh\nkizhier\n"},
        {{"-l", "--meaning", "FELIN", "...*"}, "kazh\n"},
        {{"-l", "--meaning", "F\xc3\x89LIN", "...*"}, "kazh\n"},
        {{"-l", "--meaning", "cheval", "k.*"}, ""},
        {{"--meaning", "chat", "...."}, " - kazh\n"},                     // the box's layout
        {{"--min-score", "2", "--by-score", "...*"}, " - kazh - loen - kizhier - loened - Kazh\n"},
        // -i goes with them: capitals and small letters alike.
        {{"-li", "--min-score", "4", "KAZH"}, "kazh\n"},
        {{"-li", "--by-score", "KAZH"}, "kazh\nKazh\n"},
        {{"-i", "--gloss", "K.ZH"}, "Kazh\nkazh\tchat; f\xc3\xa9lin adj.\n"},
    };
    for (const auto &c : cases) {
        std::string shown;
        for (const std::string &arg : c.args)
            shown += arg + " ";
        ProcessRun run = kroazer(c.args);
        EXPECT_EQ(run.out, c.out) << shown;
        EXPECT_EQ(run.err.find("warning"), std::string::npos) << shown << run.err;
    }
}

TEST_F(ScoredSearch, WrongValuesAreRefused)
{
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--min-score", "x", "k.*"}, {"--min-score", "10", "k.*"},
          {"--min-score", "-1", "k.*"}, {"--min-score"}, {"--meaning"}, {"--words"}}) {
        ProcessRun run = kroazer(args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(outputLines(run.err).size(), 1u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(ScoredSearch, UserWordsAddBanRescoreAndNameBadLines)
{
    std::string words = writeFile("mine.txt", "kazh\t0\n"           // bans a word of the list
                                              "kizhier\t1\n"        // scores it low
                                              "kaset\n"             // adds one, score 5
                                              "kazhig\t3\n"         // adds one, score 3
                                              "kazh kazh\t2\n"      // line 5: a space
                                              "kador\tfive\n");     // line 6: no score
    ProcessRun run = kroazer({"-l", "--words", words, "k.*"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "kizhier\nkaset\nkazhig\n"); // the added words after the list's
    EXPECT_EQ(outputLines(run.err),
              (std::vector<std::string>{"kroazer: " + words + ":5: the word holds a space; line skipped",
                                        "kroazer: " + words + ":6: the score after the tab is not a whole "
                                                              "number from 0 to 9; line skipped"}));
    run = kroazer({"-l", "--words", words, "--by-score", "k.*"});
    EXPECT_EQ(run.out, "kaset\nkazhig\nkizhier\n");
    run = kroazer({"-l", "--words", words, "--min-score", "3", "k.*"});
    EXPECT_EQ(run.out, "kaset\nkazhig\n");
    run = kroazer({"-l", "-i", "--words", words, "K.*"});
    EXPECT_EQ(run.out, "Kazh\nkizhier\nkaset\nkazhig\n"); // the ban is for kazh as written
    // An unreadable words file is trouble.
    run = kroazer({"-l", "--words", folder.file("none.txt"), "k.*"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "kroazer: cannot read the words file " + folder.file("none.txt") + "\n");
}

TEST_F(ScoredSearch, TheConfigurationFolderHoldsTheUsersWords)
{
    writeFile("config/kroazer/words.txt", "loen\t0\nlaouen\n");
    ProcessRun run = kroazer({"-l", "l.*"});
    EXPECT_EQ(run.out, "loened\nlaouen\n");
    // --words adds to it; without the file the list is searched as it is.
    std::string more = writeFile("more.txt", "loen\t4\n");
    run = kroazer({"-l", "--words", more, "l.*"});
    EXPECT_EQ(run.out, "loen\nloened\nlaouen\n");
    std::filesystem::remove(folder.file("config/kroazer/words.txt"));
    run = kroazer({"-l", "l.*"});
    EXPECT_EQ(run.out, "loen\nloened\n");
    EXPECT_EQ(run.err, "");
}

// Damaged or missing score data: every word has the default score (3), one
// warning line, and nothing else changes.
TEST_F(ScoredSearch, DamagedScoresGiveTheDefaultScoreAndOneWarning)
{
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> lists = {
        {"no scores", {{"vezed.txt", listText}}},
        {"scores too short", {{"vezed.txt", listText}, {"scores.txt", "2545"}, {"glosses.txt", glossesText}}},
        {"not digits", {{"vezed.txt", listText}, {"scores.txt", "25x531"}, {"glosses.txt", glossesText}}},
    };
    for (const auto &l : lists) {
        list(l.second);
        ProcessRun run = kroazer({"-l", "--min-score", "3", "...*"});
        EXPECT_EQ(run.status, 0) << l.first;
        EXPECT_EQ(run.out, "Kazh\nkazh\nkizhier\nloen\nloened\nMMXX\n") << l.first;
        ASSERT_EQ(outputLines(run.err).size(), 1u) << l.first << run.err;
        EXPECT_NE(run.err.find("kroazer: warning: the word scores of "), std::string::npos) << run.err;
        run = kroazer({"-l", "--min-score", "4", "...*"});
        EXPECT_EQ(run.status, 1) << l.first;
        run = kroazer({"-l", "...*"});
        EXPECT_EQ(run.out, "Kazh\nkazh\nkizhier\nloen\nloened\nMMXX\n") << l.first;
        EXPECT_EQ(run.err, "") << l.first;
    }
}

// The library's lines about the user's words are in the user's language
// too (the program beside its catalogue, with the real list).
TEST(ScoredSearchRealList, BadLinesOfTheUsersWordsAreToldInBreton)
{
    TempFolder config;
    std::string words = config.file("mine.txt");
    writeFileBytes(words, bytesOf("kazh kazh\n" + std::string(63, 'a') + "\n"));
    ProcessOptions options;
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LC_MESSAGES"};
    options.set = {"XDG_CONFIG_HOME=" + config.path(), "LANGUAGE=br", "LC_ALL=C.UTF-8"};
    ProcessRun run = runProcess({binDir + "/kroazer", "-l", "--words", words, "kazh"}, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(outputLines(run.err),
              (std::vector<std::string>{"kroazer: " + words + ":1: un esaouenn a zo er ger; linenn lezet a-gostez",
                                        "kroazer: " + words + ":2: hiroc'h eget 62 eizhbit eo ar ger; linenn lezet "
                                                              "a-gostez"}));
    run = runProcess({binDir + "/kroazer", "-l", "--words", config.file("none.txt"), "kazh"}, options);
    EXPECT_EQ(run.err, "kroazer: n'haller ket lenn restr ar gerioù " + config.file("none.txt") + "\n");
}

// The real word list: its glosses and scores.
TEST(ScoredSearchRealList, GlossMeaningAndScores)
{
    TempFolder config;
    ProcessOptions options;
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    options.set = {"XDG_CONFIG_HOME=" + config.path()};
    ProcessRun run = runProcess({binDir + "/kroazer", "--gloss", "kazh"}, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("kazh\tchat", 0), 0u) << run.out;
    run = runProcess({binDir + "/kroazer", "--meaning", "chat", "-l", "...."}, options);
    EXPECT_NE(outputLines(run.out).size(), 0u);
    bool kazh = false;
    for (const std::string &word : outputLines(run.out))
        kazh = kazh || word == "kazh";
    EXPECT_TRUE(kazh) << run.out;
    run = runProcess({binDir + "/kroazer", "-a", "--min-score", "5", "M.*"}, options);
    for (const std::string &word : outputLines(run.out))
        EXPECT_EQ(word.find_first_of("0123456789"), std::string::npos) << word;
    run = runProcess({binDir + "/kroazer", "-a", "--min-score", "2", "(MMXX|CCCLXIV|kazh|Abidjan)"}, options);
    EXPECT_EQ(run.out, "Abidjan\nkazh\n");
    EXPECT_EQ(run.err, "");
}

} // namespace

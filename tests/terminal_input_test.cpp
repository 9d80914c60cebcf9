// SPDX-License-Identifier: GPL-3.0-or-later
// What kroazer reads from the user, at its edges: a NUL byte wherever a
// pattern or a line can hold one, and a terminal whose character set is not
// UTF-8 (Windows-1252 and ISO-8859-1 locales, made with localedef).
#include "archive_fixture.h"
#include "process_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string binDir = KROAZER_BIN_DIR;

// Small words with ñ, ù and œ (Windows-1252 0xF1, 0xF9, 0x9C): ISO-8859-1
// has the first two and not the third.
const char smallList[] = "kafe\xF1\r\nkanv\xF9\r\nk\x9Cr\r\nkazh\r\nki\r\n";

// A copy of the program beside a vezed.dat of smallList, and the locales
// the cases ask for, made once into a folder of the test's own.
class TerminalInput : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        locales = new TempFolder;
        for (const char *charset : {"CP1252", "ISO-8859-1"}) {
            std::string command = std::string("localedef -i fr_FR -f ") + charset + " " + locales->file("fr_FR.") +
                                  charset + " >/dev/null 2>&1";
            // localedef warns about the charmap and still makes it, with a
            // status that says so: the folder tells, not the status.
            int status = std::system(command.c_str());
            (void)status;
        }
    }
    static void TearDownTestSuite()
    {
        delete locales;
        locales = nullptr;
    }

    void SetUp() override
    {
        for (const char *file : {"kroazer", "libwinshim.so"})
            std::filesystem::copy_file(binDir + "/" + file, folder.file(file));
        ASSERT_FALSE(makeArchive(folder, "vezed.dat", "-m0=LZMA", {{"words.txt", smallList}}).empty());
        for (const char *charset : {"CP1252", "ISO-8859-1"})
            ASSERT_TRUE(std::filesystem::is_directory(locales->file("fr_FR.") + charset))
                << "localedef made no fr_FR." << charset << " locale: is the locales package installed?";
    }

    void write(const std::string &name, const std::string &bytes)
    {
        std::ofstream(folder.file(name), std::ios::binary) << bytes;
    }

    // Runs the copy in locale (empty: none), with input on standard input.
    ProcessRun kroazer(std::vector<std::string> args, const std::string &locale, const std::string &input)
    {
        args.insert(args.begin(), folder.file("kroazer"));
        ProcessOptions options;
        options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG"};
        options.set = {"LOCPATH=" + locales->path(), "XDG_CONFIG_HOME=" + folder.file("config"),
                       "XDG_CACHE_HOME=" + folder.file("cache")};
        if (!locale.empty())
            options.set.push_back("LC_ALL=" + locale);
        options.input = input;
        options.workingDirectory = folder.path();
        return runProcess(args, options);
    }

    static TempFolder *locales;
    TempFolder folder;
};

TempFolder *TerminalInput::locales;

const std::string cp1252 = "fr_FR.CP1252", latin1 = "fr_FR.ISO-8859-1";

TEST_F(TerminalInput, BadInputsAreToldNeverCut)
{
    write("grid.txt", std::string("..\n.\0.\n..\n", 9));
    write("words.txt", std::string("zorro\0x\nzebra\n", 14));
    const std::string wordsNote = "kroazer: words.txt:1: the line holds a NUL byte; line skipped\n";
    struct Case {
        const char *what;
        std::vector<std::string> args;
        std::string locale, input;
        int status;
        std::string out;
        std::string err; // the whole of it, or with find, a part
        bool errPart;
    } cases[] = {
        // NUL bytes: refused with the line, never read as a shorter text.
        {"NUL on standard input", {"-l", "-"}, "", std::string("ka\0zh\nki\n", 9), 2,
         "==> ka\\0zh <==\n\n==> ki <==\nki\n\n",
         "kroazer: line 1 of standard input holds a NUL byte (at byte 3); it is not searched\n", false},
        {"NUL in a grid file", {"--fill", "grid.txt"}, "", "", 2, "", "line 2 holds a NUL byte (at byte 2)", true},
        {"NUL in a words file", {"--words", "words.txt", "-l", "z.*"}, "", "", 0, "zebra\n", wordsNote, false},
        // Windows-1252: patterns typed in it, words written in it.
        {"Windows-1252 pattern", {"-l", "ka[m-z]v\xF9"}, cp1252, "", 0, "kanv\xF9\n", "", false},
        {"Windows-1252 standard input", {"-l", "-"}, cp1252, "kafe\xF1\r\n", 0, "==> kafe\xF1 <==\nkafe\xF1\n\n", "",
         false},
        {"Windows-1252 word with \xC5\x93", {"-l", "k.r"}, cp1252, "", 0, "k\x9Cr\n", "", false},
        {"byte Windows-1252 leaves undefined", {"-l", "ka\x81"}, cp1252, "", 2, "",
         "kroazer: the pattern 'ka\x81' is not text of this terminal's character set, CP1252 (at byte 3)\n", false},
        // ISO-8859-1: ù read and shown; œ cannot be shown, and is said.
        {"ISO-8859-1 pattern", {"-l", "[f-o]...\xF9"}, latin1, "", 0, "kanv\xF9\n", "", false},
        {"character ISO-8859-1 cannot show", {"-l", "k.*"}, latin1, "", 0,
         "kafe\xF1\nkanv\xF9\nk<U+0153>r\nkazh\nki\n",
         "kroazer: note: this terminal's character set, ISO-8859-1, cannot show some characters; they are "
         "written as <U+XXXX>, their Unicode number\n",
         false},
        {"a C1 control of ISO-8859-1, which the list cannot hold", {"-l", "k\x80.."}, latin1, "", 2, "",
         "holds a character that the word list cannot hold (at byte 2)", true},
        {"ISO-8859-1 message naming the pattern", {"-l", "qq\xF9"}, latin1, "", 1, "",
         "kroazer: no word fits 'qq\xF9'\n", false},
        // No locale: UTF-8, as before.
        {"no locale", {"-l", "k.r"}, "", "", 0, "k\xC5\x93r\n", "", false},
        {"UTF-8 pattern, no locale", {"-l", "kanv\xC3\xB9"}, "", "", 0, "kanv\xC3\xB9\n", "", false},
    };
    for (const Case &c : cases) {
        ProcessRun r = kroazer(c.args, c.locale, c.input);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.what;
        if (c.errPart)
            EXPECT_NE(r.err.find(c.err), std::string::npos) << c.what << ": " << r.err;
        else
            EXPECT_EQ(r.err, c.err) << c.what;
    }
}

} // namespace

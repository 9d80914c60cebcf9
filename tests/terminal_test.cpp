// kroazer in terminal mode, run as a user runs it, on the real word list.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct ProcessRun {
    int status;
    std::string out, err;
};

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string quoted(const std::string &arg)
{
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the program without a display, as a script would.
ProcessRun kroazer(const std::vector<std::string> &args, const std::string &program = KROAZER_BIN_DIR "/kroazer")
{
    // Test cases run in parallel processes: each run has files of its own.
    static int runs = 0;
    std::string dir = testing::TempDir() + "kroazer-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".";
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + program;
    for (const std::string &a : args)
        command += " " + quoted(a);
    command += " >" + dir + "out 2>" + dir + "err";
    int raw = std::system(command.c_str());
    ProcessRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir + "out"), readFile(dir + "err")};
    std::remove((dir + "out").c_str());
    std::remove((dir + "err").c_str());
    return run;
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> result;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// Characters of a UTF-8 word, each as its own string.
std::vector<std::string> characters(const std::string &word)
{
    std::vector<std::string> result;
    for (size_t i = 0; i < word.size();) {
        size_t n = (word[i] & 0x80) == 0 ? 1 : (word[i] & 0xE0) == 0xC0 ? 2 : 3;
        result.push_back(word.substr(i, n));
        i += n;
    }
    return result;
}

TEST(Terminal, ListModeFindsRealWordsThatFit)
{
    ProcessRun run = kroazer({"--list", "...e..(e|f)...ñ"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> words = lines(run.out);
    ASSERT_FALSE(words.empty());
    EXPECT_LE(words.size(), 200u);
    for (const std::string &word : words) {
        std::vector<std::string> c = characters(word);
        ASSERT_EQ(c.size(), 11u) << word;
        EXPECT_EQ(c[3], "e") << word;
        EXPECT_TRUE(c[6] == "e" || c[6] == "f") << word;
        EXPECT_EQ(c[10], "ñ") << word;
    }

    // The box layout holds the same words: caption, then nine words on the
    // first line and ten on the next.
    ProcessRun box = kroazer({"...e..(e|f)...ñ"});
    EXPECT_EQ(box.status, 0);
    std::string expected = "Rollad gerioù a glot mat...\n";
    for (size_t i = 0; i < words.size(); i++)
        expected += ((i + 1) % 10 == 0 ? "\n" : " - ") + words[i];
    EXPECT_EQ(box.out, expected + "\n");
}

TEST(Terminal, ExitStatusesAndMessages)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        {{"--list", "qqqqq"}, 0, "", ""},
        {{"qqqqq"}, 0, "Rollad gerioù a glot mat...\n\n", ""},
        {{"....."}, 2, "", "Fazi...\nre a c’herioù (>200 ger) a glot mat !\n"},
        {{"(ab"}, 1, "", "regexp(3): unmatched ()\nFazi...\nFazi er sil : unmatched ()\n"},
        {{std::string(126, '.')}, 1, "", "Fazi...\nRe hir eo ar sil (>125 arouezenn) !\n"},
        {{"--bad"}, 1, "", "kroazer: unknown option '--bad' (see kroazer --help)\n"},
        {{"--version"}, 0, "kroazer 1.0\n", ""},
    };
    for (const Case &c : cases) {
        ProcessRun run = kroazer(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back();
        EXPECT_EQ(run.out, c.out) << c.args.back();
        EXPECT_EQ(run.err, c.err) << c.args.back();
    }

    // Worst status wins when several patterns are searched.
    EXPECT_EQ(kroazer({"qqqqq", ".....", "(ab"}).status, 1);
    EXPECT_EQ(kroazer({"qqqqq", "....."}).status, 2);
    EXPECT_EQ(kroazer({"--help"}).out.rfind("Usage: kroazer", 0), 0u);
}

TEST(Terminal, RefusesCharactersTheListCannotHold)
{
    ProcessRun run = kroazer({"--list", "ab\xCE\xB1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("at byte 3"), std::string::npos) << run.err;
    // Accented letters that Windows-1252 holds are searched.
    ProcessRun accented = kroazer({"--list", "gwe(ñ|n)v"});
    EXPECT_EQ(accented.status, 0) << accented.err;
}

TEST(Terminal, SaysSoWhenTheWordListCannotBeRead)
{
    // The program and its libraries, without vezed.dat beside them.
    std::string dir = testing::TempDir() + "kroazer-alone-" + std::to_string(getpid());
    std::string copy = "mkdir -p " + dir + " && cp " KROAZER_BIN_DIR "/kroazer " KROAZER_BIN_DIR "/libvezed.so " KROAZER_BIN_DIR "/libwinsvc.so " + dir;
    ASSERT_EQ(std::system(copy.c_str()), 0);
    ProcessRun run = kroazer({"--list", "k...z"}, dir + "/kroazer");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Fazi...\nN'eus ket bet gallet lenn roll ar gerioù : " + dir + "/vezed.dat\n");
    std::system(("rm -rf " + dir).c_str());

    EXPECT_EQ(kroazer({"--list", "k...z"}).err, ""); // beside its list it says nothing
}

} // namespace

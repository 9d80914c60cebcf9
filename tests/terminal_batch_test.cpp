// SPDX-License-Identifier: GPL-3.0-or-later
// kroazer in terminal mode as a script uses it: many patterns through one
// process (kroazer --list -), and no Qt library loaded on the way.
#include "process_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs kroazer with args and input on its standard input, without a
// display, with `env` ("NAME=value" entries) added to its environment.
ProcessRun run(const std::vector<std::string> &args, const std::string &input,
               const std::vector<std::string> &env = {})
{
    std::vector<std::string> argv{KROAZER_BIN_DIR "/kroazer"};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessOptions options;
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    options.set = env;
    options.input = input;
    return runProcess(argv, options);
}

TEST(TerminalBatch, EachLineIsAnsweredAndEndedByAnEmptyLine)
{
    ProcessRun single = run({"--list", "A...."}, "");
    ASSERT_EQ(single.status, 0) << single.err;
    ASSERT_NE(single.out, "");
    ProcessRun tooMany = run({"--list", "....."}, "");
    ASSERT_EQ(tooMany.status, 0);

    // Found words, none, too many, malformed, and the first again with a
    // CR LF line end and with no line end at the very end: each answer is
    // headed by its pattern and followed by an empty line.
    ProcessRun batch = run({"--list", "-"}, "A....\nqqqqq\n.....\n(ab\nA....\r\nA....");
    EXPECT_EQ(batch.status, 2); // a malformed pattern among them
    EXPECT_EQ(batch.out, "==> A.... <==\n" + single.out + "\n" + "==> qqqqq <==\n\n" + "==> ..... <==\n\n" +
                             "==> (ab <==\n\n" + "==> A.... <==\n" + single.out + "\n" + "==> A.... <==\n" +
                             single.out + "\n");
    EXPECT_NE(batch.err.find(tooMany.err), std::string::npos) << batch.err;
    EXPECT_NE(batch.err.find("kroazer: the pattern '(ab' is malformed: a ( or ) has no partner\n"), std::string::npos) << batch.err;
    EXPECT_NE(batch.err.find("kroazer: no word fits 'qqqqq'\n"), std::string::npos) << batch.err;

    // Arguments and standard input together, in their order.
    ProcessRun mixed = run({"--list", "qqqqq", "-", "A...."}, "A....\n");
    EXPECT_EQ(mixed.status, 0) << mixed.err;
    EXPECT_EQ(mixed.out, "==> qqqqq <==\n\n==> A.... <==\n" + single.out + "\n" + "==> A.... <==\n" + single.out);

    // A byte-order mark before the first line is no part of its pattern.
    ProcessRun marked = run({"--list", "-"}, "\xEF\xBB\xBF" "A....\nA....\n");
    EXPECT_EQ(marked.status, 0) << marked.err;
    EXPECT_EQ(marked.out, "==> A.... <==\n" + single.out + "\n==> A.... <==\n" + single.out + "\n");

    // An empty input asks nothing, and nothing fits.
    ProcessRun none = run({"--list", "-"}, "");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
}

// The dynamic loader's own account of the libraries it loads.
std::string loadedLibraries(const std::vector<std::string> &args)
{
    std::string prefix = testing::TempDir() + "kroazer-libs-" + std::to_string(getpid());
    ProcessRun r = run(args, "", {"LD_DEBUG=libs", "LD_DEBUG_OUTPUT=" + prefix});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string all;
    std::string folder = testing::TempDir();
    std::string base = prefix.substr(folder.size());
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.rfind(base + ".", 0) == 0) {
                all += readFile(folder + name);
                std::remove((folder + name).c_str());
            }
        }
        closedir(dir);
    }
    return all;
}

TEST(TerminalBatch, TerminalModeLoadsNoQtLibrary)
{
    for (const std::vector<std::string> &args : {std::vector<std::string>{"--list", "A...."}, {"--help"}}) {
        std::string libraries = loadedLibraries(args);
        // The loader did report: the program's own library is there.
        EXPECT_NE(libraries.find("libwinshim.so"), std::string::npos) << args[0];
        EXPECT_EQ(libraries.find("libQt"), std::string::npos) << args[0];
        EXPECT_EQ(libraries.find("libkroazer_window"), std::string::npos) << args[0];
    }
}

} // namespace

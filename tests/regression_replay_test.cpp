// SPDX-License-Identifier: GPL-3.0-or-later
// Every input that ever broke a fuzz target, replayed through the same
// checks: tests/regressions/<target>/ holds one file per input.
#include "fuzz_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

typedef const char *(*Check)(const uint8_t *data, size_t size);

// The inputs of one target, in name order.
std::vector<std::filesystem::path> inputsOf(const char *target)
{
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path folder = std::filesystem::path(KROAZER_SOURCE_DIR) / "tests" / "regressions" / target;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

void replay(const char *target, Check check)
{
    std::vector<std::filesystem::path> inputs = inputsOf(target);
    if (inputs.empty())
        GTEST_SKIP() << "no input of " << target << " has broken it yet";
    for (const std::filesystem::path &path : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Sanitizer reports go to standard error: it stays uncaptured.
        const char *broken = check(bytes.data(), bytes.size());
        EXPECT_EQ(broken, nullptr) << path.filename().string() << ": " << broken;
    }
}

TEST(FuzzRegressions, Archive)
{
    replay("archive", fuzzCheckArchive);
}

TEST(FuzzRegressions, Engine)
{
    replay("engine", fuzzCheckEngine);
}

TEST(FuzzRegressions, Search)
{
    replay("search", fuzzCheckSearch);
}

} // namespace

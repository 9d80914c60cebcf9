// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs kept for every fuzz target, replayed through the same checks:
// its seeds in fuzz/seeds/<target>/ and every input that ever broke it in
// tests/regressions/<target>/, one file per input. The targets come from
// fuzz/, so a new target is replayed here without another line.
#include "fuzz_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

typedef const char *(*Check)(const uint8_t *data, size_t size);

struct Target {
    const char *name;
    Check check;
};

#define FUZZ_TARGET(name, check) {name, check},
const Target targets[] = {
#include "fuzz_targets.inc"
};
#undef FUZZ_TARGET

// A target shows as its name in the test's name, not as its bytes (which
// hold addresses, and so changed from one build to the next).
void PrintTo(const Target &target, std::ostream *out) { *out << target.name; }

// The kept inputs of one target, in name order: seeds, then regressions.
std::vector<std::filesystem::path> inputsOf(const char *target)
{
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path source(KROAZER_SOURCE_DIR);
    for (const std::filesystem::path &folder : {source / "fuzz" / "seeds" / target, source / "tests" / "regressions" / target}) {
        std::vector<std::filesystem::path> found;
        std::error_code absent;
        for (const auto &entry : std::filesystem::directory_iterator(folder, absent)) {
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    return inputs;
}

class FuzzInputs : public testing::TestWithParam<Target> {};

TEST_P(FuzzInputs, KeepEveryProperty)
{
    const Target &target = GetParam();
    std::vector<std::filesystem::path> inputs = inputsOf(target.name);
    if (inputs.empty())
        GTEST_SKIP() << "no input of " << target.name << " is kept";
    for (const std::filesystem::path &path : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Sanitizer reports go to standard error: it stays uncaptured.
        const char *broken = target.check(bytes.data(), bytes.size());
        EXPECT_EQ(broken, nullptr) << path.parent_path().filename().string() << "/" << path.filename().string()
                                   << ": " << broken;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, testing::ValuesIn(targets),
                         [](const testing::TestParamInfo<Target> &info) { return std::string(info.param.name); });

} // namespace

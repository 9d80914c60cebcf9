// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern engine at its worst: one long subject that used to cost time
// growing with the square of its length, and patterns of nested repeats and
// long alternations matched against every word of vezed.dat, anchored as a
// search anchors them. Counters: the engine's work for the last subject
// (node visits plus repeat steps) and time per word.
#include "default_list.h"
#include "pattern.h"
#include "word_store.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <string>
#include <vector>

namespace {

const char *const quadraticPattern = "(.a*a*|~'\xd8"
                                     "a);";

// The words of vezed.dat beside the benchmark, without their line ends.
const std::vector<std::string> &words()
{
    static std::vector<std::string> list;
    static bool loaded = false;
    if (loaded)
        return list;
    loaded = true;
    vezedReplaceDefaultList(wordListOpen(nullptr));
    if (!defaultList() || wordListLoad(defaultList(), KROAZER_BIN_DIR "/vezed.dat") != 0)
        return list;
    char word[64];
    for (uint32_t i = 0; i < wordListCount(defaultList()); i++) {
        if (wordListCopyWord(defaultList(), i, word))
            list.push_back(word);
    }
    return list;
}

void longSubject(benchmark::State &state)
{
    CompiledPattern *pattern = patternCompile(quadraticPattern);
    std::string subject((size_t)state.range(0), 'a');
    int answer = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(answer = patternMatch(pattern, subject.c_str()));
    state.counters["answer"] = answer;
    state.counters["work"] = (double)patternWork();
    free(pattern);
}

void wholeList(benchmark::State &state, std::string text)
{
    const std::vector<std::string> &list = words();
    if (list.empty()) {
        state.SkipWithError("no vezed.dat beside the benchmark");
        return;
    }
    std::string anchored = "^" + text + "$";
    CompiledPattern *pattern = patternCompile(anchored.c_str());
    if (!pattern) {
        state.SkipWithError(patternLastError());
        return;
    }
    long found = 0;
    long mostWork = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string &word : list) {
            found += patternMatch(pattern, word.c_str());
            if (patternWork() > mostWork)
                mostWork = patternWork();
        }
    }
    state.counters["matches"] = (double)found;
    state.counters["most work"] = (double)mostWork;
    state.counters["per word"] = benchmark::Counter((double)list.size() * (double)state.iterations(),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    free(pattern);
}

std::string questions()
{
    std::string text = "(";
    for (int i = 0; i < 58; i++)
        text += "a?";
    return text + ".)*x";
}

std::string alternation()
{
    std::string text = "(";
    for (char c = 'a'; c <= 'z'; c++)
        text += std::string(c == 'a' ? "" : "|") + c + c;
    return text + "|.)*x";
}

const char *const listPatterns[] = {
    ".e..e.e..",
    "(A|B)....",
    "(.+)+x",
    "((a|b)+)+c",
    "((.+)+)+x",
    "(.|..)*x",
    "(.+)(.+)(.+)(.+)(.+)x",
    "(.*)(.*)(.*)(.*)(.*)(.*)(.*)(.*)(.*)x",
    "(e|ea|eaa|.)*(.)*x",
    "([a-z]+)*[0-9]",
    "(.*a)*b",
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::RegisterBenchmark("long subject", longSubject)
        ->Arg(4080)
        ->Arg(8000)
        ->Arg(16000)
        ->Unit(benchmark::kMillisecond);
    std::vector<std::string> patterns(std::begin(listPatterns), std::end(listPatterns));
    patterns.push_back(questions());
    patterns.push_back(alternation());
    for (const std::string &text : patterns) {
        benchmark::RegisterBenchmark(("whole list/" + text).c_str(), wholeList, text)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

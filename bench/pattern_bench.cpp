// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern engine's speed: compile time, and match time per subject for
// the search benchmarks' patterns as a search anchors them, over a few words
// and over the whole word list beside the program; and the worst cases of
// nested repetition, whose node visits are shown too.
#include "default_list.h"
#include "bench_patterns.h"
#include "pattern.h"
#include "vezed.h"
#include "word_store.h"

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace {

// A few words of the kind the list holds.
const char *const words[] = {
    "kenavo", "brezhoneg", "degemer", "penn-ar-bed", "labourerezh", "c'hoarioù", "Aberzhon",
    "kerzhet", "levrioù", "Brest", "Atav", "fi\xF1v", "kreizteiz", "stered", "devezhio\xF9",
    "gwenn", "emgleo", "Bro-Saoz", "deskadurezh", "Berrloù",
};

// A null pattern makes main() build the text with deepPattern().
struct WorstCase {
    const char *name;
    const char *pattern;
    std::string subject;
};

// No subject fits its pattern, so a matcher has to rule out every way of dividing the repeats
// before it can answer 0. For (.+)+ over 60 letters there are 2^59 ways to split the whole run,
// which plain backtracking would try one by one.
const std::vector<WorstCase> &worstCases()
{
    static const std::vector<WorstCase> cases = {
        {"(.+)+x/60a", "^(.+)+x$", std::string(60, 'a')},
        {"(a|aa)*b/60a", "^(a|aa)*b$", std::string(60, 'a')},
        {"(a|a)*b/60a", "^(a|a)*b$", std::string(60, 'a')},
        {"((a+)+)+b/60a", "^((a+)+)+b$", std::string(60, 'a')},
        {"(.*a)*b/60a+c", "^(.*a)*b$", std::string(60, 'a') + "c"},
        {"unanchored (.+)+x/60a", "(.+)+x", std::string(60, 'a')},
        {"(a?a?..b)*/62b+c", nullptr, std::string(62, 'b') + "c"},
    };
    return cases;
}

// The whole word has to fit: k...z becomes ^k...z$. The shared patterns keep their alternatives in
// parentheses, so both anchors bind every branch.
std::string anchored(const char *pattern)
{
    return std::string("^") + pattern + "$";
}

// The word list beside this program, loaded by the library as a search
// loads it: every word of it, in list order.
const std::vector<std::string> &wordList()
{
    static std::vector<std::string> list;
    static bool loaded = false;
    if (loaded)
        return list;
    // Set before the load, so a failed one is not tried again: the list stays empty and
    // matchListBench skips each time.
    loaded = true;
    vezedInit();
    if (defaultStore() && !vezedDefaultUnread()) {
        char word[64];
        for (uint32_t line = 0; line < defaultStore()->count; line++)
            if (wordListCopyWord(defaultList(), line, word))
                list.push_back(word);
    }
    // The words are copies in list by now, so they outlive the library's own store.
    vezedExit();
    return list;
}

// Each round frees what it compiled, so the time shown covers both the compilation and the free.
void compileBench(benchmark::State &state, std::string text)
{
    for (auto _ : state) {
        CompiledPattern *pattern = patternCompile(text.c_str());
        benchmark::DoNotOptimize(pattern);
        free(pattern);
    }
}

// Compiling stays outside the timed loop. One round matches all 20 words and counts as 20 items,
// which makes the rate one per word.
void matchWordsBench(benchmark::State &state, std::string text)
{
    CompiledPattern *pattern = patternCompile(text.c_str());
    long found = 0;
    for (auto _ : state) {
        for (const char *word : words)
            found += patternMatch(pattern, word);
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)(sizeof words / sizeof *words));
    free(pattern);
}

void matchListBench(benchmark::State &state, std::string text)
{
    // The first call loads the list, before timing starts; later benchmarks reuse it.
    const std::vector<std::string> &list = wordList();
    if (list.empty()) {
        state.SkipWithError("no vezed.dat beside the benchmark");
        return;
    }
    CompiledPattern *pattern = patternCompile(text.c_str());
    long found = 0;
    for (auto _ : state) {
        // Starting again at 0 each round keeps the counter at the matches of one pass, however
        // many rounds are run.
        found = 0;
        for (const std::string &word : list)
            found += patternMatch(pattern, word.c_str());
    }
    state.counters["matches"] = (double)found;
    state.counters["words"] = (double)list.size();
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)list.size());
    free(pattern);
}

// A pattern that does not compile is reported with the engine's own message, and the other
// benchmarks go on.
void worstBench(benchmark::State &state, std::string text, std::string subject)
{
    CompiledPattern *pattern = patternCompile(text.c_str());
    if (!pattern) {
        state.SkipWithError(patternLastError());
        return;
    }
    int answer = 0;
    for (auto _ : state)
        answer = patternMatch(pattern, subject.c_str());
    state.counters["answer"] = answer;
    // Read straight after the loop, since another match would replace the figure.
    state.counters["work"] = (double)patternWork();
    state.counters["depth"] = patternDeepestRecursion();
    free(pattern);
}

// Sixty optional letters and one b inside a repeat. Against 62 b's and a c, taking one b a round
// passes 62 times 60, or 3720, optional letters before the c stops the match.
std::string deepPattern()
{
    std::string text = "^(";
    for (int i = 0; i < 60; i++)
        text += "a?";
    return text + "b)*$";
}

} // namespace

int main(int argc, char **argv)
{
    // Three benchmarks for each shared pattern, 39 for the 13, all registered before the run
    // starts.
    for (const BenchPattern &sample : benchPatterns) {
        std::string text = anchored(sample.pattern);
        benchmark::RegisterBenchmark(("compile/" + text).c_str(), compileBench, text);
        benchmark::RegisterBenchmark(("match words/" + text).c_str(), matchWordsBench, text);
        benchmark::RegisterBenchmark(("match list/" + text).c_str(), matchListBench, text)
            ->Unit(benchmark::kMillisecond);
    }
    for (const WorstCase &c : worstCases()) {
        // These texts bring their own anchors and skip anchored(), or the unanchored case would be
        // lost.
        std::string text = c.pattern ? c.pattern : deepPattern();
        benchmark::RegisterBenchmark(("worst/" + std::string(c.name)).c_str(), worstBench, text, c.subject);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

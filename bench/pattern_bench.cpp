// The pattern engine's speed: compile time, and match time per subject for
// the window's sample patterns as a search anchors them, over a few words
// and over the whole Breton word list of the machine when it is there; and
// the worst cases of nested repetition, whose node visits are shown too.
#include "pattern.h"

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The window's sample patterns (Windows-1252: ñ is 0xF1, ù is 0xF9).
const char *const samples[] = {
    ".e..e.e..", "...e..(e|f)...\xF1", "(A|B)..[e-l]..a...\xF9", "..e..e..e..", "A....", "(A|B)....",
    "[f-o]...\xF9",
};

// A few words of the kind the list holds.
const char *const words[] = {
    "kenavo", "brezhoneg", "degemer", "penn-ar-bed", "labourerezh", "c'hoarioù", "Aberzhon",
    "kerzhet", "levrioù", "Brest", "Atav", "fi\xF1v", "kreizteiz", "stered", "devezhio\xF9",
    "gwenn", "emgleo", "Bro-Saoz", "deskadurezh", "Berrloù",
};

struct WorstCase {
    const char *name;
    const char *pattern;
    std::string subject;
};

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

std::string anchored(const char *pattern)
{
    return std::string("^") + pattern + "$";
}

// The machine's Breton word list, from UTF-8 to Windows-1252 (two-byte
// sequences of U+0080 to U+00FF; other words are left out).
const std::vector<std::string> &wordList()
{
    static std::vector<std::string> list;
    static bool loaded = false;
    if (loaded)
        return list;
    loaded = true;
    std::ifstream in("/usr/share/hunspell/br_FR.dic");
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (first) { // the entry count
            first = false;
            continue;
        }
        std::string word;
        bool usable = true;
        for (size_t i = 0; i < line.size() && line[i] != '/'; i++) {
            unsigned char c = (unsigned char)line[i];
            if (c < 0x80) {
                word += (char)c;
            } else if ((c == 0xC2 || c == 0xC3) && i + 1 < line.size()) {
                word += (char)(((c & 0x03) << 6) | ((unsigned char)line[++i] & 0x3F));
            } else {
                usable = false;
                break;
            }
        }
        if (usable && !word.empty() && word.size() <= 62)
            list.push_back(word);
    }
    return list;
}

void compileBench(benchmark::State &state, std::string text)
{
    for (auto _ : state) {
        CompiledPattern *pattern = patternCompile(text.c_str());
        benchmark::DoNotOptimize(pattern);
        free(pattern);
    }
}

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
    const std::vector<std::string> &list = wordList();
    if (list.empty()) {
        state.SkipWithError("no word list on this machine");
        return;
    }
    CompiledPattern *pattern = patternCompile(text.c_str());
    long found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string &word : list)
            found += patternMatch(pattern, word.c_str());
    }
    state.counters["matches"] = (double)found;
    state.counters["words"] = (double)list.size();
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)list.size());
    free(pattern);
}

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
    state.counters["work"] = (double)patternWork();
    state.counters["depth"] = patternDeepestRecursion();
    free(pattern);
}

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
    for (const char *sample : samples) {
        std::string text = anchored(sample);
        benchmark::RegisterBenchmark(("compile/" + text).c_str(), compileBench, text);
        benchmark::RegisterBenchmark(("match words/" + text).c_str(), matchWordsBench, text);
        benchmark::RegisterBenchmark(("match list/" + text).c_str(), matchListBench, text)
            ->Unit(benchmark::kMillisecond);
    }
    for (const WorstCase &c : worstCases()) {
        std::string text = c.pattern ? c.pattern : deepPattern();
        benchmark::RegisterBenchmark(("worst/" + std::string(c.name)).c_str(), worstBench, text, c.subject);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

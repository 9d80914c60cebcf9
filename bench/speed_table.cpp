// SPDX-License-Identifier: GPL-3.0-or-later
// The search's speed table on the real word list, measured in one run:
//   - per pattern: matches, one vezedGeriou in-process (best of N, boxes
//     discarded), grep -E '^p$' as a whole process over the same words as
//     plain text (best of N), their ratio, and the geometric mean;
//   - the worst patterns: the engine's slow shapes and what a hunt for slow
//     patterns finds (random and structured ones);
//   - vezedInit, and the memory the store and its index hold;
//   - kroazer --list PATTERN as a whole process beside 7zz x -so;
//   - a thousand patterns through kroazer --list - against a thousand greps.
//
//   speed_table [--runs N] [--hunt N] [--no-process]
// Run it from the build's bin folder (vezed.dat and kroazer beside it).
#include "default_list.h"
#include "archive_fixture.h"
#include "bench_patterns.h"
#include "codepage.h"
#include "fast_search.h"
#include "pattern.h"
#include "process_run.h"
#include "search_index.h"
#include "vezed.h"
#include "winshim.h"
#include "word_store.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int silentPresenter(HWND, const char *, const char *, UINT) { return IDOK; }

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string binDir()
{
    char path[4096];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dir(path, length);
    return dir.substr(0, dir.rfind('/'));
}

std::string utf8(const std::string &cp1252) { return utf8Of(cp1252); }

int runs = 5;
std::string outFile;

// One whole process, standard input from a file and standard output to
// outFile; the table ends when the program cannot be started.
ProcessRun runOnce(const std::vector<std::string> &argv, const std::string &input,
                   const std::vector<std::string> &environment = {})
{
    ProcessOptions options;
    options.inputFile = input;
    options.outputFile = outFile;
    options.set = environment;
    ProcessRun run = runProcess(argv, options);
    if (!run.started) {
        std::perror(argv[0].c_str());
        std::exit(1);
    }
    return run;
}

// One vezedGeriou, best of runs.
double geriouMs(const std::string &pattern, int32_t *result)
{
    double best = 1e30;
    for (int i = 0; i < runs; i++) {
        double t = nowMs();
        *result = vezedGeriou(pattern.c_str());
        best = std::min(best, nowMs() - t);
    }
    return best;
}

int32_t countOne(const char *, uint32_t, uint32_t, void *) { return 0; }

// Every match, with no cap; -1 when the pattern does not compile.
int32_t allMatches(const std::string &pattern)
{
    std::string anchored = "^" + pattern + "$";
    CompiledPattern *compiled = patternCompile(anchored.c_str());
    if (!compiled)
        return -1;
    int32_t count = searchCompiled(defaultList(), compiled, countOne, nullptr);
    std::free(compiled);
    return count;
}

double grepMs(const std::string &pattern, const std::string &listFile)
{
    double best = 1e30;
    for (int i = 0; i < runs; i++)
        best = std::min(best, runOnce({"grep", "-E", "^" + pattern + "$", listFile}, "/dev/null", {"LC_ALL=C"})
                                  .milliseconds);
    return best;
}

// Fixed length: every piece stands for one byte.
bool fixedLength(const std::string &pattern)
{
    for (char c : pattern)
        if (c == '*' || c == '+' || c == '?' || c == '^' || c == '$')
            return false;
    // Alternatives of single letters only: (a|b|c).
    for (size_t i = 0; i < pattern.size(); i++)
        if (pattern[i] == '(') {
            size_t close = pattern.find(')', i);
            for (size_t j = i + 1; j < close; j++)
                if (pattern[j] != '|' && pattern[j + 1] != '|' && pattern[j + 1] != ')')
                    return false;
        }
    return true;
}

// The benchmark set: the crossword patterns every bench shares, more of the
// same kind, and a few with repeats.
std::vector<std::string> benchmarkSet()
{
    std::vector<std::string> set;
    for (const BenchPattern &p : benchPatterns)
        set.push_back(p.pattern);
    const char *more[] = {"(ar|an|al)...", "k.....", "..ou..", "(b|p|m)e(n|r)..", "[aeiou]..[aeiou]..",
                          "....enn", "ti...", "a.*", "ker.*", ".*enn", "(c'h|ch)...", "..[^aeiou]..",
                          "gw..", "[A-Z].*"};
    for (const char *p : more)
        set.push_back(p);
    return set;
}

// The slow shapes: the engine's worst cases and structured ones.
std::vector<std::string> worstSet()
{
    std::vector<std::string> set = {
        "(.+)+x", "((a|b)+)+c", "(.*)*x", "(.*)(.*)(.*)(.*)(.*)q", "((((.+)+)+)+)+q", ".*q.*q.*q.*",
        ".*a.*b.*c.*d.*", "[^q]*(eaq|ae)[^q]*", ".*a....................", "(a|e|i|o|u).*(a|e|i|o|u).*x",
        "(.?.?.?.?.?.?.?.?.?.?)*q", "(a|aa|aaa|aaaa)+b", "((a|e)(.|..)?)+z", std::string(60, '.') + ".*",
        "(.*a){8}", "(.*e.*)+(.*e.*)+q", "(ka|ke|ki|ko|ku|ga|ge|gi|go|gu|ta|te|ti|to|tu|da|de|di|do|du)+",
        "(.|..|...)+(x|q)", "(e|.)+(e|.)+(e|.)+w", ".*(a|e).*(a|e).*(a|e).*(a|e).*j",
    };
    return set;
}

// Random and structured patterns, to find slow ones.
std::string huntPattern(std::mt19937 &random)
{
    auto pick = [&](int n) { return (int)(random() % (uint32_t)n); };
    static const char letters[] = "aeiounrltkzhdgsmbpvcfjwyqx";
    auto letter = [&]() { return std::string(1, letters[pick(sizeof letters - 1)]); };
    std::function<std::string(int)> piece = [&](int depth) -> std::string {
        int kind = pick(10);
        std::string atom;
        if (kind < 3)
            atom = letter();
        else if (kind < 6)
            atom = ".";
        else if (kind < 7)
            atom = "[" + letter() + letter() + "]";
        else if (depth < 3) {
            atom = "(";
            int alts = 1 + pick(4);
            for (int a = 0; a < alts; a++) {
                if (a)
                    atom += "|";
                int n = 1 + pick(3);
                for (int i = 0; i < n; i++)
                    atom += piece(depth + 1);
            }
            atom += ")";
        } else
            atom = letter();
        int q = pick(6);
        return atom + (q == 0 ? "*" : q == 1 ? "+" : q == 2 ? "?" : "");
    };
    std::string p;
    int n = 1 + pick(8);
    for (int i = 0; i < n; i++)
        p += piece(0);
    return p.size() > 125 ? p.substr(0, 125) : p;
}

double searchMs(const std::string &pattern, int32_t *result)
{
    int saved = runs;
    runs = 3;
    double t = geriouMs(pattern, result);
    runs = saved;
    return t;
}

long statusKb(const char *field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// vezedInit, best of runs; then the list's size and the memory after it.
// 0 when the list is there.
int measureInit(const std::string &bin, double *initBest)
{
    *initBest = 1e30;
    for (int i = 0; i < runs; i++) {
        vezedExit();
        double t = nowMs();
        vezedInit();
        *initBest = std::min(*initBest, nowMs() - t);
    }
    if (!defaultStore() || defaultStore()->count == 0 || !defaultList()->index.built) {
        std::fprintf(stderr, "no word list beside %s\n", bin.c_str());
        return 1;
    }
    uint32_t words = defaultStore()->count;
    size_t dataBytes = (size_t)(defaultStore()->lines[words] - defaultStore()->lines[0]);
    std::printf("word list: %u words, %.2f MB of text\n", words, dataBytes / 1e6);
    std::printf("vezedInit: %.1f ms (best of %d); store %.2f MB + line table %.2f MB; VmHWM %.1f MB, "
                "VmRSS %.1f MB\n",
                *initBest, runs, dataBytes / 1e6, (words + 1) * sizeof(void *) / 1e6, statusKb("VmHWM:") / 1024.0,
                statusKb("VmRSS:") / 1024.0);
    return 0;
}

// The same words as plain text, one per line, for grep.
void writeWordFile(const std::string &listFile)
{
    std::string text;
    for (uint32_t line = 0; line < defaultStore()->count; line++) {
        const unsigned char *word;
        size_t length;
        if (wordListWord(defaultList(), line, &word, &length))
            text.append((const char *)word, length);
        text += '\n';
    }
    std::ofstream(listFile, std::ios::binary) << text;
}

// The benchmark set, each pattern in-process and with grep.
void benchmarkTable(const std::string &listFile, double per100k)
{
    std::printf("\n%-24s %5s %8s %9s %9s %7s %9s\n", "pattern", "fixed", "matches", "in ms", "grep ms", "ratio",
                "ms/100k");
    double logSum = 0;
    int counted = 0;
    double worstFixed = 0;
    for (const std::string &p : benchmarkSet()) {
        int32_t result;
        double in = geriouMs(p, &result);
        int32_t matches = allMatches(p);
        double grep = grepMs(p, listFile);
        bool fixed = fixedLength(p);
        if (fixed)
            worstFixed = std::max(worstFixed, in);
        std::printf("%-24s %5s %8d %9.3f %9.2f %7.3f %9.3f\n", utf8(p).c_str(), fixed ? "yes" : "", matches, in,
                    grep, in / grep, in * per100k);
        logSum += std::log(in / grep);
        counted++;
    }
    std::printf("geometric mean of the ratios: %.4f; slowest fixed-length pattern: %.3f ms\n",
                std::exp(logSum / counted), worstFixed);
    std::printf("index made by these searches: %.2f MB; VmHWM %.1f MB, VmRSS %.1f MB\n", defaultList()->index.blockSize / 1e6,
                statusKb("VmHWM:") / 1024.0, statusKb("VmRSS:") / 1024.0);
}

void slowShapesTable(double per100k)
{
    std::printf("\n%-40s %8s %9s %9s %4s %8s\n", "slow shapes", "matches", "in ms", "ms/100k", "way", "judged");
    for (const std::string &p : worstSet()) {
        int32_t result;
        double in = geriouMs(p, &result);
        int way = defaultList()->lastWork.way;
        uint32_t judged = defaultList()->lastWork.judged;
        std::printf("%-40s %8d %9.3f %9.3f %4d %8u\n", utf8(p).c_str(), allMatches(p), in, in * per100k, way,
                    judged);
    }
}

// `hunt` random patterns; the slowest eight.
void huntTable(int hunt, double per100k)
{
    std::mt19937 random(20261216);
    struct Slow {
        double ms;
        std::string pattern;
        int way;
        uint32_t judged;
    };
    std::vector<Slow> slow;
    double total = 0;
    for (int i = 0; i < hunt; i++) {
        std::string p = huntPattern(random);
        int32_t result;
        double t = searchMs(p, &result);
        total += t;
        slow.push_back({t, p, defaultList()->lastWork.way, defaultList()->lastWork.judged});
    }
    std::sort(slow.begin(), slow.end(), [](const Slow &a, const Slow &b) { return a.ms > b.ms; });
    std::printf("\nhunt: %d random patterns, mean %.3f ms; the slowest:\n", hunt, total / hunt);
    for (size_t i = 0; i < slow.size() && i < 8; i++)
        std::printf("  %9.3f ms (%6.3f ms/100k, way %d, %u judged)  %s\n", slow[i].ms, slow[i].ms * per100k,
                    slow[i].way, slow[i].judged, utf8(slow[i].pattern).c_str());
}

// kroazer --list PATTERN beside 7zz x -so, in turn, best of 2 * runs.
void wholeProcessLine(const std::string &bin, const std::string &kroazer, double initBest)
{
    std::string archive = bin + "/speed-table.7z";
    Bytes bytes = readFileBytes(bin + "/vezed.dat");
    markSevenZip(bytes);
    writeFileBytes(archive, bytes);
    double best7z = 1e30, bestList = 1e30;
    long peakList = 0;
    for (int i = 0; i < 2 * runs; i++) {
        best7z = std::min(best7z, runOnce({"7zz", "x", "-so", archive}, "/dev/null").milliseconds);
        ProcessRun r = runOnce({kroazer, "--list", "A...."}, "/dev/null");
        bestList = std::min(bestList, r.milliseconds);
        peakList = std::max(peakList, r.peakKb);
    }
    std::printf("\nwhole process: kroazer --list 'A....' %.1f ms (peak %ld KiB); 7zz x -so %.1f ms; "
                "ratio %.2f\n",
                bestList, peakList, best7z, bestList / best7z);
    std::printf("vezedInit / 7zz x -so: %.2f\n", initBest / best7z);
    std::remove(archive.c_str());
}

// A thousand crossword patterns made from words of the list, through one
// kroazer --list - and through a thousand greps.
void batchLine(const std::string &kroazer, const std::string &listFile)
{
    std::mt19937 random(7);
    std::string batch, batchFile = "/tmp/speed_table_batch." + std::to_string(getpid());
    std::vector<std::string> patterns;
    while (patterns.size() < 1000) {
        const unsigned char *word;
        size_t length;
        if (!wordListWord(defaultList(), random() % defaultStore()->count, &word, &length) || length < 3)
            continue;
        std::string p((const char *)word, length);
        for (char &c : p)
            if (random() % 2 || std::strchr(".[]()|*+?^$\\", c))
                c = '.';
        patterns.push_back(p);
        batch += utf8(p) + "\n";
    }
    std::ofstream(batchFile, std::ios::binary) << batch;
    double bestBatch = 1e30;
    int status = 0;
    for (int i = 0; i < 3; i++) {
        ProcessRun r = runOnce({kroazer, "--list", "-"}, batchFile);
        bestBatch = std::min(bestBatch, r.milliseconds);
        status = r.status;
    }
    double start = nowMs();
    for (const std::string &p : patterns)
        runOnce({"grep", "-E", "^" + p + "$", listFile}, "/dev/null", {"LC_ALL=C"});
    double grepAll = nowMs() - start;
    std::printf("1000 patterns: kroazer --list - %.1f ms (status %d); 1000 grep processes %.1f ms; "
                "%.1f times faster\n",
                bestBatch, status, grepAll, grepAll / bestBatch);
    std::remove(batchFile.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    int hunt = 2000;
    bool process = true;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--hunt") && i + 1 < argc)
            hunt = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--no-process"))
            process = false;
    }
    std::string bin = binDir();
    outFile = "/tmp/speed_table_out." + std::to_string(getpid());
    winshimSetMessageBoxPresenter(silentPresenter);

    double initBest;
    if (measureInit(bin, &initBest) != 0)
        return 1;
    double per100k = 100000.0 / defaultStore()->count;
    // Keep the engine's own lines about malformed patterns off the table.
    int savedErr = dup(2);
    int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 2);
    std::string listFile = "/tmp/speed_table_words." + std::to_string(getpid());
    writeWordFile(listFile);
    benchmarkTable(listFile, per100k);
    slowShapesTable(per100k);
    if (hunt > 0)
        huntTable(hunt, per100k);
    dup2(savedErr, 2);

    if (process) {
        std::string kroazer = bin + "/kroazer";
        wholeProcessLine(bin, kroazer, initBest);
        batchLine(kroazer, listFile);
    }
    std::remove(listFile.c_str());
    std::remove(outFile.c_str());
    vezedExit();
    return 0;
}

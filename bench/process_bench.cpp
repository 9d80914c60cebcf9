// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-process figures: kroazer in terminal mode per pattern and with the
// options that read the words' scores and glosses, and loading
// the word list beside unpacking the same archive with 7zz. Prints a table of
// the median wall time and the peak memory over a number of runs. Then the
// word list's cache: kroazer with its cache made (warm) beside grep over the
// plain word list, the first start that makes it (cold) and the window's
// start beside starts without a cache, each pair run in turn.
//
//   process_bench [RUNS]      (run from the build's bin folder or anywhere)
#include "archive_fixture.h"
#include "bench_patterns.h"
#include "codepage.h"
#include "process_run.h"
#include "winshim.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Measure {
    double medianMs;
    long peakKb;
    int status;
};

Measure runMany(const std::vector<std::string> &argv, int runs)
{
    std::vector<double> times;
    long peak = 0;
    int status = -1;
    ProcessOptions quiet;
    quiet.discardOutput = true;
    for (int i = 0; i < runs; i++) {
        ProcessRun run = runProcess(argv, quiet);
        if (!run.started) {
            std::perror(argv[0].c_str());
            std::exit(1);
        }
        times.push_back(run.milliseconds);
        peak = std::max(peak, run.peakKb);
        status = run.status;
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], peak, status};
}

// A file in this program's folder, where the build puts kroazer and vezed.dat.
std::string besideBench(const char *name)
{
    char path[4096];
    if (winshimFileBesideExecutable(name, path, sizeof path) != 0) {
        std::fprintf(stderr, "process_bench: cannot find its own folder\n");
        std::exit(1);
    }
    return path;
}

// Runs a and b in turn, runs times each, before() ahead of every run of a:
// their medians and the median of the ratio a/b, pair by pair.
struct Pair {
    double a, b, ratio;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Pair runPairs(const std::vector<std::string> &a, const ProcessOptions &aOptions, const std::vector<std::string> &b,
              const ProcessOptions &bOptions, int runs, const std::function<void()> &before = [] {})
{
    std::vector<double> as, bs, ratios;
    for (int i = 0; i < runs + 1; i++) {
        before();
        ProcessRun runA = runProcess(a, aOptions);
        ProcessRun runB = runProcess(b, bOptions);
        if (!runA.started || !runB.started || runA.status != 0 || runB.status != 0) {
            std::fprintf(stderr, "process_bench: %s or %s failed\n", a[0].c_str(), b[0].c_str());
            std::exit(1);
        }
        if (i == 0)
            continue; // a first run of each to warm the file cache
        as.push_back(runA.milliseconds);
        bs.push_back(runB.milliseconds);
        ratios.push_back(runA.milliseconds / runB.milliseconds);
    }
    return {median(as), median(bs), median(ratios)};
}

void printPair(const char *a, const char *b, const Pair &p, const char *target)
{
    std::printf("%-44s %9.1f\n%-44s %9.1f\n%-44s %9.2f  (target %s)\n\n", a, p.a, b, p.b, "  ratio, median of the pairs", p.ratio,
                target);
}

// The word list as plain text, one word a line, for grep (the archive's first
// entry: the scores and glosses follow it).
std::string plainList(const std::string &archive7z, const std::string &folder)
{
    ProcessOptions options;
    options.workingDirectory = folder;
    ProcessRun unpacked = runProcess({"/usr/bin/7zz", "x", "-so", archive7z, "--", "vezed.txt"}, options);
    std::string text;
    for (char c : unpacked.out)
        if (c != '\r')
            text += c;
    std::string path = folder + "/words.txt";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void cacheFigures(const std::string &kroazer, const std::string &archive7z, const std::string &scratch, int runs)
{
    const std::string words = plainList(archive7z, scratch);
    const std::string cacheHome = scratch + "/cache";
    ProcessOptions cached;
    cached.discardOutput = true;
    cached.set = {"XDG_CACHE_HOME=" + cacheHome};
    cached.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    ProcessOptions plain = cached;
    auto dropCache = [&] { std::filesystem::remove_all(cacheHome); };

    std::printf("\n%-44s %9s\n", "the word list's cache (wall ms, medians)", "");
    const std::vector<std::string> question = {kroazer, "--list", "k...z"};
    std::vector<std::string> noCache = {kroazer, "--no-cache", "--list", "k...z"};
    runProcess(question, cached); // makes the cache
    printPair("kroazer --list 'k...z', cache warm", "grep -E '^k...z$' over the plain list",
              runPairs(question, cached, {"/bin/grep", "-E", "^k...z$", words}, plain, runs), "<= 1.0");
    printPair("kroazer --list 'k...z', cache cold (made)", "kroazer --no-cache --list 'k...z'",
              runPairs(question, cached, noCache, plain, runs, dropCache), "<= 1.2");

    const std::string window = besideBench("window_start_bench");
    if (std::filesystem::exists(window)) {
        ProcessOptions offscreen = cached;
        offscreen.set.push_back("QT_QPA_PLATFORM=offscreen");
        // A cache home that is a file: no cache can be read or made there.
        ProcessOptions withoutCache = offscreen;
        std::ofstream(scratch + "/not-a-folder") << "x";
        withoutCache.set[0] = "XDG_CACHE_HOME=" + scratch + "/not-a-folder";
        runProcess({window}, offscreen);
        printPair("window start to first search, cache warm", "window start to first search, no cache",
                  runPairs({window}, offscreen, {window}, withoutCache, runs), "<= 0.6");
    }
}

std::string utf8(const char *cp1252) { return utf8Of(cp1252); }

} // namespace

int main(int argc, char **argv)
{
    int runs = argc > 1 ? std::atoi(argv[1]) : 11;
    std::string kroazer = besideBench("kroazer");
    // Every kroazer run keeps its cache here, not in the home folder.
    std::string scratch = (std::filesystem::temp_directory_path() / "kroazer-bench-XXXXXX").string();
    if (!mkdtemp(&scratch[0])) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("XDG_CACHE_HOME", (scratch + "/cache").c_str(), 1);

    std::printf("%-32s %10s %10s %7s\n", "kroazer --list PATTERN", "median ms", "peak KiB", "status");
    for (const BenchPattern &p : benchPatterns) {
        Measure m = runMany({kroazer, "--list", utf8(p.pattern)}, runs);
        std::printf("%-32s %10.1f %10ld %7d\n", p.name, m.medianMs, m.peakKb, m.status);
    }

    // The words' scores and glosses, read only by the searches that ask for
    // them: --meaning is held to twice a plain search's time.
    std::printf("\n%-32s %10s %10s %7s\n", "scores and glosses", "median ms", "peak KiB", "status");
    const std::vector<std::pair<const char *, std::vector<std::string>>> weighed = {
        {"--list ....", {"--list", "...."}},
        {"--list --meaning chat ....", {"--list", "--meaning", "chat", "...."}},
        {"--list --min-score 4 ....", {"--list", "--min-score", "4", "...."}},
        {"--list --by-score ....", {"--list", "--by-score", "...."}},
        {"--gloss kazh", {"--gloss", "kazh"}},
    };
    double plain = 0;
    for (const auto &w : weighed) {
        std::vector<std::string> args = {kroazer};
        args.insert(args.end(), w.second.begin(), w.second.end());
        Measure m = runMany(args, runs);
        if (plain == 0)
            plain = m.medianMs;
        std::printf("%-32s %10.1f %10ld %7d   %.2f x\n", w.first, m.medianMs, m.peakKb, m.status, m.medianMs / plain);
    }

    // The same archive with the 7z signature, for 7zz.
    std::string copy = besideBench("vezed-bench.7z");
    {
        Bytes bytes = readFileBytes(besideBench("vezed.dat"));
        if (bytes.size() < 32) {
            std::fprintf(stderr, "no vezed.dat at %s\n", besideBench("vezed.dat").c_str());
            return 1;
        }
        markSevenZip(bytes);
        writeFileBytes(copy, bytes);
    }
    std::printf("\n%-32s %10s %10s %7s\n", "loading the word list", "median ms", "peak KiB", "status");
    Measure load = runMany({kroazer, "--no-cache", "--list", "qqqqq"}, runs);
    std::printf("%-32s %10.1f %10ld %7d\n", "kroazer --no-cache (load, search)", load.medianMs, load.peakKb, load.status);
    Measure unpack = runMany({"/usr/bin/7zz", "x", "-so", copy, "--", "vezed.txt"}, runs);
    std::printf("%-32s %10.1f %10ld %7d\n", "7zz x -so (unpack only)", unpack.medianMs, unpack.peakKb, unpack.status);
    cacheFigures(kroazer, copy, scratch, runs);
    std::remove(copy.c_str());
    std::filesystem::remove_all(scratch);
    return 0;
}

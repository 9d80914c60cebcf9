// Whole-process figures: kroazer in terminal mode per pattern, and loading
// the word list beside unpacking the same archive with 7zz. Prints a table of
// the median wall time and the peak memory over a number of runs.
//
//   process_bench [RUNS]      (run from the build's bin folder or anywhere)
#include "bench_patterns.h"
#include "process_run.h"
#include "winsvc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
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
    if (winsvcFileBesideExecutable(name, path, sizeof path) != 0) {
        std::fprintf(stderr, "process_bench: cannot find its own folder\n");
        std::exit(1);
    }
    return path;
}

std::string utf8(const char *cp1252)
{
    char out[256];
    winsvcCp1252ToUtf8(cp1252, out, sizeof out);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = argc > 1 ? std::atoi(argv[1]) : 11;
    std::string kroazer = besideBench("kroazer");

    std::printf("%-32s %10s %10s %7s\n", "kroazer --list PATTERN", "median ms", "peak KiB", "status");
    for (const BenchPattern &p : benchPatterns) {
        Measure m = runMany({kroazer, "--list", utf8(p.pattern)}, runs);
        std::printf("%-32s %10.1f %10ld %7d\n", p.name, m.medianMs, m.peakKb, m.status);
    }

    // The same archive with the 7z signature, for 7zz.
    std::string copy = besideBench("vezed-bench.7z");
    {
        std::ifstream in(besideBench("vezed.dat"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() < 32) {
            std::fprintf(stderr, "no vezed.dat at %s\n", besideBench("vezed.dat").c_str());
            return 1;
        }
        bytes.replace(0, 6, std::string("7z\xBC\xAF\x27\x1C", 6));
        std::ofstream(copy, std::ios::binary) << bytes;
    }
    std::printf("\n%-32s %10s %10s %7s\n", "loading the word list", "median ms", "peak KiB", "status");
    Measure load = runMany({kroazer, "--list", "qqqqq"}, runs);
    std::printf("%-32s %10.1f %10ld %7d\n", "kroazer (load + one search)", load.medianMs, load.peakKb, load.status);
    Measure unpack = runMany({"/usr/bin/7zz", "x", "-so", copy}, runs);
    std::printf("%-32s %10.1f %10ld %7d\n", "7zz x -so (unpack only)", unpack.medianMs, unpack.peakKb, unpack.status);
    std::remove(copy.c_str());
    return 0;
}

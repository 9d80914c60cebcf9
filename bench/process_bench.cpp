// Whole-process figures: kroazer in terminal mode per pattern, and loading
// the word list beside unpacking the same archive with 7zz. Prints a table of
// the median wall time and the peak memory over a number of runs.
//
//   process_bench [RUNS]      (run from the build's bin folder or anywhere)
#include "bench_patterns.h"
#include "winsvc.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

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
    for (int i = 0; i < runs; i++) {
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        auto start = std::chrono::steady_clock::now();
        pid_t pid;
        if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
            std::perror(args[0]);
            std::exit(1);
        }
        int raw;
        struct rusage usage;
        wait4(pid, &raw, 0, &usage);
        auto end = std::chrono::steady_clock::now();
        posix_spawn_file_actions_destroy(&actions);
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        peak = std::max(peak, usage.ru_maxrss);
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], peak, status};
}

std::string binDir()
{
    char path[4096];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dir(path);
    return dir.substr(0, dir.rfind('/'));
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
    std::string bin = binDir();
    std::string kroazer = bin + "/kroazer";

    std::printf("%-32s %10s %10s %7s\n", "kroazer --list PATTERN", "median ms", "peak KiB", "status");
    for (const BenchPattern &p : benchPatterns) {
        Measure m = runMany({kroazer, "--list", utf8(p.pattern)}, runs);
        std::printf("%-32s %10.1f %10ld %7d\n", p.name, m.medianMs, m.peakKb, m.status);
    }

    // The same archive with the 7z signature, for 7zz.
    std::string copy = bin + "/vezed-bench.7z";
    {
        std::ifstream in(bin + "/vezed.dat", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() < 32) {
            std::fprintf(stderr, "no vezed.dat in %s\n", bin.c_str());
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

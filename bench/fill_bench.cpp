// SPDX-License-Identifier: GPL-3.0-or-later
// kroazer --fill on the grids of bench/grids, in-process on the real word
// list: for each grid and seed, the time of the early check of fixed
// letters, the time to take the words from the list, the time of the
// search, its backtracks and the outcome.
//
//   fill_bench [--seeds 1,2,3] [--seconds N] [GRID...]
#include "fill_grid.h"
#include "fill_solver.h"
#include "fill_words.h"

#include "vezed.h"
#include "word_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

typedef std::chrono::steady_clock Clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string readText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const char *outcomeText(int status)
{
    return status == fillSolved ? "filled" : status == fillNoFill ? "no fill (proved)" : "gave up";
}

void runGrid(const std::string &path, uint64_t seed, double seconds)
{
    FillGrid grid;
    std::string error;
    if (fillReadGrid(readText(path), nullptr, &grid, &error)) {
        std::printf("%-16s malformed: %s\n", path.c_str(), error.c_str());
        return;
    }
    int blocks = 0;
    for (unsigned char cell : grid.cells)
        blocks += cell == fillBlock;

    // The early check of fixed letters, which tells a grid that no word fits.
    Clock::time_point check = Clock::now();
    int emptySlot = -1;
    for (size_t slot = 0; slot < grid.slots.size() && emptySlot < 0; slot++) {
        const FillSlot *s = &grid.slots[slot];
        int fixed = 0;
        for (int k = 0; k < s->length; k++)
            fixed += grid.cells[fillSlotCell(&grid, s, k)] != fillOpen;
        if (fixed && !fillSlotHasWord(&grid, (int)slot, nullptr))
            emptySlot = (int)slot;
    }
    double checkSeconds = since(check);
    if (emptySlot >= 0) {
        std::printf("%-16s %2dx%-2d %3.0f%% %4zu  %5llu  %7.3f  %7s  %7s  %9s  %8s  no word fits %s\n",
                    std::filesystem::path(path).filename().c_str(), grid.rows, grid.columns,
                    100.0 * blocks / (double)grid.cells.size(), grid.slots.size(), (unsigned long long)seed,
                    checkSeconds, "-", "-", "-", "-", fillSlotName(&grid.slots[emptySlot]).c_str());
        return;
    }

    Clock::time_point start = Clock::now();
    FillWords *words = new FillWords;
    fillLoadWords(&grid, nullptr, words);
    std::vector<std::vector<int32_t>> candidates(grid.slots.size());
    for (size_t slot = 0; slot < grid.slots.size(); slot++)
        fillSlotCandidates(&grid, (int)slot, nullptr, words, &candidates[slot]);
    double wordSeconds = since(start);

    FillLimits limits = {};
    limits.seconds = seconds;
    limits.seed = seed;
    FillResult result;
    fillSolve(&grid, words, &candidates, &limits, &result);
    std::printf("%-16s %2dx%-2d %3.0f%% %4zu  %5llu  %7.3f  %7.3f  %7.3f  %9ld  %8ld  %s\n",
                std::filesystem::path(path).filename().c_str(), grid.rows, grid.columns,
                100.0 * blocks / (double)grid.cells.size(), grid.slots.size(), (unsigned long long)seed,
                checkSeconds, wordSeconds, result.seconds, result.backtracks, result.choices, outcomeText(result.status));
    std::fflush(stdout);
    delete words;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<uint64_t> seeds = {1, 2, 3};
    double seconds = 60;
    std::vector<std::string> grids;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--seeds") && i + 1 < argc) {
            seeds.clear();
            for (char *p = argv[++i]; *p;) {
                seeds.push_back(std::strtoull(p, &p, 10));
                if (*p == ',')
                    p++;
            }
        } else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            grids.push_back(argv[i]);
        }
    }
    if (grids.empty()) {
        for (const auto &entry : std::filesystem::directory_iterator(KROAZER_SOURCE_DIR "/bench/grids"))
            grids.push_back(entry.path().string());
        std::sort(grids.begin(), grids.end());
    }

    Clock::time_point start = Clock::now();
    vezedInit();
    std::printf("word list: %u lines, loaded in %.3f s\n\n", wordStore ? wordStore->count : 0, since(start));
    std::printf("%-16s %-5s %4s %4s  %5s  %7s  %7s  %7s  %9s  %8s  %s\n", "grid", "shape", "blk", "slots", "seed",
                "check s", "words s", "solve s", "backtrack", "choices", "outcome");
    for (const std::string &path : grids)
        for (uint64_t seed : seeds)
            runGrid(path, seed, seconds);
    vezedExit();
    return 0;
}

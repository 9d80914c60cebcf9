// SPDX-License-Identifier: GPL-3.0-or-later
// kroazer --fill on the grids of bench/grids, in-process on the real word
// list: for each grid and seed, the time of the early check of fixed
// letters, the time to take the words from the list, the time to the first
// fill and to the end of the search, its backtracks, the outcome, and the
// words' scores: the average of the first fill and of the one kept, and the
// share of the kept words that are common words (fillCommonScore or more,
// attested in Breton text), and the better fills found among the attempts made
// after the first. Grids named *-ch.txt are filled with ch and c'h as
// letters of their own.
//
//   fill_bench [--seeds 1,2,3] [--seconds N] [--jobs N] [--first] [--min-score N] [GRID...]
#include "default_list.h"
#include "fill_grid.h"
#include "fill_jobs.h"
#include "fill_letters.h"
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

struct BenchSettings {
    FillSearchSettings search; // each grid's seed is set where it is filled
    FillWordSource source;
};

void runGrid(const std::string &path, uint64_t seed, const BenchSettings *settings)
{
    FillLetters joined = {}, *letters = nullptr;
    if (path.size() > 7 && path.compare(path.size() - 7, 7, "-ch.txt") == 0) {
        if (fillJoinLetters(defaultList(), &joined)) {
            std::printf("%-16s ch and c'h cannot be letters of their own\n", path.c_str());
            return;
        }
        letters = &joined;
    }
    const FillWordSource *source = &settings->source;
    FillGrid grid;
    std::string error;
    if (fillReadGrid(readText(path), letters, &grid, &error)) {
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
        if (fixed && !fillSlotHasWord(&grid, (int)slot, letters, source))
            emptySlot = (int)slot;
    }
    double checkSeconds = since(check);
    if (emptySlot >= 0) {
        std::printf("%-17s %2dx%-2d %3.0f%% %4zu %5llu %7.3f %7s %7s %7s %9s  %-11s %4s %7s  no word fits %s\n",
                    std::filesystem::path(path).filename().c_str(), grid.rows, grid.columns,
                    100.0 * blocks / (double)grid.cells.size(), grid.slots.size(), (unsigned long long)seed,
                    checkSeconds, "-", "-", "-", "-", "-", "-", "-", fillSlotName(&grid.slots[emptySlot]).c_str());
        return;
    }

    Clock::time_point start = Clock::now();
    FillWords *words = new FillWords;
    fillLoadWords(&grid, letters, source, words);
    std::vector<std::vector<int32_t>> candidates(grid.slots.size());
    for (size_t slot = 0; slot < grid.slots.size(); slot++)
        fillSlotCandidates(&grid, (int)slot, letters, source, words, &candidates[slot]);
    double wordSeconds = since(start);

    FillSearchSettings searchSettings = settings->search;
    searchSettings.seed = seed;
    FillSearchResult search;
    fillSearch(&grid, words, &candidates, &searchSettings, &search);
    const FillResult &result = search.fill;
    char scores[32] = "-", good[16] = "-";
    if (result.status == fillSolved && !grid.slots.empty()) {
        double count = (double)grid.slots.size();
        int entries = 0;
        for (size_t slot = 0; slot < grid.slots.size(); slot++)
            entries += words->scores[grid.slots[slot].length][(size_t)result.words[slot]] >= fillCommonScore;
        std::snprintf(scores, sizeof scores, "%.2f>%.2f", search.firstScoreSum / count, result.scoreSum / count);
        std::snprintf(good, sizeof good, "%.0f%%", 100.0 * entries / count);
    }
    char tries[32];
    std::snprintf(tries, sizeof tries, "%d/%d", search.improvements, search.attempts);
    std::printf("%-17s %2dx%-2d %3.0f%% %4zu %5llu %7.3f %7.3f %7.3f %7.3f %9ld  %-11s %4s %7s  %s\n",
                std::filesystem::path(path).filename().c_str(), grid.rows, grid.columns,
                100.0 * blocks / (double)grid.cells.size(), grid.slots.size(), (unsigned long long)seed,
                checkSeconds, wordSeconds, search.firstSeconds, result.seconds, search.backtracks, scores, good, tries,
                outcomeText(result.status));
    std::fflush(stdout);
    delete words;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<uint64_t> seeds = {1, 2, 3};
    BenchSettings settings;
    settings.source = fillStoreSource(defaultList(), fillDefaultMinScore);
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
            settings.search.seconds = std::atof(argv[++i]);
        } else if (!std::strcmp(argv[i], "--jobs") && i + 1 < argc) {
            settings.search.jobs = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--min-score") && i + 1 < argc) {
            settings.source = fillStoreSource(defaultList(), std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--first")) {
            settings.search.first = 1;
        } else {
            grids.push_back(argv[i]);
        }
    }
    if (grids.empty()) {
        for (const auto &entry : std::filesystem::directory_iterator(KROAZER_SOURCE_DIR "/bench/grids"))
            grids.push_back(entry.path().string());
        std::sort(grids.begin(), grids.end());
    }

    // The ch grids last: joining ch and c'h rewrites the word list's lines
    // for the rest of the run.
    std::stable_partition(grids.begin(), grids.end(), [](const std::string &path) {
        return !(path.size() > 7 && path.compare(path.size() - 7, 7, "-ch.txt") == 0);
    });

    Clock::time_point start = Clock::now();
    vezedInit();
    std::printf("word list: %u lines, loaded in %.3f s\n\n", defaultStore() ? defaultStore()->count : 0, since(start));
    std::printf("jobs: %d\n\n", fillJobsFor(settings.search.jobs));
    std::printf("%-17s %-5s %4s %4s %5s %7s %7s %7s %7s %9s  %-11s %4s %7s  %s\n", "grid", "shape", "blk", "slots",
                "seed", "check s", "words s", "first s", "total s", "backtrack", "score", "comm", "better", "outcome");
    for (const std::string &path : grids)
        for (uint64_t seed : seeds)
            runGrid(path, seed, &settings);
    vezedExit();
    return 0;
}

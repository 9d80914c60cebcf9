// SPDX-License-Identifier: GPL-3.0-or-later
// The search for a fill on several threads, and the rounds that look for a
// better one (see fill_jobs.h for the rules that keep it repeatable).
#include "fill_jobs.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <limits>
#include <thread>

namespace {

typedef std::chrono::steady_clock Clock;

enum {
    // Value order of the first fill: a point of score weighs as much as
    // this many quarter bits of room left to the crossings (two bits: on
    // the 21x21, more attested words than with one, and no slower).
    firstScoreWeight = 8,
    // The same among attested words alone: one bit (on the 15x15 bench
    // grids more words of running text than with two).
    attestedScoreWeight = 4,
    // Value order when improving: the score comes first.
    betterScoreWeight = 256,
    // Choices one attempt at a better fill may make beyond those of the
    // slots it keeps.
    attemptChoices = 150,
    // Neighbourhoods: a slot with the slots crossing it, then with those
    // crossing these, then one crossing further.
    neighbourhoodSizes = 3,
    // Attempts at a better fill, at most, per slot of the grid: on the
    // 15x15 bench grids the first fill has about 70 % entry words, and
    // 144 attempts bring every one to 90 % or more (most end sooner, once
    // every attempt has been made since the last gain), in about a second
    // of one core's time. The bound counts attempts, not time, so that the
    // same seed and jobs give the same fill on a loaded machine too.
    attemptsPerSlot = 2,
    // Grids of at least twice this many slots get more attempts per slot,
    // the cube of the whole multiple (8 times as many on the 21x21 bench
    // grid, 132 slots; the multiple stops at attemptsMaxMultiple so that the
    // count stays in an int): in a big grid a gain frees fewer of the
    // attempts already made, and the 21x21 gained from 8 attempts per slot
    // to 16, not from 16 to 32. Grids up to 15x15 are unchanged.
    attemptsGridSlots = 64,
    attemptsMaxMultiple = 8,
    // Choices, per slot of the grid and at most, that each fill of mostly
    // attested words may take, and all of them together: the 15x15 bench
    // grids take 2,000 to 3,600 choices, the later fills of the 9x9 and
    // 13x13 150 to 2,000; a grid whose attested words cannot fill it (the
    // 21x21) loses no more than the total.
    attestedChoicesPerSlot = 50,
    attestedChoicesMax = 7500,
    // Fills of mostly attested words tried, at most, before every word is
    // let into every slot. After each failed one, the slots that met the
    // most dead ends (a tenth of the grid) take every word: on the 9x9 and
    // 13x13 bench grids the second to fourth such fill is found, with far
    // more attested words than a fill of all words then improved.
    attestedPasses = 4,
    releasedShare = 10,
};

// Job 0 keeps the seed itself, so that one job gives the fill one search gives.
uint64_t jobSeed(uint64_t seed, int job) { return job == 0 ? seed : fillMix(seed ^ fillMix((uint64_t)job)); }

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// What the progress reports tell and when the next one is due.
struct Watch {
    const FillSearchSettings *settings;
    Clock::time_point start, next;
    const std::vector<FillJobState> *states;
    int slotCount;
    int phase;
    int attempts, improvements; // while improving
    double averageScore;
};

// The fields of a report: the fullest job's fill, every job's backtracks.
FillProgress progressNow(const Watch &w)
{
    FillProgress progress = {};
    progress.phase = w.phase;
    progress.slotCount = w.slotCount;
    progress.seconds = since(w.start);
    for (const FillJobState &state : *w.states) {
        if (state.bestFilled.load() > progress.bestFilled) {
            progress.bestFilled = state.bestFilled.load();
            progress.filled = state.filled.load();
        }
        progress.backtracks += state.backtracks.load();
    }
    if (w.phase == fillPhaseImproving) {
        progress.filled = progress.bestFilled = w.slotCount;
        progress.attempts = w.attempts;
        progress.improvements = w.improvements;
        progress.averageScore = w.averageScore;
    }
    return progress;
}

// Reports progress when a report is due.
void reportWhenDue(Watch *w)
{
    if (!w->settings->progress || Clock::now() < w->next)
        return;
    FillProgress progress = progressNow(*w);
    w->settings->progress(&progress, w->settings->progressContext);
    w->next = Clock::now() + std::chrono::seconds(1);
}

// The search's end: its totals in the result and, when progress is
// wanted, in a last report.
void finish(Watch *w, FillSearchResult *result)
{
    FillProgress progress = progressNow(*w);
    result->backtracks = progress.backtracks;
    if (!w->settings->progress)
        return;
    progress.phase = fillPhaseDone;
    progress.filled = (int)std::count_if(result->fill.words.begin(), result->fill.words.end(),
                                         [](int32_t word) { return word >= 0; });
    progress.bestFilled = std::max(progress.bestFilled, progress.filled);
    w->settings->progress(&progress, w->settings->progressContext);
}

// Runs one solver per job on threads of its own, and reports progress from
// this thread about once a second until all are done. One job runs on this
// thread.
void runJobs(int jobs, Watch *watch, const std::function<void(int)> &job)
{
    if (jobs == 1) { // on this thread; the solver reports its own progress while it looks for a first fill
        job(0);
        if (watch->phase == fillPhaseImproving)
            reportWhenDue(watch);
        return;
    }
    std::vector<std::thread> threads;
    std::mutex lock;
    std::condition_variable ended;
    int running = jobs;
    for (int j = 0; j < jobs; j++)
        threads.emplace_back([&, j] {
            job(j);
            std::lock_guard<std::mutex> hold(lock);
            running--;
            ended.notify_all();
        });
    std::unique_lock<std::mutex> hold(lock);
    while (running > 0) {
        if (!watch->settings->progress) {
            ended.wait(hold);
            continue;
        }
        if (ended.wait_until(hold, watch->next) != std::cv_status::timeout)
            continue;
        reportWhenDue(watch);
    }
    hold.unlock();
    for (std::thread &thread : threads)
        thread.join();
}

FillLimits jobLimits(const FillSearchSettings *settings, Clock::time_point start, uint64_t seed,
                     const std::vector<std::vector<uint64_t>> *candidateSets)
{
    FillLimits one = {};
    one.candidateSets = candidateSets;
    one.seconds = settings->seconds;
    one.startedAt = start;
    one.seed = seed;
    one.interrupted = settings->interrupted;
    one.scoreWeight = firstScoreWeight;
    one.mustBeat = -1;
    return one;
}

int stopAsked(const FillSearchSettings *settings, Clock::time_point start)
{
    return (settings->interrupted && *settings->interrupted) || (settings->seconds > 0 && since(start) >= settings->seconds);
}

// The slots crossing any slot of `around`, added to it.
void widen(const FillGrid *grid, std::vector<char> *around)
{
    std::vector<char> wider = *around;
    for (size_t i = 0; i < grid->slots.size(); i++) {
        if (!(*around)[i])
            continue;
        const FillSlot *slot = &grid->slots[i];
        for (int k = 0; k < slot->length; k++) {
            int cell = fillSlotCell(grid, slot, k);
            int other = slot->down ? grid->acrossSlot[cell] : grid->downSlot[cell];
            if (other >= 0)
                wider[other] = 1;
        }
    }
    *around = wider;
}

// Every neighbourhood, at [slot * neighbourhoodSizes + size]: the slot,
// the slots crossing it and, for each size above 0, the slots crossing
// those once more.
std::vector<std::vector<char>> neighbourhoods(const FillGrid *grid)
{
    std::vector<std::vector<char>> all(grid->slots.size() * neighbourhoodSizes);
    for (size_t centre = 0; centre < grid->slots.size(); centre++) {
        std::vector<char> around(grid->slots.size(), 0);
        around[centre] = 1;
        for (int size = 0; size < neighbourhoodSizes; size++) {
            widen(grid, &around);
            all[centre * neighbourhoodSizes + (size_t)size] = around;
        }
    }
    return all;
}

int slotScore(const FillGrid *grid, const FillWords *words, const std::vector<int32_t> &fill, int slot)
{
    return words->scores[grid->slots[(size_t)slot].length][(size_t)fill[(size_t)slot]];
}

// The slots that a better word could go to, worst first (by score, ties by
// the seed): those whose length has better words.
std::vector<int> weakSlots(const FillGrid *grid, const FillWords *words, const std::vector<int32_t> &fill,
                           uint64_t seed)
{
    std::vector<int> weak;
    for (size_t i = 0; i < grid->slots.size(); i++) {
        int n = grid->slots[i].length;
        if (n > wordMaxLength || fill[i] < 0)
            continue;
        if (slotScore(grid, words, fill, (int)i) < words->topScore[n])
            weak.push_back((int)i);
    }
    std::sort(weak.begin(), weak.end(), [&](int a, int b) {
        int sa = slotScore(grid, words, fill, a);
        int sb = slotScore(grid, words, fill, b);
        return sa != sb ? sa < sb : fillMix(seed ^ (uint64_t)a) < fillMix(seed ^ (uint64_t)b);
    });
    return weak;
}

// The candidates that Breton text attests (fillCommonScore or more), by
// slot, except in the released slots and in those that no attested word
// fits, which keep every candidate. 1 when they differ from the candidates:
// a fill of them is worth trying first.
int attestedCandidates(const FillGrid *grid, const FillWords *words,
                       const std::vector<std::vector<int32_t>> *candidates, const std::vector<char> &released,
                       std::vector<std::vector<int32_t>> *attested)
{
    int fewer = 0;
    attested->assign(candidates->size(), {});
    for (size_t i = 0; i < candidates->size(); i++) {
        int n = grid->slots[i].length;
        if (!released[i])
            for (int32_t word : (*candidates)[i])
                if (n <= wordMaxLength && words->scores[n][(size_t)word] >= fillCommonScore)
                    (*attested)[i].push_back(word);
        if ((*attested)[i].empty())
            (*attested)[i] = (*candidates)[i];
        fewer |= (*attested)[i].size() != (*candidates)[i].size();
    }
    return fewer;
}

// Releases to every word the slots that met the most dead ends in a failed
// fill: up to `count` of them, those with any. 0 when none was left to release.
int releaseHardest(const FillResult &failed, int count, std::vector<char> *released)
{
    std::vector<int> order;
    for (size_t i = 0; i < failed.deadEnds.size(); i++)
        if (!(*released)[i] && failed.deadEnds[i] > 0)
            order.push_back((int)i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return failed.deadEnds[a] > failed.deadEnds[b]; });
    if (order.size() > (size_t)count)
        order.resize((size_t)count);
    for (int slot : order)
        (*released)[(size_t)slot] = 1;
    return !order.empty();
}

// The first fill of the candidates: one solver per job, the fill found in
// the fewest choices kept (ties to the lowest job); else a proof that there
// is none; else the fullest partial fill. maxChoices > 0 bounds each job;
// scoreWeight is the value order's (FillLimits).
FillResult firstFill(const FillGrid *grid, const FillWords *words, const std::vector<std::vector<int32_t>> *candidates,
                     const FillSearchSettings *settings, Watch *watch, std::vector<FillJobState> &states,
                     long maxChoices, int scoreWeight)
{
    Clock::time_point start = watch->start;
    int jobs = (int)states.size();
    std::vector<FillResult> found((size_t)jobs);
    std::atomic<long> cutoff(std::numeric_limits<long>::max()); // long is 32 bits on Windows and in the web module
    std::vector<std::vector<uint64_t>> candidateSets;
    fillCandidateSets(grid, words, candidates, &candidateSets);
    runJobs(jobs, watch, [&](int j) {
        FillLimits one = jobLimits(settings, start, jobSeed(settings->seed, j), &candidateSets);
        if (jobs == 1) {
            one.progress = settings->progress;
            one.progressContext = settings->progressContext;
            one.progressAfter = std::max(0.0, 1.0 - since(start));
        }
        one.cutoff = &cutoff;
        one.weighDeadEnds = 1;
        one.maxChoices = maxChoices;
        one.scoreWeight = scoreWeight;
        one.state = &states[(size_t)j];
        fillSolve(grid, words, candidates, &one, &found[(size_t)j]);
        if (found[(size_t)j].status == fillSolved) {
            long mine = found[(size_t)j].choices;
            long seen = cutoff.load();
            while (mine < seen && !cutoff.compare_exchange_weak(seen, mine)) {
            }
        } else if (found[(size_t)j].status == fillNoFill) {
            cutoff.store(-1); // proved: nobody will find one
        }
    });
    int kept = -1;
    for (int j = 0; j < jobs; j++)
        if (found[(size_t)j].status == fillSolved && (kept < 0 || found[(size_t)j].choices < found[(size_t)kept].choices))
            kept = j;
    for (int j = 0; j < jobs && kept < 0; j++)
        if (found[(size_t)j].status == fillNoFill)
            kept = j;
    if (kept < 0) {
        int most = -1;
        for (int j = 0; j < jobs; j++) {
            int filled = (int)std::count_if(found[(size_t)j].words.begin(), found[(size_t)j].words.end(),
                                            [](int32_t w) { return w >= 0; });
            if (filled > most) {
                most = filled;
                kept = j;
            }
        }
    }
    return found[(size_t)kept];
}

} // namespace

int fillJobsFor(int requested)
{
    if (requested > 0)
        return std::min(requested, 64);
#if KROAZER_WEB
    return 1; // a module without threads
#endif
    unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : (int)std::min(cores, 8u);
}

void fillSearch(const FillGrid *grid, const FillWords *words, const std::vector<std::vector<int32_t>> *candidates,
               const FillSearchSettings *settings, FillSearchResult *result)
{
    Clock::time_point start = Clock::now();
    int jobs = fillJobsFor(settings->jobs);
    int slotCount = (int)grid->slots.size();
    std::vector<FillJobState> states(jobs);
    Watch watch = {settings, start, start + std::chrono::seconds(1), &states, slotCount, fillPhaseFirst, 0, 0, 0};
    // First fills of attested words, each within a count of choices, in
    // fewer slots each time; else, or when every candidate is attested
    // already, a fill of all.
    std::vector<std::vector<int32_t>> attested;
    std::vector<char> released(grid->slots.size(), 0);
    FillResult first;
    first.status = fillStopped;
    long choicesLeft = attestedChoicesMax;
    for (int pass = 0; pass < attestedPasses && choicesLeft > 0 &&
                       attestedCandidates(grid, words, candidates, released, &attested);
         pass++) {
        first = firstFill(grid, words, &attested, settings, &watch, states,
                          std::min(attestedChoicesPerSlot * (long)slotCount, choicesLeft), attestedScoreWeight);
        choicesLeft -= first.choices;
        if (first.status == fillSolved || stopAsked(settings, start) ||
            !releaseHardest(first, std::max(1, slotCount / releasedShare), &released))
            break;
    }
    if (first.status != fillSolved && !stopAsked(settings, start))
        first = firstFill(grid, words, candidates, settings, &watch, states, 0, firstScoreWeight);
    std::vector<std::vector<uint64_t>> candidateSets;
    fillCandidateSets(grid, words, candidates, &candidateSets);

    result->fill = first;
    result->fill.seconds = result->firstSeconds = since(start);
    result->firstScoreSum = result->fill.scoreSum;
    result->attempts = result->improvements = result->improvingStopped = 0;
    if (result->fill.status != fillSolved || settings->first) {
        finish(&watch, result);
        return;
    }
    watch.phase = fillPhaseImproving;
    watch.averageScore = (double)result->fill.scoreSum / slotCount;

    // Better fills, in rounds of one attempt per job. An attempt is a weak
    // slot and a size of neighbourhood around it; it is not made again
    // until a better fill changes a slot of that neighbourhood.
    std::vector<int32_t> current = result->fill.words;
    long currentValue = result->fill.value;
    std::vector<char> tried(grid->slots.size() * neighbourhoodSizes, 0);
    const std::vector<std::vector<char>> around = neighbourhoods(grid);
    std::vector<long> aroundCount(around.size());
    for (size_t k = 0; k < around.size(); k++)
        aroundCount[k] = std::count(around[k].begin(), around[k].end(), 1);
    int multiple = std::min((int)attemptsMaxMultiple, std::max(1, slotCount / attemptsGridSlots));
    int budget = attemptsPerSlot * slotCount * multiple * multiple * multiple;
    for (int round = 0;; round++) {
        if (stopAsked(settings, start)) {
            result->improvingStopped = 1;
            break;
        }
        // The next attempts, score by score from the worst: every weak slot
        // of that score with the slots crossing it; then with those crossing
        // these; then one further. A slot of a better score waits until
        // every attempt at the worse ones has been made.
        std::vector<int> weak = weakSlots(grid, words, current, settings->seed);
        std::vector<std::pair<int, int>> next;
        for (size_t first = 0; first < weak.size() && (int)next.size() < jobs;) {
            size_t last = first;
            while (last < weak.size() && slotScore(grid, words, current, weak[last]) ==
                                             slotScore(grid, words, current, weak[first]))
                last++;
            for (int size = 0; size < neighbourhoodSizes && (int)next.size() < jobs; size++)
                for (size_t k = first; k < last && (int)next.size() < jobs; k++)
                    if (!tried[(size_t)weak[k] * neighbourhoodSizes + size]) {
                        // The widest neighbourhood, when it holds more than
                        // half the grid, is nearly a new search: costly, and
                        // seldom better.
                        if (size > 1 && aroundCount[(size_t)weak[k] * neighbourhoodSizes + size] * 2 > slotCount)
                            tried[(size_t)weak[k] * neighbourhoodSizes + size] = 1;
                        else
                            next.push_back({weak[k], size});
                    }
            first = last;
        }
        if (next.empty() || result->attempts >= budget)
            break;
        int count = (int)next.size();
        std::vector<FillResult> better(count);
        runJobs(count, &watch, [&](int j) {
            long attempt = (long)result->attempts + j;
            size_t made = (size_t)next[(size_t)j].first * neighbourhoodSizes + next[(size_t)j].second;
            const std::vector<char> &freed = around[made];
            std::vector<int32_t> keep(current);
            for (size_t i = 0; i < grid->slots.size(); i++)
                if (freed[i])
                    keep[i] = -1;
            FillLimits one =
                jobLimits(settings, start, fillMix(jobSeed(settings->seed, j) ^ (uint64_t)attempt), &candidateSets);
            one.scoreWeight = betterScoreWeight;
            one.maxChoices = (long)grid->slots.size() - aroundCount[made] + attemptChoices;
            one.mustBeat = currentValue;
            one.keep = &keep;
            one.state = &states[j];
            fillSolve(grid, words, candidates, &one, &better[j]);
        });
        for (const auto &made : next)
            tried[(size_t)made.first * neighbourhoodSizes + made.second] = 1;
        int gain = -1;
        for (int j = 0; j < count; j++)
            if (better[j].status == fillSolved && better[j].value > currentValue &&
                (gain < 0 || better[j].value > better[gain].value))
                gain = j;
        result->attempts += count;
        watch.attempts = result->attempts;
        if (gain < 0)
            continue;
        // The attempts whose neighbourhood holds a changed slot may be made again.
        std::vector<char> changed(grid->slots.size(), 0);
        for (size_t i = 0; i < grid->slots.size(); i++)
            changed[i] = better[gain].words[i] != current[i];
        for (size_t made = 0; made < tried.size(); made++) {
            if (!tried[made])
                continue;
            for (size_t k = 0; k < changed.size(); k++)
                if (around[made][k] && changed[k]) {
                    tried[made] = 0;
                    break;
                }
        }
        current = better[gain].words;
        currentValue = better[gain].value;
        result->improvements++;
        watch.improvements = result->improvements;
        watch.averageScore = (double)better[gain].scoreSum / slotCount;
    }
    result->fill.words = current;
    result->fill.scoreSum = fillScoreSum(grid, words, &current);
    result->fill.value = currentValue;
    result->fill.seconds = since(start);
    finish(&watch, result);
}

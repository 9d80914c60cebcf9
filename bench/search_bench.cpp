// SPDX-License-Identifier: GPL-3.0-or-later
// One vezedGeriou on the real word list, in-process, boxes discarded.
#include "bench_patterns.h"
#include "vezed.h"
#include "winshim.h"

#include <benchmark/benchmark.h>

namespace {

int silentPresenter(HWND, const char *, const char *, UINT) { return IDOK; }

// vezedInit looks for vezed.dat beside the executable; the benchmark lives
// beside it already.
void BM_Search(benchmark::State &state, const char *pattern)
{
    winshimSetMessageBoxPresenter(silentPresenter);
    vezedInit();
    int32_t matches = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(matches = vezedGeriou(pattern));
    state.counters["matches"] = matches;
    vezedExit();
    winshimSetMessageBoxPresenter(nullptr);
}

void BM_InitExit(benchmark::State &state)
{
    for (auto _ : state) {
        vezedInit();
        vezedExit();
    }
}

int registerAll()
{
    for (const BenchPattern &p : benchPatterns)
        benchmark::RegisterBenchmark(p.name, BM_Search, p.pattern)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("vezedInit+vezedExit", BM_InitExit)->Unit(benchmark::kMillisecond);
    return 0;
}
const int registered = registerAll();

} // namespace

BENCHMARK_MAIN();

// SPDX-License-Identifier: GPL-3.0-or-later
// The word list's cache in-process, on the real word list: what checking
// and mapping it costs at a start, and whole loads with and without it.
// The cache is made in a folder of its own, never in the home folder.
#include "default_list.h"
#include "cache_hash.h"
#include "vezed.h"
#include "winshim.h"
#include "word_cache.h"
#include "word_store.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string archivePath()
{
    char path[4096];
    if (winshimFileBesideExecutable(WORD_LIST_FILE_NAME, path, sizeof path) != 0)
        return "";
    return path;
}

// Whether the cache is the archive's: the archive's size, time and
// checksum, and the cache's header.
void BM_CacheCheck(benchmark::State &state)
{
    const std::string path = archivePath();
    for (auto _ : state)
        if (wordCacheCheck(defaultList(), path.c_str()) != wordCacheUsed) {
            state.SkipWithError("no cache was made");
            return;
        }
}

std::string cacheFolder()
{
    return std::string(std::getenv("XDG_CACHE_HOME")) + "/kroazer/";
}

// The whole of a start's work on the cache: the archive's size, time and
// checksum, the cache's header, its mapping, the line table moved when the
// mapping lies elsewhere than it asks, and, when stamped is 0, the checksum
// of all its bytes (no stamp vouches for it); when stamped is 1, the stamp
// that vouches for the file instead.
void BM_CacheCheckAndMap(benchmark::State &state, int stamped)
{
    const std::string path = archivePath();
    const std::string stamp = cacheFolder() + WORD_CACHE_STAMP_NAME;
    const int64_t settle = vezedDefaultOptions()->cacheSettleNanoseconds;
    std::filesystem::remove(stamp);
    // Stamped: any change but the last instant's is settled, and a first
    // load stamps the file. Otherwise none is, and no stamp is written.
    setDefaultOption(&WordListOptions::cacheSettleNanoseconds, stamped ? 0 : INT64_MAX / 4);
    // A list of its own whose store only ever lies in the cache's mapping.
    WordList *list = wordListOpen(vezedDefaultOptions());
    auto forget = [list]() {
        wordCacheRelease(list);
        list->store = WordStore();
    };
    if (wordCacheLoad(list, path.c_str()) == 0)
        forget();
    for (auto _ : state) {
        if (wordCacheLoad(list, path.c_str()) != 0) {
            state.SkipWithError("no cache was made");
            break;
        }
        forget();
        if (wordListCacheReport(list).checked == stamped) {
            state.SkipWithError(stamped ? "no stamp vouched for the cache" : "a stamp vouched for the cache");
            break;
        }
    }
    wordListClose(list);
    setDefaultOption(&WordListOptions::cacheSettleNanoseconds, settle);
}

// The checksum alone, over as many bytes as the cache of the real list.
void BM_ChecksumOfTheCache(benchmark::State &state)
{
    const std::string file = cacheFolder() + WORD_CACHE_FILE_NAME;
    std::vector<unsigned char> bytes(std::filesystem::file_size(file), 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(cacheHashOf(bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_InitExit(benchmark::State &state, int cacheOff)
{
    setDefaultOption(&WordListOptions::cacheOff, cacheOff);
    for (auto _ : state) {
        vezedInit();
        vezedExit();
    }
    setDefaultOption(&WordListOptions::cacheOff, 0);
}

} // namespace

int main(int argc, char **argv)
{
    std::string scratch = (std::filesystem::temp_directory_path() / "kroazer-cache-bench-XXXXXX").string();
    if (!mkdtemp(&scratch[0]))
        return 1;
    setenv("XDG_CACHE_HOME", scratch.c_str(), 1);
    vezedInit(); // makes the cache
    vezedExit();
    benchmark::RegisterBenchmark("cache check (is it the archive's)", BM_CacheCheck)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cache check, map and checksum", BM_CacheCheckAndMap, 0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cache check and map, vouched by its stamp", BM_CacheCheckAndMap, 1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("checksum of the cache's bytes", BM_ChecksumOfTheCache)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("vezedInit+vezedExit, cache", BM_InitExit, 0)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("vezedInit+vezedExit, no cache", BM_InitExit, 1)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(scratch);
    return 0;
}

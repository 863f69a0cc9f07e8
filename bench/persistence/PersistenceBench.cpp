// Typed store access: a cached read, and making 1,000 changed values durable.

#include "engine/store/KeyValueStore.h"
#include "game/persistence/CacheUtil.h"
#include "game/persistence/PlayerPrefs.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Measures reads through CacheUtil and the cost of saving a large batch of changes. The two read
// benchmarks install an in-memory store and set the key first, so the loop finds a present value
// and not the default. The flush benchmark uses a file in a temporary folder and times only
// PlayerPrefs::Save.
void CacheUtilGetCachedInt(benchmark::State& state) {
    game::PlayerPrefs::UseStore(std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory()));
    game::CacheUtil::Set("KILLS_KEY", 42);
    for (auto _ : state)
        benchmark::DoNotOptimize(game::CacheUtil::Get("KILLS_KEY", 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CacheUtilGetCachedInt);

void CacheUtilGetCachedBool(benchmark::State& state) {
    game::PlayerPrefs::UseStore(std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory()));
    game::CacheUtil::Set("AUTO_AIM_KEY", true);
    for (auto _ : state)
        benchmark::DoNotOptimize(game::CacheUtil::Get("AUTO_AIM_KEY", false));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CacheUtilGetCachedBool);

// 1,000 values changed through the cache, then one flush to the SQLite file.
void FlushThousandChangedKeys(benchmark::State& state) {
    // The process id in the name keeps runs going on at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("quarrion-persistence-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    game::PlayerPrefs::UseStore(std::make_shared<engine::KeyValueStore>(folder / "prefs.sqlite"));
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i)
        keys.push_back("STAT_" + std::to_string(i));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new number each round makes all 1,000 values differ from those saved before, so each
        // Save has the full batch to write.
        ++round;
        for (const auto& key : keys)
            game::CacheUtil::Set(key, round);
        state.ResumeTiming();
        benchmark::DoNotOptimize(game::PlayerPrefs::Save());
    }
    // The file store is replaced before its folder is deleted.
    game::PlayerPrefs::UseStore(nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(FlushThousandChangedKeys)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

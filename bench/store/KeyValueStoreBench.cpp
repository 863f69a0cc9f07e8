// Store figures: the cost of saving a round's worth of changed values, and of a read.
// Target: flushing 1,000 changed keys in at most 10 ms.

#include "engine/store/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The process id in the directory name keeps two runs at the same time from sharing a file. The
// benchmarks that call this delete the directory when they end, so the next one starts without old
// entries.
fs::path BenchFile() {
    const fs::path dir = fs::temp_directory_path() / ("quarrion-store-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir / "prefs.sqlite";
}

void BM_FlushChangedKeys(benchmark::State& state) {
    const fs::path file = BenchFile();
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back("PLAYER_STATISTIC_KEY_" + std::to_string(i));
    {
        // The inner scope closes the store before remove_all() deletes the directory it lives in.
        engine::KeyValueStore store(file);
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            ++round;
            // Adding the round gives each key a value it did not have before: key 5 is set to 6,
            // then 7, then 8. With equal values there might be nothing changed to flush.
            for (int i = 0; i < count; ++i)
                store.SetInt(keys[static_cast<std::size_t>(i)], round + i);
            state.ResumeTiming();
            if (!store.Flush())
                state.SkipWithError("flush failed");
        }
    }
    fs::remove_all(file.parent_path());
    // Counts keys, not flushes: 50 iterations of the 1000-key case are 50,000 items.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FlushChangedKeys)->Arg(1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Start-up: opening a store file and loading its entries into memory.
void BM_OpenStore(benchmark::State& state) {
    const fs::path file = BenchFile();
    {
        // The scope closes the filled store, so the timed loop starts from a file nobody else has
        // open.
        engine::KeyValueStore store(file);
        for (int i = 0; i < state.range(0); ++i)
            store.SetString("KEY_" + std::to_string(i), "value " + std::to_string(i));
    }
    for (auto _ : state) {
        // The store lives for one iteration, so the figure holds closing it as well as opening it.
        engine::KeyValueStore store(file);
        benchmark::DoNotOptimize(store.Count());
    }
    fs::remove_all(file.parent_path());
}
BENCHMARK(BM_OpenStore)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_GetIntInMemory(benchmark::State& state) {
    auto store = engine::KeyValueStore::InMemory();
    for (int i = 0; i < 1000; ++i)
        store->SetInt("CURRENCY_KEY_" + std::to_string(i), i);
    // Built once outside the loop, so the timing holds the lookup and not the making of the key.
    const std::string key = "CURRENCY_KEY_500";
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt(key, 0));
}
BENCHMARK(BM_GetIntInMemory);

void BM_GetStringInMemory(benchmark::State& state) {
    auto store = engine::KeyValueStore::InMemory();
    for (int i = 0; i < 1000; ++i)
        store->SetString("LIST_KEY_" + std::to_string(i), R"({"list":["a","b","c"]})");
    const std::string key = "LIST_KEY_500";
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetString(key, ""));
}
BENCHMARK(BM_GetStringInMemory);

} // namespace

BENCHMARK_MAIN();

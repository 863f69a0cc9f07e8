// Loading the whole catalogue from the game's assets (every record file read and parsed, references
// resolved) and building its tables; the target is at most 50 ms.

#include "engine/core/Resources.h"
#include "game/data/GameDataBase.h"
#include "game/data/GameSettings.h"

#include <benchmark/benchmark.h>

namespace {

void LoadCatalogue(benchmark::State& state) {
    std::size_t records = 0;
    for (auto _ : state) {
        engine::Resources resources; // nothing cached: every file is read again
        auto catalogue = game::GameDataBase::Load(resources);
        benchmark::DoNotOptimize(catalogue->weaponDataDict.size());
        records = catalogue->meleeWeaponDataList.size() + catalogue->pistolsWeaponDataList.size() +
                  catalogue->assaultRifleWeaponDataList.size() + catalogue->sniperRifleWeaponDataList.size() +
                  catalogue->rocketLauncherWeaponDataList.size();
    }
    state.counters["weapons"] = static_cast<double>(records);
}
BENCHMARK(LoadCatalogue)->Unit(benchmark::kMillisecond);

void LoadSettings(benchmark::State& state) {
    for (auto _ : state) {
        engine::Resources resources;
        benchmark::DoNotOptimize(game::GameSettings::Load(resources)->pingDisconnect);
    }
}
BENCHMARK(LoadSettings)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

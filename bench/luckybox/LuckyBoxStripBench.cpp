// One frame of a lucky box roll: the strip's step, the spawn check and the move of a strip holding
// 15 entries (one dropped and one spawned every 300 units, each spawn picking a random pool entry).
// The target is at most 0.1 ms per frame.

#include "game/Scripts/Manager/LuckyBoxStrip.h"
#include "game/data/ItemPicker.h"
#include "game/data/WeaponData.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

std::vector<game::LuckyBoxReward> Pool() {
    std::vector<game::LuckyBoxReward> pool;
    for (int i = 0; i < 10; ++i) {
        game::LuckyBoxReward reward;
        reward.probability = 1.0f + static_cast<float>(i);
        if (i % 3 == 0) {
            reward.currencyReward = {game::CurrencyData::CurrencyType::GOLD, 100 * i};
        } else {
            auto weapon = std::make_shared<game::WeaponData>();
            weapon->id = "weapon_" + std::to_string(i);
            weapon->icon = engine::ResourceRef{"Sprites/Icons/" + weapon->id};
            reward.arsenalReward = weapon;
        }
        pool.push_back(reward);
    }
    return pool;
}

void RollFrame(benchmark::State& state) {
    const std::vector<game::LuckyBoxReward> pool = Pool();
    game::LuckyBoxStrip strip;
    strip.pickReward = [&pool] { return pool[game::ItemPicker::RandomIndex(pool.size())]; };
    // Entries at 2100, 1800, ..., -2100: 15 of them.
    strip.SetGeometry(-2150.0f, 2100.0f, 0.0f);
    strip.InitSpawn(2400.0f);
    const auto start = [&] { strip.StartRoll(pool[1], 2400.0f, 9000.0f, 120.0f, 1200.0f, 3000.0f); };
    start();
    std::size_t entries = 0, frames = 0;
    for (auto _ : state) {
        if (strip.Update(1.0f / 60.0f))
            start();
        entries += strip.Entries().size();
        ++frames;
    }
    benchmark::DoNotOptimize(entries);
    state.counters["entries"] = static_cast<double>(entries) / static_cast<double>(frames);
}
BENCHMARK(RollFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

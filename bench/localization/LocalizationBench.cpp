// Looking up a present key in the game's own translation document.

#include "engine/store/KeyValueStore.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/persistence/PlayerPrefs.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times key lookups through LocalizationManager in three languages, one of them with a format
// argument. Each benchmark first calls Prepare, which writes the language into a fresh in-memory
// store before resetting the manager. The lookup that ends Prepare takes the loading cost ahead of
// the timed loop.
void Prepare(const char* language) {
    game::PlayerPrefs::UseStore(std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory()));
    game::PlayerPrefs::SetString(game::LocalizationManager::LANGUAGE_KEY, language);
    game::LocalizationManager::Reset();
    game::LocalizationManager::Localize("Battle"); // loads the document
}

void LocalizeShortText(benchmark::State& state) {
    Prepare("Russian");
    for (auto _ : state)
        benchmark::DoNotOptimize(game::LocalizationManager::Localize("Battle"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LocalizeShortText);

void LocalizeLongText(benchmark::State& state) {
    Prepare("German");
    for (auto _ : state)
        benchmark::DoNotOptimize(game::LocalizationManager::Localize("termOfUseDescription"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LocalizeLongText);

// The key carries its own placeholder, {0:0}, so unlike the two plain lookups this one passes a
// value, 450, on each iteration.
void LocalizeWithArgument(benchmark::State& state) {
    Prepare("English");
    for (auto _ : state)
        benchmark::DoNotOptimize(game::LocalizationManager::Localize("Buy for {0:0}", {450}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LocalizeWithArgument);

} // namespace

BENCHMARK_MAIN();

// Building the lobby's rewards view: the view's template placed under the canvas, shown (the daily
// and timed managers build their rows, one RewardEntry template per row of the authored lists),
// and its first headless frame laid out and batched. The budget is 5 ms.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Template.h"
#include "engine/platform/WallClock.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSubsystem.h"
#include "game/Scripts/Manager/DailyRewardManager.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/Scripts/Manager/TimeRewardManager.h"
#include "game/Scripts/Util/CanvasUtil.h"
#include "game/Scripts/Util/CoroutineActions.h"
#include "game/persistence/PlayerPrefs.h"
#include "game/ui/RewardViewUI.h"
#include "game/ui/RewardsUiComponents.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

void BM_BuildRewardsViewWithAllEntries(benchmark::State& state) {
    game::RewardsUiComponents::Register();
    game::PlayerPrefs::UseStore(std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory()));
    game::TimeManager::ClearCaches();
    engine::WallClock::Freeze(engine::WallClock::FromLocal(2025, 1, 31, 10, 0, 0));
    game::TimeManager::InitializeFirstRun();

    engine::Engine engine;
    engine::RenderSubsystem render(engine, std::make_unique<engine::NullRenderer>(glm::ivec2(1920, 1080)));
    engine::UiSubsystem ui(engine, &render);
    engine::HeadlessDriver driver(engine);
    engine::GameObject& canvas = engine::UiFactory::MakeCanvas("Canvas");
    canvas.AddComponent<game::CanvasUtil>();
    engine::GameObject* managers = engine::CreateGameObject("Managers").Get();
    managers->AddComponent<game::CoroutineActions>();
    managers->AddComponent<game::DailyRewardManager>();
    managers->AddComponent<game::TimeRewardManager>();
    const auto source = engine::Template::Load("Prefabs/UI/Rewards/RewardView");
    if (!source) {
        state.SkipWithError("no rewards view template");
        return;
    }
    driver.RunFrames(1); // the managers read their lists; the pictures and fonts are loaded once below
    std::size_t rows = 0;
    for (auto _ : state) {
        engine::GameObject* object = engine::Instantiate(*source, &canvas.GetTransform()).Get();
        auto* view = object->GetComponent<game::RewardViewUI>();
        view->Initialize();
        view->Show();
        driver.RunFrames(1);
        rows = view->DailyEntries().size() + view->TimeEntries().size();
        benchmark::DoNotOptimize(rows);

        state.PauseTiming();
        engine::Destroy(*object);
        driver.RunFrames(1);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    engine::WallClock::Reset();
    game::PlayerPrefs::UseStore(nullptr);
}
BENCHMARK(BM_BuildRewardsViewWithAllEntries)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

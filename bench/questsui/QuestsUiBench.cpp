// Building the quest view and the achievements menu with all their rows, as the first opening in
// a lobby does: the view from its template, the manager's rows (the authored lists: 7 quests, 20
// achievements) and one row per entry from its template; the BuildAndDraw figures add the first
// frame laid out and drawn (null renderer). A fresh lobby for every run, set up outside the timing.
#include "tests/game/QuestsUI/QuestsLobby.h"

#include <benchmark/benchmark.h>

namespace {

using namespace questsui;

template <class View> View* BuildView(QuestsLobby& lobby, std::string_view templateName) {
    const auto source = engine::Template::Load(templateName);
    if (!source)
        return nullptr;
    engine::GameObject* object = engine::Instantiate(*source, &lobby.canvas->GetTransform()).Get();
    return object != nullptr ? object->GetComponent<View>() : nullptr;
}

// drawFirstFrame: the timing also takes the first frame (layout, pictures and texts loaded, drawn).
template <class View>
void OpenFirstTime(benchmark::State& state, std::string_view templateName, bool drawFirstFrame) {
    QuestsLobby lobby;
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lobby.ReloadLobby();
        // The lobby's own view goes: the timed one is built from nothing.
        engine::Destroy(*lobby.questView);
        engine::Destroy(*lobby.achievementsMenu);
        lobby.engine.FlushDestroyed();
        state.ResumeTiming();

        View* view = BuildView<View>(lobby, templateName);
        if (view == nullptr) {
            state.SkipWithError("the view's template is missing");
            return;
        }
        view->Show();
        if (drawFirstFrame)
            lobby.driver.RunFrames(1);
        rows = view->EntryCount();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_BuildQuestView(benchmark::State& state) {
    OpenFirstTime<game::QuestViewUI>(state, "Prefabs/UI/Quests/QuestView", false);
}
void BM_BuildAchievementsMenu(benchmark::State& state) {
    OpenFirstTime<game::AchievementsMenuUI>(state, "Prefabs/UI/Quests/AchievementsMenu", false);
}
void BM_BuildAndDrawQuestView(benchmark::State& state) {
    OpenFirstTime<game::QuestViewUI>(state, "Prefabs/UI/Quests/QuestView", true);
}
void BM_BuildAndDrawAchievementsMenu(benchmark::State& state) {
    OpenFirstTime<game::AchievementsMenuUI>(state, "Prefabs/UI/Quests/AchievementsMenu", true);
}

BENCHMARK(BM_BuildQuestView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAchievementsMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndDrawQuestView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndDrawAchievementsMenu)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();

/*
 * Swaps the game's process-wide state (prefs store, services account, clock, localization) for
 * test doubles, then builds engine, renderer, input and interface around it and drives them as a
 * player would. The state has to be in place first, because BuildLobby() then creates views and
 * managers that work against it. Tests look up a button or a row, scroll it into view if needed
 * and click it through the scripted input, with frames run in between so the interface can react.
 * The raw object pointers are set by BuildLobby() and replaced by each ReloadLobby(), while store,
 * account, clock and engine carry on.
 */
#pragma once
// A headless lobby for the quest and achievement views: the null renderer (or a given one) at
// 1280 x 720, a scripted player, the interface running, English texts from the game's translation
// document, a fresh profile in an in-memory store with the wall clock frozen at a local moment
// (one hour east of universal time) and a signed-in game-services account of its own.
//
// The lobby holds a canvas with the main menu's "QuestsButton" and "AchievementsButton", the two
// views from their templates, and the services object with the quest and achievement managers
// and the scene's collector. ReloadLobby() builds it all again, as entering the lobby again does
// (new managers, new views).

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Template.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/WallClock.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSubsystem.h"
#include "engine/ui/UiTestDriver.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Manager/AchievementsManager.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/GooglePlayGameManager.h"
#include "game/Scripts/Manager/LaunchManager.h"
#include "game/Scripts/Manager/QuestManager.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/binding/CollectorScript.h"
#include "game/persistence/PlayerPrefs.h"
#include "game/ui/AchievementsEntry.h"
#include "game/ui/AchievementsMenuUI.h"
#include "game/ui/QuestEntry.h"
#include "game/ui/QuestViewUI.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace questsui {

using CurrencyType = game::CurrencyData::CurrencyType;
using QuestTarget = game::QuestManager::QuestData::Target;
using AchievementTarget = game::AchievementsManager::AchievementData::Target;

// Fills in just the fields a test chooses; the other fields of the record keep their defaults.
inline game::QuestManager::Data Quest(std::string description, QuestTarget target, int goal,
                                      game::Currency reward) {
    game::QuestManager::Data data;
    data.questData.description = std::move(description);
    data.questData.target = target;
    data.questData.valueToReach = goal;
    data.reward = reward;
    return data;
}

// The description key is derived from the title key: "kills" gives the title "kills" and the
// description "kills_description". The key is therefore copied into the title and not moved, since
// it is read again on the next line.
inline game::AchievementsManager::Data Achievement(std::string id, std::string key, AchievementTarget target,
                                                   int goal, game::Currency reward) {
    game::AchievementsManager::Data data;
    data.achievementData.achievement_string = std::move(id);
    data.achievementData.tittle = key;
    data.achievementData.description = key + "_description";
    data.achievementData.target = target;
    data.achievementData.valueToReach = goal;
    data.reward = reward;
    return data;
}

class QuestsLobby {
public:
    // Empty lists read the authored ones (Data/Quests, Data/Achievements).
    explicit QuestsLobby(std::vector<game::QuestManager::Data> quests = {},
                         std::vector<game::AchievementsManager::Data> achievements = {},
                         std::unique_ptr<engine::Renderer> renderer = nullptr)
        : quests_(std::move(quests)), achievements_(std::move(achievements)) {
        // The store goes in before anything below touches the profile, so no value of an earlier
        // test's profile is met. The cached times are dropped right after the swap for the same
        // reason: they are static and outlive a lobby.
        store = std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory());
        game::PlayerPrefs::UseStore(store);
        game::TimeManager::ClearCaches();
        // A static flag too, so it is set again for each lobby.
        game::LaunchManager::_IsGameLaunch = true;
        services = std::shared_ptr<engine::GameServices>(engine::GameServices::InMemory());
        services->SignIn();
        game::GooglePlayGameManager::UseService(services);
        // The offset is set before the local moment is converted: 10:00 local on 31 January is
        // 09:00 universal time.
        engine::WallClock::SetFixedUtcOffset(std::chrono::hours(1));
        SetLocal(2025, 1, 31, 10, 0);
        game::LocalizationManager::Reset();

        if (!renderer)
            renderer = std::make_unique<engine::NullRenderer>(glm::ivec2{1280, 720});
        // The subsystem takes over the renderer, whether given or made here.
        render = std::make_unique<engine::RenderSubsystem>(engine, std::move(renderer));
        auto source = std::make_unique<engine::ScriptedInputSource>();
        // The raw pointer is taken before the source is moved into the input subsystem, which owns
        // it from then on. It stays valid as long as `input` does.
        script = source.get();
        input = std::make_unique<engine::InputSubsystem>(std::move(source));
        input->Attach(engine);
        ui = std::make_unique<engine::UiSubsystem>(engine, render.get());
        player = std::make_unique<engine::UiTestDriver>(driver, *script);
        // Runs before BuildLobby() so that the first run's timers exist when the managers are
        // added.
        game::TimeManager::InitializeFirstRun();
        BuildLobby();
    }
    // Subsystems go in the reverse order of their creation, with the interface first because it
    // was given a pointer to the render subsystem. The static state follows once they are gone, so
    // the next test starts from the real clock and no service.
    ~QuestsLobby() {
        ui.reset();
        input.reset();
        render.reset();
        game::LocalizationManager::Reset();
        game::GooglePlayGameManager::UseService(nullptr);
        engine::WallClock::Reset();
        game::TimeManager::ClearCaches();
    }
    QuestsLobby(const QuestsLobby&) = delete;
    QuestsLobby& operator=(const QuestsLobby&) = delete;

    // Sets an absolute moment with zero seconds, so it can jump the clock either way; Wait() moves
    // it on from where it stands.
    static void SetLocal(int year, int month, int day, int hour, int minute) {
        engine::WallClock::Freeze(engine::WallClock::FromLocal(year, month, day, hour, minute, 0));
    }
    // The wall clock moves on, then a frame runs.
    void Wait(std::chrono::milliseconds step) {
        // The clock moves first so that the frame already sees the new time. The whole step is one
        // jump with one frame, not many small ones: 14 h 1 min from 10:00 lands on 00:01 of the
        // next day.
        engine::WallClock::Advance(step);
        driver.RunFrames(1);
    }

    // Destroy() leaves the objects until the flush, so the flush has to come before BuildLobby();
    // otherwise old and new managers would exist side by side. Pointers a test took from the old
    // views or managers are dangling afterwards and must be read again from the members.
    void ReloadLobby() {
        engine::Destroy(*canvas);
        engine::Destroy(*servicesObject);
        engine.FlushDestroyed();
        BuildLobby();
    }

    // Clicks a main-menu button by name as a player would.
    bool ClickMenu(const std::string& name) {
        // A frame first, so that position and active state are current when the button is looked
        // up.
        driver.RunFrames(1);
        engine::GameObject* object = collector->GetSceneGameObject(name);
        auto* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
        // A null object also leaves `rect` null, so the first half guards the call in the second.
        // An unknown name or a hidden button gives false without a click.
        if (rect == nullptr || !object->ActiveInHierarchy())
            return false;
        const bool clicked = player->Click(*rect);
        driver.RunFrames(1);
        return clicked;
    }
    // Scrolls the list with the mouse wheel until the row's button is inside it, then clicks it.
    bool ClickCollect(game::ProgressListView& view, std::size_t row) {
        // A row past the end of the list or one without a button gives false, and so does a button
        // that cannot be scrolled into view; nothing is clicked then.
        game::ProgressEntry* entry = view.EntryAt(row);
        if (entry == nullptr || entry->getButton.Get() == nullptr)
            return false;
        auto* button = entry->getButton->GetGameObject().GetComponent<engine::RectTransform>();
        if (!ScrollIntoView(view, *button))
            return false;
        const bool clicked = player->Click(*button);
        driver.RunFrames(1);
        return clicked;
    }
    // Turns the wheel over the middle of the list, one notch a frame, until the widget lies wholly
    // between the list's top and bottom edges. Sideways position is not looked at. A widget
    // already inside returns true without a wheel turn; one taller than the list never fits and
    // ends in false after 200 rounds.
    bool ScrollIntoView(game::ProgressListView& view, const engine::RectTransform& widget) {
        auto* list = view.GetGameObject().GetTransform().Find("Window/List");
        auto* listRect =
            list != nullptr ? list->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (listRect == nullptr)
            return false;
        for (int step = 0; step < 200; ++step) {
            // The frame applies the wheel turn of the round before, so both rectangles are read
            // again after it.
            driver.RunFrames(1);
            const engine::UiRect area = listRect->ScreenRect();
            const engine::UiRect target = widget.ScreenRect();
            if (target.position.y >= area.position.y && target.Max().y <= area.Max().y)
                return true;
            // Screen y grows downwards. With a list from 160 to 620 and a button from 700 to 740,
            // the centre 720 lies below 390, so the notch is -1 and later rows move up.
            const float down = target.Center().y > area.Center().y ? -1.0f : 1.0f;
            player->Wheel(area.Center(), {0.0f, down});
        }
        return false;
    }

    std::shared_ptr<engine::KeyValueStore> store;
    std::shared_ptr<engine::GameServices> services;
    // Declared ahead of the driver and the subsystems that refer to it: members are destroyed in
    // reverse order, so the engine goes after them.
    engine::Engine engine;
    engine::HeadlessDriver driver{engine};
    std::unique_ptr<engine::RenderSubsystem> render;
    // Not owned; it points into the source held by `input`.
    engine::ScriptedInputSource* script = nullptr;
    std::unique_ptr<engine::InputSubsystem> input;
    std::unique_ptr<engine::UiSubsystem> ui;
    std::unique_ptr<engine::UiTestDriver> player;

    // These pointers are not owning. A view stays null if its template does not load, so a test
    // that uses it relies on the load.
    engine::GameObject* canvas = nullptr;
    engine::GameObject* servicesObject = nullptr;
    game::QuestViewUI* questView = nullptr;
    game::AchievementsMenuUI* achievementsMenu = nullptr;
    game::QuestManager* questManager = nullptr;
    game::AchievementsManager* achievementsManager = nullptr;
    game::CollectorScript* collector = nullptr;

private:
    // Used by the constructor and by ReloadLobby(), so it may only depend on what survives a
    // reload: the engine, the subsystems and the two lists.
    void BuildLobby() {
        canvas = &engine::UiFactory::MakeCanvas("Canvas");
        engine::Transform& root = canvas->GetTransform();
        engine::Button& questsButton = engine::UiFactory::MakeButton(
            root, "QuestsButton", "Quests", engine::UiPlacement::At({0, 1}, {170, -70}, {300, 100}));
        // The offsets -70 and -190 are 120 apart and the buttons are 100 high, which leaves a gap
        // of 20, so a click on one cannot land on the other.
        engine::Button& achievementsButton =
            engine::UiFactory::MakeButton(root, "AchievementsButton", "Achievements",
                                          engine::UiPlacement::At({0, 1}, {170, -190}, {300, 100}));
        // The main menu opens the achievements menu through its instance.
        achievementsButton.onClick.AddListener([] {
            // The instance is looked up at the click and not captured, so a press reaches
            // whichever menu exists then and does nothing if there is none.
            if (game::AchievementsMenuUI* menu = game::AchievementsMenuUI::Instance())
                menu->Show();
        });

        const auto questTemplate = engine::Template::Load("Prefabs/UI/Quests/QuestView");
        const auto achievementsTemplate = engine::Template::Load("Prefabs/UI/Quests/AchievementsMenu");
        questView = questTemplate
                        ? engine::Instantiate(*questTemplate, &root)->GetComponent<game::QuestViewUI>()
                        : nullptr;
        achievementsMenu =
            achievementsTemplate
                ? engine::Instantiate(*achievementsTemplate, &root)->GetComponent<game::AchievementsMenuUI>()
                : nullptr;
        if (questView != nullptr)
            questView->SetOpenButton(questsButton);

        servicesObject = engine::CreateGameObject("Services").Get();
        // Kept inactive while the managers are added, so that a test's own lists are in place
        // before the object is switched on below.
        servicesObject->SetActive(false);
        questManager = &servicesObject->AddComponent<game::QuestManager>();
        if (!quests_.empty()) {
            // The authored resources are cleared so that only the test's list counts. The list is
            // copied, because the next reload needs it again.
            questManager->dataResource.clear();
            questManager->dataList = quests_;
        }
        achievementsManager = &servicesObject->AddComponent<game::AchievementsManager>();
        if (!achievements_.empty()) {
            achievementsManager->dataResource.clear();
            achievementsManager->dataList = achievements_;
        }
        collector = &servicesObject->AddComponent<game::CollectorScript>();
        servicesObject->SetActive(true);
        // One frame, so that the constructor and ReloadLobby() return with a lobby that has
        // already run.
        driver.RunFrames(1);
    }

    std::vector<game::QuestManager::Data> quests_;
    std::vector<game::AchievementsManager::Data> achievements_;
};

} // namespace questsui

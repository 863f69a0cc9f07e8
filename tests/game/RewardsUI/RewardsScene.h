#pragma once
// A headless lobby for the reward views: the null renderer (or a given one) at 1280 x 720, a
// scripted player, the interface, English texts, the interface root "Canvas" with an open button
// "RewardsButton", the scene's collector, coroutine actions, the daily and timed reward managers
// with the game's authored lists, the dialog builder and director, and any reward template placed
// under the canvas. The profile lives in the given store; the wall clock is the test's.
//
// A scene is one run of the game: a restart is a new scene over the same store file.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Template.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/WallClock.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSubsystem.h"
#include "engine/ui/UiTestDriver.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Manager/DailyRewardManager.h"
#include "game/Scripts/Manager/LaunchManager.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/Scripts/Manager/TimeRewardManager.h"
#include "game/Scripts/Util/CanvasUtil.h"
#include "game/Scripts/Util/CoroutineActions.h"
#include "game/binding/CollectorScript.h"
#include "game/persistence/PlayerPrefs.h"
#include "game/ui/DialogBuilderHyper.h"
#include "game/ui/DialogDirector.h"
#include "game/ui/RewardsUiComponents.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace rewardsui {

class RewardsScene {
public:
    explicit RewardsScene(std::shared_ptr<engine::KeyValueStore> profile,
                          std::unique_ptr<engine::Renderer> renderer = nullptr)
        : store(std::move(profile)) {
        game::RewardsUiComponents::Register();
        // A new run: nothing cached from an earlier one.
        game::PlayerPrefs::UseStore(store);
        game::TimeManager::ClearCaches();
        game::LaunchManager::_IsGameLaunch = true;
        game::LocalizationManager::Reset();
        if (!renderer)
            renderer = std::make_unique<engine::NullRenderer>(glm::ivec2(1280, 720));
        render = std::make_unique<engine::RenderSubsystem>(engine, std::move(renderer));
        auto source = std::make_unique<engine::ScriptedInputSource>();
        script = source.get();
        input = std::make_unique<engine::InputSubsystem>(std::move(source));
        input->Attach(engine);
        ui = std::make_unique<engine::UiSubsystem>(engine, render.get());
        player = std::make_unique<engine::UiTestDriver>(driver, *script);

        canvas = &engine::UiFactory::MakeCanvas("Canvas");
        canvas->AddComponent<game::CanvasUtil>();
        openButton = &engine::UiFactory::MakeButton(canvas->GetTransform(), "RewardsButton", "Rewards",
                                                    engine::UiPlacement::At({1, 1}, {-40, -40}, {300, 100}));

        engine::GameObject* managers = engine::CreateGameObject("Managers").Get();
        managers->AddComponent<game::CoroutineActions>();
        managers->AddComponent<game::DailyRewardManager>();
        managers->AddComponent<game::TimeRewardManager>();

        engine::GameObject* dialogs = engine::CreateGameObject("Dialogs").Get();
        auto& builder = dialogs->AddComponent<game::DialogBuilderHyper>();
        builder.canvas = canvas->GetHandle();
        director = &dialogs->AddComponent<game::DialogDirector>();
        director->_dialogBuilderObject = dialogs->GetHandle();
        collector = &engine::CreateGameObject("Services")->AddComponent<game::CollectorScript>();
    }
    ~RewardsScene() {
        ui.reset();
        input.reset();
        render.reset();
        game::LocalizationManager::Reset();
    }
    RewardsScene(const RewardsScene&) = delete;
    RewardsScene& operator=(const RewardsScene&) = delete;

    // A copy of the template under the canvas; the collector indexes it.
    engine::GameObject& Place(std::string_view templateName) {
        const auto source = engine::Template::Load(templateName);
        EXPECT_TRUE(source) << templateName;
        engine::GameObject* object =
            source ? engine::Instantiate(*source, &canvas->GetTransform()).Get() : nullptr;
        EXPECT_NE(object, nullptr) << templateName;
        collector->Reinitialize();
        return *object;
    }

    // Presses and releases on the widget as a player; false when it is not on screen.
    bool Click(engine::Component& widget) {
        driver.RunFrames(1);
        auto* rect = widget.GetGameObject().GetComponent<engine::RectTransform>();
        if (rect == nullptr || !widget.GetGameObject().ActiveInHierarchy())
            return false;
        return player->Click(*rect);
    }
    // The live, active object of that name.
    engine::GameObject* Find(std::string_view name) {
        collector->Reinitialize();
        engine::GameObject* object = collector->GetSceneGameObject(name);
        return object != nullptr && object->ActiveInHierarchy() ? object : nullptr;
    }
    bool ClickNamed(std::string_view name) {
        engine::GameObject* object = Find(name);
        return object != nullptr && Click(*object->GetComponent<engine::RectTransform>());
    }
    // Moves the wall clock on, then two frames: unlock checks run at the end of a frame, and the
    // views draw what they found in the next one.
    void Frame(std::chrono::milliseconds wallClockStep = std::chrono::milliseconds(0)) {
        engine::WallClock::Advance(wallClockStep);
        driver.RunFrames(2);
    }

    std::shared_ptr<engine::KeyValueStore> store;
    engine::Engine engine;
    engine::HeadlessDriver driver{engine, 1.0 / 30.0};
    std::unique_ptr<engine::RenderSubsystem> render;
    engine::ScriptedInputSource* script = nullptr;
    std::unique_ptr<engine::InputSubsystem> input;
    std::unique_ptr<engine::UiSubsystem> ui;
    std::unique_ptr<engine::UiTestDriver> player;
    engine::GameObject* canvas = nullptr;
    engine::Button* openButton = nullptr;
    game::DialogDirector* director = nullptr;
    game::CollectorScript* collector = nullptr;
};

} // namespace rewardsui

#pragma once
// A headless lobby-like scene for dialog tests: the null renderer at a chosen screen size, a
// scripted player, the interface running, English texts from the game's translation document
// (with an in-memory key-value store), a root canvas scaled from 1920 x 1080 and marked as the
// interface root, the dialog builder and director, and the scene's collector to find widgets by
// name as menus do.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSubsystem.h"
#include "engine/ui/UiTestDriver.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Util/CanvasUtil.h"
#include "game/binding/CollectorScript.h"
#include "game/persistence/PlayerPrefs.h"
#include "game/ui/DialogBuilderHyper.h"
#include "game/ui/DialogDirector.h"

#include <memory>
#include <string>

namespace uitest {

class DialogScene {
public:
    explicit DialogScene(glm::ivec2 screen = {1280, 720},
                         std::unique_ptr<engine::Renderer> renderer = nullptr) {
        store = std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory());
        game::PlayerPrefs::UseStore(store);
        game::LocalizationManager::Reset();
        if (!renderer)
            renderer = std::make_unique<engine::NullRenderer>(screen);
        render = std::make_unique<engine::RenderSubsystem>(engine, std::move(renderer));
        auto source = std::make_unique<engine::ScriptedInputSource>();
        script = source.get();
        input = std::make_unique<engine::InputSubsystem>(std::move(source));
        input->Attach(engine);
        ui = std::make_unique<engine::UiSubsystem>(engine, render.get());
        player = std::make_unique<engine::UiTestDriver>(driver, *script);

        canvas = engine::CreateGameObject("Canvas").Get();
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        auto& scaler = canvas->AddComponent<engine::CanvasScaler>();
        scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1920.0f, 1080.0f};
        scaler.matchWidthOrHeight = 0.5f;
        canvas->AddComponent<game::CanvasUtil>();

        engine::GameObject* dialogs = engine::CreateGameObject("Dialogs").Get();
        builder = &dialogs->AddComponent<game::DialogBuilderHyper>();
        builder->canvas = canvas->GetHandle();
        director = &dialogs->AddComponent<game::DialogDirector>();
        director->_dialogBuilderObject = dialogs->GetHandle();

        collector = &engine::CreateGameObject("Services")->AddComponent<game::CollectorScript>();
    }
    ~DialogScene() {
        ui.reset();
        input.reset();
        render.reset();
        game::LocalizationManager::Reset();
    }
    DialogScene(const DialogScene&) = delete;
    DialogScene& operator=(const DialogScene&) = delete;

    // Lays the screen out, indexes it, and clicks the named widget as a player would.
    bool Click(const std::string& name) {
        driver.RunFrames(1);
        collector->Reinitialize();
        auto* rect = collector->GetSceneGameObject<engine::RectTransform>(name);
        if (rect == nullptr || !rect->GetGameObject().ActiveInHierarchy())
            return false;
        const bool clicked = player->Click(*rect);
        driver.RunFrames(1);
        return clicked;
    }
    // A live, active object of that name (after indexing the scene again).
    engine::GameObject* Find(const std::string& name) {
        collector->Reinitialize();
        engine::GameObject* object = collector->GetSceneGameObject(name);
        return object != nullptr && object->ActiveInHierarchy() ? object : nullptr;
    }
    std::string TextOf(const std::string& name) {
        collector->Reinitialize();
        auto* label = collector->GetSceneGameObject<engine::Text>(name);
        return label != nullptr ? label->text : std::string("<none>");
    }

    std::shared_ptr<engine::KeyValueStore> store;
    engine::Engine engine;
    engine::HeadlessDriver driver{engine};
    std::unique_ptr<engine::RenderSubsystem> render;
    engine::ScriptedInputSource* script = nullptr;
    std::unique_ptr<engine::InputSubsystem> input;
    std::unique_ptr<engine::UiSubsystem> ui;
    std::unique_ptr<engine::UiTestDriver> player;
    engine::GameObject* canvas = nullptr;
    game::DialogBuilderHyper* builder = nullptr;
    game::DialogDirector* director = nullptr;
    game::CollectorScript* collector = nullptr;
};

} // namespace uitest

#pragma once
// A headless lobby for the lobby's small views: the null renderer (or a given one) at a chosen
// screen size, a scripted player, the interface, English texts, a fresh profile in an in-memory
// store, the interface root "Canvas" scaled from 1920 x 1080, the dialog builder and director, the
// scene's collector, the map scenes in the build list (the game's five unless told), and a link opener that
// records the addresses instead of starting a browser. Any lobby template can be placed under the canvas.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Template.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSubsystem.h"
#include "engine/ui/UiTestDriver.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Util/CanvasUtil.h"
#include "game/binding/CollectorScript.h"
#include "game/data/GameSettings.h"
#include "game/persistence/PlayerPrefs.h"
#include "game/session/FusionManager.h"
#include "game/ui/ConnectionFailedViewUI.h"
#include "game/ui/CurrencyViewUI.h"
#include "game/ui/DialogBuilderHyper.h"
#include "game/ui/DialogDirector.h"
#include "game/ui/LobbyUiComponents.h"
#include "game/ui/SettingsMenuUI.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lobbyui {

inline std::vector<std::string> AllMapScenes() {
    return {"Quarry", "Foundry", "Outpost", "Canyon", "Harbor"};
}

class LobbyScene {
public:
    explicit LobbyScene(glm::ivec2 screen = {1280, 720}, std::unique_ptr<engine::Renderer> renderer = nullptr,
                        const std::vector<std::string>& mapScenes = AllMapScenes()) {
        game::LobbyUiComponents::Register();
        store = std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory());
        game::PlayerPrefs::UseStore(store);
        game::LocalizationManager::Reset();
        game::GameSettings::Reset();
        game::FusionManager::ClearCurrentRoom();
        engine::LinkOpener::SetOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        if (!renderer)
            renderer = std::make_unique<engine::NullRenderer>(screen);
        render = std::make_unique<engine::RenderSubsystem>(engine, std::move(renderer));
        auto source = std::make_unique<engine::ScriptedInputSource>();
        script = source.get();
        input = std::make_unique<engine::InputSubsystem>(std::move(source));
        input->Attach(engine);
        ui = std::make_unique<engine::UiSubsystem>(engine, render.get());
        player = std::make_unique<engine::UiTestDriver>(driver, *script);
        for (const std::string& scene : mapScenes)
            engine.Scenes().RegisterScene(scene);

        canvas = &engine::UiFactory::MakeCanvas("Canvas");
        canvas->AddComponent<game::CanvasUtil>();
        engine::GameObject* dialogs = engine::CreateGameObject("Dialogs").Get();
        auto& builder = dialogs->AddComponent<game::DialogBuilderHyper>();
        builder.canvas = canvas->GetHandle();
        director = &dialogs->AddComponent<game::DialogDirector>();
        director->_dialogBuilderObject = dialogs->GetHandle();
        collector = &engine::CreateGameObject("Services")->AddComponent<game::CollectorScript>();
    }
    ~LobbyScene() {
        ui.reset();
        input.reset();
        render.reset();
        engine::LinkOpener::Reset();
        engine::NetworkReachability::Reset();
        game::CurrencyViewUI::openShopAction = {};
        game::SettingsMenuUI::isShopShown = {};
        game::ConnectionFailedViewUI::reconnectAction = {};
        game::FusionManager::ClearCurrentRoom();
        game::LocalizationManager::Reset();
        game::PlayerPrefs::UseStore(nullptr);
    }
    LobbyScene(const LobbyScene&) = delete;
    LobbyScene& operator=(const LobbyScene&) = delete;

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
    template <class T> T& PlaceView(std::string_view templateName) {
        T* view = Place(templateName).GetComponent<T>();
        EXPECT_NE(view, nullptr) << templateName;
        return *view;
    }

    // Presses and releases on the widget as a player; false when it is not on screen.
    bool Click(const engine::Component& widget) {
        driver.RunFrames(1);
        auto* rect = widget.GetGameObject().GetComponent<engine::RectTransform>();
        if (rect == nullptr || !widget.GetGameObject().ActiveInHierarchy())
            return false;
        const bool clicked = player->Click(*rect);
        driver.RunFrames(1);
        return clicked;
    }
    // The live object of that name (shown or hidden).
    engine::GameObject* Find(std::string_view name) {
        collector->Reinitialize();
        return collector->GetSceneGameObject(name);
    }
    bool ClickNamed(std::string_view name) {
        engine::GameObject* object = Find(name);
        return object != nullptr && Click(*object->GetComponent<engine::RectTransform>());
    }
    std::string TextOf(std::string_view name) {
        engine::GameObject* object = Find(name);
        const engine::Text* label = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
        return label != nullptr ? label->text : std::string("<none>");
    }

    std::shared_ptr<engine::KeyValueStore> store;
    std::vector<std::string> opened; // addresses handed to the browser
    engine::Engine engine;
    engine::HeadlessDriver driver{engine, 1.0 / 30.0};
    std::unique_ptr<engine::RenderSubsystem> render;
    engine::ScriptedInputSource* script = nullptr;
    std::unique_ptr<engine::InputSubsystem> input;
    std::unique_ptr<engine::UiSubsystem> ui;
    std::unique_ptr<engine::UiTestDriver> player;
    engine::GameObject* canvas = nullptr;
    game::DialogDirector* director = nullptr;
    game::CollectorScript* collector = nullptr;
};

} // namespace lobbyui

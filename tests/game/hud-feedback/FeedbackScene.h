#pragma once
// A headless room interface for the feedback views: the null renderer (or a given one) at a chosen
// screen size, the interface with the HUD canvas "Canvas" scaled from 1920 x 1080, English texts,
// the main camera at the origin looking along +Z, the local character's stand-in at the origin, and
// an empty roster. The engine steps 1/30 s a frame.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSubsystem.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Util/PoolManager.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/session/FusionManager.h"
#include "game/session/PhotonTeamUtil.h"
#include "game/session/RoomPlayersManager.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

namespace hudfeedback {

class FeedbackScene {
public:
    explicit FeedbackScene(glm::ivec2 screen = {1280, 720},
                           std::unique_ptr<engine::Renderer> renderer = nullptr) {
        game::LocalizationManager::Reset();
        game::FusionManager::ClearCurrentRoom();
        game::PhotonTeamUtil::ResetScores();
        game::PhotonTeamUtil::CurrentTeam = game::PlayerTeam::None;
        game::PoolManager::Instance().ClearDict();
        if (!renderer)
            renderer = std::make_unique<engine::NullRenderer>(screen);
        render = std::make_unique<engine::RenderSubsystem>(engine, std::move(renderer));
        auto source = std::make_unique<engine::ScriptedInputSource>();
        input = std::make_unique<engine::InputSubsystem>(std::move(source));
        input->Attach(engine);
        ui = std::make_unique<engine::UiSubsystem>(engine, render.get());

        engine::GameObject* eye = engine::CreateGameObject("Main Camera").Get();
        eye->SetTag(std::string(engine::Camera::kMainCameraTag));
        camera = &eye->AddComponent<engine::Camera>();
        character = engine::CreateGameObject("LocalCharacter").Get();
        roster = &engine::CreateGameObject("Room")->AddComponent<game::RoomPlayersManager>();
        canvas = &engine::UiFactory::MakeCanvas("Canvas");
        driver.RunFrames(1);
    }
    ~FeedbackScene() {
        game::PoolManager::Instance().ClearDict();
        ui.reset();
        input.reset();
        render.reset();
        game::FusionManager::ClearCurrentRoom();
        game::PhotonTeamUtil::ResetScores();
        game::PhotonTeamUtil::CurrentTeam = game::PlayerTeam::None;
        game::LocalizationManager::Reset();
    }
    FeedbackScene(const FeedbackScene&) = delete;
    FeedbackScene& operator=(const FeedbackScene&) = delete;

    engine::Transform& Canvas() { return canvas->GetTransform(); }
    glm::vec2 Screen() const { return engine::Canvas::ScreenSize(); }

    // Turns the camera to a yaw in degrees (positive turns right, toward +X).
    void Look(float yawDegrees) {
        camera->GetGameObject().GetTransform().SetLocalRotation(
            glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f)));
    }

    // A roster entry with a character of its own (active unless told), in roster order.
    game::RoomPlayersManager::Player& AddPlayer(const std::string& nick, int score, game::PlayerTeam team,
                                                bool active = true, int kills = 0, int deaths = 0) {
        engine::GameObject* object = engine::CreateGameObject("Character " + nick).Get();
        auto& entity = object->AddComponent<game::BaseCharacterEntity>();
        entity.team = team;
        object->SetActive(active);
        game::RoomPlayersManager::Player player;
        player.nickname = nick;
        player.baseEntity = entity.GetHandleAs<game::BaseCharacterEntity>();
        player.ID = static_cast<int32_t>(roster->players.size()) + 1;
        player.score = score;
        player.kills = kills;
        player.deaths = deaths;
        roster->players.push_back(player);
        return roster->players.back();
    }

    engine::Engine engine;
    engine::HeadlessDriver driver{engine, 1.0 / 30.0};
    std::unique_ptr<engine::RenderSubsystem> render;
    std::unique_ptr<engine::InputSubsystem> input;
    std::unique_ptr<engine::UiSubsystem> ui;
    engine::Camera* camera = nullptr;
    engine::GameObject* character = nullptr;
    game::RoomPlayersManager* roster = nullptr;
    engine::GameObject* canvas = nullptr;
};

} // namespace hudfeedback

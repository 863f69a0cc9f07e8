// The match interface's own work in a busy frame: the play view of a 16-player team match with the
// scoreboard held open, the kill feed, the personal and the room's message feeds kept full, damage
// flashes, numbers and arrows, the clock ticking. The frame is the engine's whole frame (behaviours,
// routines, layout and the interface's draw lists for the null renderer); the same scene without the
// interface is measured beside it, so the difference is the interface's cost.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/ui/UiSubsystem.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Util/PoolManager.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/hud/PlayerUI.h"
#include "game/session/FusionManager.h"
#include "game/session/PhotonTeamUtil.h"
#include "game/session/RoomPlayersManager.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class HudScene {
public:
    explicit HudScene(bool withHud) {
        game::LocalizationManager::Reset();
        game::FusionManager::ClearCurrentRoom();
        game::PhotonTeamUtil::ResetScores();
        game::PhotonTeamUtil::CurrentTeam = game::PlayerTeam::Red;
        game::PoolManager::Instance().ClearDict();
        render_ = std::make_unique<engine::RenderSubsystem>(
            engine_, std::make_unique<engine::NullRenderer>(glm::ivec2(1280, 720)));
        input_ = std::make_unique<engine::InputSubsystem>(std::make_unique<engine::ScriptedInputSource>());
        input_->Attach(engine_);
        ui_ = std::make_unique<engine::UiSubsystem>(engine_, render_.get());

        engine::GameObject* eye = engine::CreateGameObject("Main Camera").Get();
        eye->SetTag(std::string(engine::Camera::kMainCameraTag));
        eye->AddComponent<engine::Camera>();
        roster_ = &engine::CreateGameObject("Room")->AddComponent<game::RoomPlayersManager>();
        for (int i = 0; i < 16; ++i) {
            engine::GameObject* body = engine::CreateGameObject(fmt::format("Character {}", i)).Get();
            body->GetTransform().SetPosition({static_cast<float>(i % 4) * 3.0f, 0.0f, 5.0f + (i / 4) * 3.0f});
            auto& entity = body->AddComponent<game::BaseCharacterEntity>();
            entity.team = i % 2 == 0 ? game::PlayerTeam::Red : game::PlayerTeam::Blue;
            game::RoomPlayersManager::Player player;
            player.nickname = fmt::format("Fighter{:02}", i);
            player.baseEntity = entity.GetHandleAs<game::BaseCharacterEntity>();
            player.ID = i + 1;
            player.score = (i * 37) % 50;
            player.kills = i % 7;
            player.deaths = i % 5;
            roster_->players.push_back(player);
            characters_.push_back(&entity);
        }
        if (withHud)
            hud_ = &engine::CreateGameObject("PlayerUI")->AddComponent<game::PlayerUI>();
        driver_.RunFrames(2);
        if (hud_ != nullptr) {
            hud_->ShowScoreboard(true);
            for (int i = 0; i < 40; ++i)
                Frame(); // every feed full, the pools warm
        }
    }
    ~HudScene() {
        game::PoolManager::Instance().ClearDict();
        engine_.Scenes().UnloadAll();
        engine_.FlushDestroyed();
        ui_.reset();
        input_.reset();
        render_.reset();
        game::FusionManager::ClearCurrentRoom();
        game::PhotonTeamUtil::ResetScores();
        game::PhotonTeamUtil::CurrentTeam = game::PlayerTeam::None;
        game::LocalizationManager::Reset();
    }
    HudScene(const HudScene&) = delete;
    HudScene& operator=(const HudScene&) = delete;

    // One frame of a busy fight: a kill every 10th frame, a private message every 15th, a room message
    // every 20th, a hit taken and a hit dealt every 5th, the clock every 30th.
    void Frame() {
        ++frame_;
        if (hud_ != nullptr) {
            if (frame_ % 10 == 0) {
                auto& killer = roster_->players[frame_ % 16];
                auto& victim = roster_->players[(frame_ / 10) % 16];
                killer.score += 10;
                ++killer.kills;
                ++victim.deaths;
                hud_->ShowBattleMessage(
                    fmt::format("<color=red>{}</color> [Viper P9] <color=#3080FF>{}</color>", killer.nickname,
                                victim.nickname));
                hud_->UpdateLeaderboard();
                hud_->UpdateScore();
            }
            if (frame_ % 15 == 0)
                hud_->ShowPrivateMessage(fmt::format("+{} EXP", frame_ % 100));
            if (frame_ % 20 == 0)
                hud_->ShowCommonMessage(fmt::format("Fighter{:02}: well played", frame_ % 16));
            if (frame_ % 5 == 0) {
                hud_->GetDamage(12, glm::vec3(static_cast<float>(frame_ % 9) - 4.0f, 1.0f, -3.0f));
                hud_->ShowDamageNumber(*characters_[frame_ % 16], 21);
                hud_->ShowHitMarker();
                hud_->KickCrosshair(5.0f);
            }
            if (frame_ % 30 == 0)
                hud_->UpdateTimer(300 - frame_ / 30 % 300);
        }
        driver_.RunFrames(1);
    }

private:
    engine::Engine engine_;
    engine::HeadlessDriver driver_{engine_, 1.0 / 60.0};
    std::unique_ptr<engine::RenderSubsystem> render_;
    std::unique_ptr<engine::InputSubsystem> input_;
    std::unique_ptr<engine::UiSubsystem> ui_;
    game::RoomPlayersManager* roster_ = nullptr;
    std::vector<game::BaseCharacterEntity*> characters_;
    game::PlayerUI* hud_ = nullptr;
    int frame_ = 0;
};

void BM_HudBusyFrame(benchmark::State& state) {
    HudScene scene(true);
    for (auto _ : state)
        scene.Frame();
}
BENCHMARK(BM_HudBusyFrame)->Unit(benchmark::kMicrosecond);

void BM_SameFrameWithoutHud(benchmark::State& state) {
    HudScene scene(false);
    for (auto _ : state)
        scene.Frame();
}
BENCHMARK(BM_SameFrameWithoutHud)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

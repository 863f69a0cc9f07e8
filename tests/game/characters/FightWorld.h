#pragma once
// A small arena to fight in, headless, on a clock the test sets: the engine with physics, the null
// renderer, scripted input and the interface; a fresh profile in a store of its own; a session on
// the in-process transport that the game peer hosts; and a room scene of the test's own: a flat
// floor (its top at y = 0), the room controller, the match interface (PlayerUI, whose events
// are recorded as lines), the main camera (field of view 70) and one spawn area at the origin.
//
// Once the session is joined the room spawns the local player's character as the game does (its
// profile, its camera, its interface). Other fighters are spawned by this peer for other player
// numbers: their OwnerID is that number and this peer is not their input authority, so they stand
// where they are put and take what this peer's player deals. Walls are plain boxes on "Default".
//
// Each frame lasts FrameSeconds() (1/60 s unless a test sets another length); physics steps are
// 0.02 s of game time.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/net/InProcessHub.h"
#include "engine/net/InProcessTransport.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkRunner.h"
#include "engine/net/SessionServer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Ragdoll.h"
#include "engine/platform/GameServices.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSubsystem.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Manager/GooglePlayGameManager.h"
#include "game/Scripts/Manager/LaunchManager.h"
#include "game/Scripts/Manager/SettingsManager.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/Scripts/Util/PoolManager.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/characters/BodyPart.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/data/GameDataBase.h"
#include "game/data/WeaponData.h"
#include "game/hud/PlayerUI.h"
#include "game/persistence/PersistentData.h"
#include "game/persistence/PlayerPrefs.h"
#include "game/session/FusionManager.h"
#include "game/session/PhotonTeamUtil.h"
#include "game/session/RoomPlayersManager.h"
#include "game/session/RoomRandom.h"
#include "game/session/RoomSceneManager.h"
#include "game/session/SpawnAreaEntity.h"
#include "game/weapons/CombatQueries.h"
#include "game/weapons/ProjectileEntity.h"
#include "game/weapons/WeaponEntity.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fighttest {

using engine::net::PlayerId;

// Services the session server at the start of every frame.
struct ServerPump : engine::Subsystem {
    engine::net::SessionServer* server = nullptr;
    void OnFrameBegin() override {
        if (server != nullptr)
            server->Service();
    }
};

class FightWorld : public ::testing::Test {
protected:
    static constexpr const char* kSceneName = "FightArena";
    static constexpr float kFieldOfView = 70.0f;

    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quarrion-fight-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        game::PersistentData::SetFolder(folder_);
        store_ = std::make_shared<engine::KeyValueStore>(folder_ / "prefs.sqlite");
        game::PlayerPrefs::UseStore(store_);
        game::TimeManager::ClearCaches();
        game::LaunchManager::_IsGameLaunch = true;
        services_ = std::shared_ptr<engine::GameServices>(engine::GameServices::InMemory());
        game::GooglePlayGameManager::UseService(services_);
        game::LocalizationManager::Reset();
        game::RoomRandom::Seed(1234);
        game::FusionManager::ClearCurrentRoom();
        game::PhotonTeamUtil::CurrentTeam = game::PlayerTeam::None;
        game::PhotonTeamUtil::ResetScores();
        game::PoolManager::Instance().ClearDict();
        // The tests fire, aim and jump by themselves.
        game::SettingsManager::SetAutoShoot(false);
        game::SettingsManager::SetAutoAim(false);
        game::SettingsManager::SetAutoJump(false);
        game::SettingsManager::SetVibration(false);

        render_ = std::make_unique<engine::RenderSubsystem>(
            engine_, std::make_unique<engine::NullRenderer>(glm::ivec2(1280, 720)));
        physics_ = std::make_unique<engine::PhysicsSystem>(engine_);
        auto source = std::make_unique<engine::ScriptedInputSource>();
        script_ = source.get();
        input_ = std::make_unique<engine::InputSubsystem>(std::move(source));
        input_->Attach(engine_);
        ui_ = std::make_unique<engine::UiSubsystem>(engine_, render_.get());

        serverTransport_ = hub_.Listen();
        server_ = std::make_unique<engine::net::SessionServer>(*serverTransport_);
        pump_.server = server_.get();
        engine_.AddSubsystem(pump_);
        game::PlayerUI::SetReport([this](const std::string& line) { hudLines.push_back(line); });

        engine_.Scenes().RegisterScene("Start", [](engine::Scene&) {});
        const int arena = engine_.Scenes().RegisterScene(kSceneName, [](engine::Scene&) { BuildArena(); });
        engine_.Scenes().LoadScene(0);
        ASSERT_TRUE(Host(arena));
        ASSERT_TRUE(RunUntil([&] { return Me() != nullptr && Me()->IsSetUp(); })) << "our character";
        Frames(2);
    }

    void TearDown() override {
        game::PlayerUI::SetReport({});
        engine_.Scenes().UnloadAll();
        engine_.FlushDestroyed();
        engine_.RemoveSubsystem(pump_);
        game::FusionManager::ClearCurrentRoom();
        ui_.reset();
        input_.reset();
        physics_.reset();
        render_.reset();
        game::PoolManager::Instance().ClearDict();
        game::GooglePlayGameManager::UseService(nullptr);
        game::PlayerPrefs::UseStore(nullptr);
        store_.reset();
        std::filesystem::remove_all(folder_);
    }

    // The room's scene: floor, room controller, interface, camera, spawn area.
    static void BuildArena() {
        auto floor = engine::CreateGameObject("Floor");
        floor->SetLayer(engine::Layers::kDefault);
        floor->GetTransform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
        floor->AddComponent<engine::BoxCollider>().SetSize(glm::vec3(1200.0f, 1.0f, 1200.0f));
        game::CombatQueries::ConfigureLayers();

        auto camera = engine::CreateGameObject("Main Camera");
        camera->SetTag(std::string(engine::Camera::kMainCameraTag));
        camera->GetTransform().SetPosition(glm::vec3(0.0f, 10.0f, -10.0f));
        camera->AddComponent<engine::Camera>().fieldOfView = kFieldOfView;

        auto areas = engine::CreateGameObject("SpawnArea");
        auto& area = areas->AddComponent<game::SpawnAreaEntity>();
        area.areaSizeX = 0.0f;
        area.areaSizeZ = 0.0f;

        auto roomTemplate = engine::Template::Load("Prefabs/Room/RoomController");
        ASSERT_TRUE(roomTemplate.has_value());
        auto room = engine::Instantiate(*roomTemplate);
        auto* match = room->GetComponent<game::RoomSceneManager>();
        ASSERT_NE(match, nullptr);
        match->allPlayerSpawnAreas = {area.GetHandleAs<game::SpawnAreaEntity>()};
        match->redPlayerSpawnAreas = match->allPlayerSpawnAreas;
        match->bluePlayerSpawnAreas = match->allPlayerSpawnAreas;
        engine::CreateGameObject("PlayerUI")->AddComponent<game::PlayerUI>();
    }

    // The game peer creates the room of the catalogue's first map in `mode` and loads our scene.
    bool Host(int sceneIndex, game::ModeData::ModeType mode = game::ModeData::ModeType::DeathMatch) {
        const auto& catalogue = game::GameDataBase::Instance();
        std::shared_ptr<game::MapData> map;
        for (const auto& m : catalogue.mapsDataList)
            if (m && !map)
                map = m;
        auto modeData = catalogue.FindMode(mode);
        if (!map || !modeData)
            return false;
        game::FusionManager::CurrentMapData = map;
        game::FusionManager::SetCurrentModeData(modeData);
        auto object = engine::CreateGameObject(game::FusionManager::kRunnerObjectName);
        auto& runner = object->AddComponent<engine::net::NetworkRunner>();
        game::FusionManager::Instance()->SetRunner(runner);
        game::FusionManager::PrepareRunner(runner);
        engine::net::StartGameArgs args;
        args.sessionName = game::FusionManager::SessionName(*map, *modeData);
        args.properties = game::FusionManager::SessionProperties(*map, *modeData);
        args.playerCount = 16;
        args.hub = &hub_;
        args.sceneBuildIndex = sceneIndex;
        std::optional<engine::net::StartGameResult> result;
        runner.StartGame(args, [&](const engine::net::StartGameResult& r) { result = r; });
        return RunUntil([&] { return result.has_value(); }) && result->ok;
    }

    // --- The clock ------------------------------------------------------------------------------------

    static double Now() { return engine::Time::Get().CurrentTime(); }
    void Frames(int n) { driver_.RunFrames(n); }
    void RunSeconds(double seconds) { driver_.RunSeconds(seconds); }
    bool RunUntil(const std::function<bool()>& done, double maxGameSeconds = 20.0) {
        const double deadline = Now() + maxGameSeconds;
        const auto wallDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (Now() > deadline || std::chrono::steady_clock::now() > wallDeadline)
                return false;
            driver_.RunFrames(1);
        }
        return true;
    }

    // --- The fighters ---------------------------------------------------------------------------------

    static engine::net::NetworkRunner* Runner() { return game::FusionManager::Instance()->Runner(); }
    static PlayerId LocalId() { return game::FusionManager::Instance()->LocalPlayer(); }
    static game::RoomPlayersManager* Roster() { return game::RoomPlayersManager::Instance(); }
    static game::PlayerCharacterEntity* Me() {
        game::RoomPlayersManager* roster = Roster();
        auto* self = roster != nullptr ? roster->Self() : nullptr;
        return self != nullptr ? self->playerEntity.Get() : nullptr;
    }

    // A fighter of another player (`owner`), standing at `position` facing `yaw` degrees, alive with
    // full health and armour, holding nothing until equipped.
    game::PlayerCharacterEntity* SpawnOther(PlayerId owner, glm::vec3 position, float yaw = 180.0f,
                                            const std::string& nick = "Other") {
        const std::string prefab = game::GameDataBase::Instance().playerPrefab.name;
        auto object = Runner()->Spawn(
            prefab, position, glm::quat(glm::radians(glm::vec3(0.0f, yaw, 0.0f))), owner,
            [&](engine::GameObject&, engine::net::NetworkObject& net) {
                net.SetSpawnPayload(game::BaseCharacterEntity::EncodeSpawnData(nick, game::PlayerTeam::None));
            });
        auto* character = object ? object->GetComponent<game::PlayerCharacterEntity>() : nullptr;
        EXPECT_NE(character, nullptr) << "spawned " << nick;
        if (character == nullptr)
            return nullptr;
        EXPECT_TRUE(RunUntil([&] { return character->IsSetUp(); }));
        character->InitStateDataRpc();
        character->SetCollidersActiveRpc(true);
        Frames(1);
        return character;
    }

    // Equipment by catalogue ids in any order, as the equipment call builds it: each weapon goes to
    // the position of its type (the list keeps them in type order, without gaps); entry `slot` of
    // that list is selected.
    static void Equip(game::BaseCharacterEntity& character, const std::vector<std::string>& weapons,
                      const std::vector<std::string>& armour = {}, int slot = 0) {
        std::vector<std::string> positions(game::BaseCharacterEntity::kWeaponSlots);
        for (const std::string& id : weapons)
            if (auto record = WeaponRecord(id))
                positions[static_cast<std::size_t>(record->type)] = id;
        std::vector<std::string> pieces(game::BaseCharacterEntity::kArmorSlots);
        for (const std::string& id : armour) {
            bool found = false;
            for (const auto& [part, list] : game::GameDataBase::Instance().armorDataDict)
                for (const auto& data : list)
                    if (data && data->id == id) {
                        pieces[static_cast<std::size_t>(part)] = id;
                        found = true;
                    }
            EXPECT_TRUE(found) << "no armour " << id;
        }
        character.ApplyEquipment(positions, pieces, slot);
    }

    // A weapon's record swapped for a retuned copy (the catalogue's own stays as it is).
    static void Retune(game::WeaponEntity& weapon, const std::function<void(game::WeaponData&)>& tune) {
        auto record = std::make_shared<game::WeaponData>(*weapon.data);
        tune(*record);
        weapon.Init(record, *weapon.owner.Get());
    }

    // Our player holds one weapon: the catalogue's `id`, retuned by `tune`, magazine and reserve
    // full, ready to fire (the change animation over). Null (a failure) when it cannot.
    game::WeaponEntity* Hold(const std::string& id, const std::function<void(game::WeaponData&)>& tune = {}) {
        Equip(*Me(), {id});
        game::WeaponEntity* weapon = Me()->GetSelectedWeaponEntity();
        if (weapon == nullptr || !weapon->data || weapon->data->id != id) {
            ADD_FAILURE() << "not holding " << id;
            return nullptr;
        }
        if (tune)
            Retune(*weapon, tune);
        weapon->FillClip();
        weapon->FillReserve();
        EXPECT_TRUE(RunUntil([&] { return weapon->CheckFireTime(); }, 3.0)) << "the change animation ends";
        return weapon;
    }

    // Projectiles in flight now.
    static int Flying() {
        int count = 0;
        for (const game::ProjectileEntity* p : engine::FindObjectsOfType<game::ProjectileEntity>())
            count += p->IsFlying() ? 1 : 0;
        return count;
    }

    // Moves a fighter (its capsule switched off while it jumps) and turns its body to `yaw`.
    static void Place(game::BaseCharacterEntity& character, glm::vec3 position,
                      std::optional<float> yaw = {}) {
        auto* controller = character.characterController.Get();
        const bool enabled = controller != nullptr && controller->IsEnabled();
        if (enabled)
            controller->SetEnabled(false);
        engine::Transform& transform = character.GetGameObject().GetTransform();
        transform.SetPosition(position);
        if (yaw)
            transform.SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, *yaw, 0.0f))));
        if (enabled)
            controller->SetEnabled(true);
    }

    // Our view (and, when standing, the body on the next move) turned onto a point, as the mouse would.
    void LookAt(glm::vec3 target) {
        game::PlayerCharacterEntity* me = Me();
        const glm::vec3 eye = me->CameraParent()->GetTransform().Position();
        const glm::vec3 d = target - eye;
        me->RotationInput() = {glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z)))),
                               glm::degrees(std::atan2(d.x, d.z))};
        Frames(1);
    }

    // A hit zone of a character of the given kind (the first one found), and where its box is.
    static game::BodyPart* Part(const game::BaseCharacterEntity& character, game::BodyPartType type) {
        for (const auto& handle : character.bodyParts)
            if (game::BodyPart* part = handle.Get(); part != nullptr && part->bodyType == type)
                return part;
        return nullptr;
    }
    static glm::vec3 PartCentre(const game::BodyPart& part) {
        const auto* doll = part.character.Get() != nullptr
                               ? part.character->GetGameObject().GetComponent<engine::Ragdoll>()
                               : nullptr;
        const engine::Transform& t = part.GetGameObject().GetTransform();
        if (doll != nullptr)
            for (const engine::Ragdoll::Part& p : doll->Parts())
                if (p.object.Get() == &part.GetGameObject())
                    return t.TransformPoint(p.center);
        return t.Position();
    }

    // A box on "Default", `size` across, centred at `centre`.
    static engine::GameObject& Wall(glm::vec3 centre, glm::vec3 size) {
        auto wall = engine::CreateGameObject("Wall");
        wall->SetLayer(engine::Layers::kDefault);
        wall->GetTransform().SetPosition(centre);
        wall->AddComponent<engine::BoxCollider>().SetSize(size);
        return *wall;
    }

    // A copy of a catalogue weapon to tune (the catalogue's own records stay as they are).
    static std::shared_ptr<game::WeaponData> WeaponRecord(const std::string& id) {
        for (const auto& [type, list] : game::GameDataBase::Instance().weaponDataDict)
            for (const auto& data : list)
                if (data && data->id == id)
                    return std::make_shared<game::WeaponData>(*data);
        ADD_FAILURE() << "no weapon " << id;
        return nullptr;
    }

    std::size_t CountLines(const std::string& part) const {
        return static_cast<std::size_t>(
            std::count_if(hudLines.begin(), hudLines.end(),
                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    engine::Engine engine_;
    engine::HeadlessDriver driver_{engine_, 1.0 / 60.0};
    std::filesystem::path folder_;
    std::shared_ptr<engine::KeyValueStore> store_;
    std::shared_ptr<engine::GameServices> services_;
    std::unique_ptr<engine::RenderSubsystem> render_;
    std::unique_ptr<engine::PhysicsSystem> physics_;
    engine::ScriptedInputSource* script_ = nullptr;
    std::unique_ptr<engine::InputSubsystem> input_;
    std::unique_ptr<engine::UiSubsystem> ui_;
    engine::net::InProcessHub hub_;
    std::unique_ptr<engine::net::InProcessTransport> serverTransport_;
    std::unique_ptr<engine::net::SessionServer> server_;
    ServerPump pump_;
    std::vector<std::string> hudLines;
};

} // namespace fighttest

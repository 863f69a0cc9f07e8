#pragma once
// One game peer and any number of protocol peers in one process, over the in-process transport and
// a session server pumped every frame.
//
// The game peer is the real thing: the engine with physics, the null renderer, scripted input and
// the interface, a fresh profile in a store of its own, the game's map scenes, FusionManager joining
// rooms through the hub, its character, match, roster and interface. The protocol peers are other
// players as the wire sees them: a session runner that joins the same session, spawns a character
// record with a nick and a team, and sends and records the character's and the room's calls.
//
// Everything the game peer's interface shows is recorded as plain lines (PlayerUI's report).

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Subsystem.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/net/InProcessHub.h"
#include "engine/net/InProcessTransport.h"
#include "engine/net/NetworkRunner.h"
#include "engine/net/RpcArgsReader.h"
#include "engine/net/RpcArgsWriter.h"
#include "engine/net/SessionRunner.h"
#include "engine/net/SessionServer.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/GameServices.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSubsystem.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Manager/GooglePlayGameManager.h"
#include "game/Scripts/Manager/LaunchManager.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/characters/CharacterCalls.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/data/GameDataBase.h"
#include "game/hud/PlayerUI.h"
#include "game/persistence/PersistentData.h"
#include "game/persistence/PlayerPrefs.h"
#include "game/scenes/GameScenes.h"
#include "game/session/FusionManager.h"
#include "game/session/PhotonTeamUtil.h"
#include "game/session/RoomCalls.h"
#include "game/session/RoomPlayersManager.h"
#include "game/session/RoomRandom.h"
#include "game/session/RoomSceneManager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace roomtest {

using engine::net::NetObjectId;
using engine::net::PlayerId;
using game::ModeData;
using game::PlayerTeam;

// A recorded call that reached a protocol peer.
struct Received {
    PlayerId sender = 0;
    NetObjectId objectId = 0;
    std::uint16_t rpcId = 0;
    std::vector<std::uint8_t> payload;
};

// Another player as the wire sees it.
class ProtocolPeer : public engine::net::SessionListener {
public:
    ProtocolPeer() {
        runner.AddListener(this);
        runner.SetFallbackRpcHandler([this](const engine::net::IncomingRpc& rpc) {
            received.push_back(
                {rpc.sender, rpc.objectId, rpc.rpcId, {rpc.payload.begin(), rpc.payload.end()}});
        });
    }

    void Join(engine::net::InProcessHub& hub, const game::MapData& map, const game::ModeData& mode) {
        engine::net::StartGameArgs args;
        args.sessionName = game::FusionManager::SessionName(map, mode);
        args.properties = game::FusionManager::SessionProperties(map, mode);
        args.playerCount = map.maxPlayersCount;
        args.hub = &hub;
        runner.StartGame(args, [this](const engine::net::StartGameResult& r) {
            started = true;
            result = r;
        });
    }
    // The character's spawn record, as the game's own announces it.
    void SpawnCharacter(const std::string& nick, PlayerTeam team, glm::vec3 position = {24, 3.5f, 19}) {
        const auto payload = game::BaseCharacterEntity::EncodeSpawnData(nick, team);
        character =
            runner.Spawn(game::GameDataBase::Instance().playerPrefab.name,
                         engine::net::Pose{position, glm::quat(1, 0, 0, 0)}, runner.LocalPlayer(), payload);
        // What a game's character says right after its spawn record: full health and armour, standing.
        CharacterCall(game::CharacterCalls::InitStateDataRpc);
        engine::net::RpcArgsWriter standing;
        standing.Bool(true);
        CharacterCall(game::CharacterCalls::SetCollidersActiveRpc, standing.Take());
    }
    void CharacterCall(std::uint16_t call, const std::vector<std::uint8_t>& payload = {}) {
        runner.SendRpc({character, call, payload, engine::net::RpcTarget::All(), false, true});
    }
    // A character of this peer dies, killed by `attacker` (what a hit or a hazard sends).
    void Die(std::int32_t attacker) {
        engine::net::RpcArgsWriter args;
        args.Int(attacker);
        CharacterCall(game::CharacterCalls::CallDieRPC, args.Take());
    }
    void RoomCall(std::uint16_t call, const std::vector<std::uint8_t>& payload = {},
                  engine::net::RpcTarget target = engine::net::RpcTarget::All()) {
        runner.SendRpc({engine::net::SceneObjectNetworkId(game::RoomCalls::kRoomSceneObject), call, payload,
                        target, false, true});
    }
    std::size_t CountRoomCalls(std::uint16_t call) const {
        return static_cast<std::size_t>(
            std::count_if(received.begin(), received.end(), [&](const Received& r) {
                return r.objectId == engine::net::SceneObjectNetworkId(game::RoomCalls::kRoomSceneObject) &&
                       r.rpcId == call;
            }));
    }
    PlayerId Id() const { return runner.LocalPlayer(); }

    engine::net::SessionRunner runner;
    bool started = false;
    engine::net::StartGameResult result;
    NetObjectId character = 0;
    std::vector<Received> received;
};

// Services the server, then the protocol peers, at the start of every frame.
class NetworkPump : public engine::Subsystem {
public:
    void OnFrameBegin() override {
        if (server)
            server->Service();
        for (ProtocolPeer* peer : peers)
            peer->runner.Poll();
    }
    engine::net::SessionServer* server = nullptr;
    std::vector<ProtocolPeer*> peers;
};

class RoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quarrion-room-" + std::to_string(::getpid()) + "-" +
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
        game::PhotonTeamUtil::CurrentTeam = PlayerTeam::None;
        game::PhotonTeamUtil::ResetScores();

        std::unique_ptr<engine::Renderer> renderer = MakeRenderer();
        ASSERT_TRUE(renderer);
        render_ = std::make_unique<engine::RenderSubsystem>(engine_, std::move(renderer));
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

        // A start scene and a lobby that do nothing here, and the game's map scenes.
        engine_.Scenes().RegisterScene(game::GameScenes::kStartScene, [](engine::Scene&) {});
        engine_.Scenes().RegisterScene(game::GameScenes::kLobbyScene, [](engine::Scene&) {});
        engine_.Scenes().RegisterScene("Quarry", {});
        ASSERT_TRUE(game::GameScenes::RegisterMaps(engine_).empty());
        game::FusionManager::Endpoint() = game::SessionEndpoint{};
        game::FusionManager::Endpoint().hub = &hub_;
        game::PlayerUI::SetReport([this](const std::string& line) { hudLines.push_back(line); });
        engine_.Scenes().LoadScene(0);
    }

    // The game peer's renderer (a test that takes pictures gives a real one).
    virtual std::unique_ptr<engine::Renderer> MakeRenderer() {
        return std::make_unique<engine::NullRenderer>(glm::ivec2(1280, 720));
    }

    void TearDown() override {
        game::PlayerUI::SetReport({});
        for (ProtocolPeer* peer : pump_.peers)
            peer->runner.Shutdown();
        pump_.peers.clear();
        engine_.Scenes().UnloadAll();
        engine_.FlushDestroyed();
        engine_.RemoveSubsystem(pump_);
        game::FusionManager::Endpoint() = game::SessionEndpoint{};
        game::FusionManager::ClearCurrentRoom();
        ui_.reset();
        input_.reset();
        physics_.reset();
        render_.reset();
        game::GooglePlayGameManager::UseService(nullptr);
        game::PlayerPrefs::UseStore(nullptr);
        store_.reset();
        std::filesystem::remove_all(folder_);
    }

    static std::shared_ptr<game::MapData> Map(const std::string& name = "Quarry") {
        for (const auto& map : game::GameDataBase::Instance().mapsDataList)
            if (map && map->mapName == name)
                return map;
        ADD_FAILURE() << "no map " << name;
        return nullptr;
    }
    static std::shared_ptr<game::ModeData> Mode(ModeData::ModeType type) {
        auto mode = game::GameDataBase::Instance().FindMode(type);
        EXPECT_NE(mode, nullptr);
        return mode;
    }

    // Frames on the virtual clock (the network's real clock moves on too) until `done`.
    bool RunUntil(const std::function<bool()>& done, double maxGameSeconds = 20.0) {
        const double deadline = engine::Time::Get().CurrentTime() + maxGameSeconds;
        const auto wallDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (engine::Time::Get().CurrentTime() > deadline ||
                std::chrono::steady_clock::now() > wallDeadline)
                return false;
            driver_.RunFrames(1);
        }
        return true;
    }
    void RunSeconds(double seconds) { driver_.RunSeconds(seconds); }
    // Frames until the protocol peers and the server have exchanged what is in flight.
    void Settle(int frames = 10) {
        for (int i = 0; i < frames; ++i) {
            driver_.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    ProtocolPeer& AddPeer(ModeData::ModeType type, const std::string& map = "Quarry") {
        peers_.push_back(std::make_unique<ProtocolPeer>());
        ProtocolPeer& peer = *peers_.back();
        pump_.peers.push_back(&peer);
        peer.Join(hub_, *Map(map), *Mode(type));
        EXPECT_TRUE(RunUntil([&] { return peer.started; }));
        EXPECT_TRUE(peer.result.ok) << peer.result.error;
        return peer;
    }
    void RemovePeer(ProtocolPeer& peer) {
        peer.runner.Shutdown();
        std::erase(pump_.peers, &peer);
    }

    // The game peer joins the room of a map and a mode, as the battle button does.
    bool JoinRoom(ModeData::ModeType type, const std::string& map = "Quarry") {
        auto mapData = Map(map);
        auto modeData = Mode(type);
        game::FusionManager::CurrentMapData = mapData;
        game::FusionManager::SetCurrentModeData(modeData);
        joinResult_.reset();
        game::FusionManager::Instance()->JoinRoom(
            *mapData, *modeData, [this](const engine::net::StartGameResult& r) { joinResult_ = r; });
        return RunUntil([&] { return joinResult_.has_value(); });
    }
    // Joined, the map loaded and the local character in the roster.
    bool JoinAndSpawn(ModeData::ModeType type, const std::string& map = "Quarry") {
        if (!JoinRoom(type, map) || !joinResult_->ok)
            return false;
        return RunUntil([&] { return Self() != nullptr && Self()->baseEntity; });
    }

    static game::RoomSceneManager* Room() { return game::RoomSceneManager::Instance(); }
    static game::RoomPlayersManager* Roster() { return game::RoomPlayersManager::Instance(); }
    static game::RoomPlayersManager::Player* Self() {
        return Roster() != nullptr ? Roster()->Self() : nullptr;
    }
    static game::FusionManager& Fusion() { return *game::FusionManager::Instance(); }
    static PlayerId LocalId() { return Fusion().LocalPlayer(); }
    game::PlayerCharacterEntity* LocalCharacter() const {
        auto* self = Self();
        return self != nullptr ? self->playerEntity.Get() : nullptr;
    }

    std::size_t CountLines(const std::string& part) const {
        return static_cast<std::size_t>(
            std::count_if(hudLines.begin(), hudLines.end(),
                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    bool HasLine(const std::string& part) const { return CountLines(part) > 0; }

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
    NetworkPump pump_;
    std::vector<std::unique_ptr<ProtocolPeer>> peers_;
    std::optional<engine::net::StartGameResult> joinResult_;
    std::vector<std::string> hudLines;
};

} // namespace roomtest

/*
 * Keeps the game's network session from join to end. JoinRoom creates a runner object, subscribes
 * to it and starts the session; the runner's events then come back to the handlers below, which
 * pass them on to the room scene and the roster. LeaveRoom, CancelJoin or OnShutdown ends it: they
 * unsubscribe from the runner, destroy its object and drop the handle. The chosen map, mode,
 * endpoint and last failure are static, so they outlive a single runner. m_leaving tells a wanted
 * end from a lost room.
 */
#include "game/session/FusionManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkRunner.h"
#include "engine/net/StartGameArgs.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/characters/CharacterCalls.h"
#include "game/characters/CharacterFactory.h"
#include "game/data/GameDataBase.h"
#include "game/session/RoomCalls.h"
#include "game/session/RoomPlayersManager.h"
#include "game/session/RoomSceneManager.h"

#include <algorithm>

namespace game {

QUARRION_REGISTER_COMPONENT(FusionManager)

namespace {
constexpr const char* kChannel = "FusionManager";
} // namespace

void FusionManager::SetCurrentModeData(std::shared_ptr<ModeData> mode) {
    // The type has to be read before the move below, which leaves `mode` empty.
    if (mode)
        s_currentModeType = mode->type;
    s_currentModeData = std::move(mode);
}

void FusionManager::ClearCurrentRoom() {
    CurrentMapData.reset();
    s_currentModeData.reset();
}

// Depends on nothing but the map and the mode, so peers who choose the same pair ask for the same
// session.
std::string FusionManager::SessionName(const MapData& map, const ModeData& mode) {
    return map.mapName + " " + EnumName(mode.type);
}

engine::net::SessionProperties FusionManager::SessionProperties(const MapData& map, const ModeData& mode) {
    engine::net::SessionProperties properties;
    // OnPlayerJoined reads this back as std::int32_t and ignores a value of another type, so the
    // two places have to change together.
    properties[kGameModeProperty] = static_cast<std::int32_t>(mode.type);
    properties[kGameMapProperty] = map.mapName;
    return properties;
}

void FusionManager::Initialize() {
    // Without this, loading the map scene would destroy the object, and OnDestroy would let go of
    // the runner in the middle of the join.
    engine::DontDestroyOnLoad(GetGameObject());
}

void FusionManager::OnDestroy() {
    StopListening();
}

// A runner already being destroyed counts as none, so callers have a single null check for "no
// room" and "room being torn down".
engine::net::NetworkRunner* FusionManager::Runner() const {
    engine::net::NetworkRunner* runner = m_runner.Get();
    return runner != nullptr && !runner->IsDestroying() ? runner : nullptr;
}

void FusionManager::StopListening() {
    // Reads the handle directly instead of calling Runner(), so that a runner already being
    // destroyed is unsubscribed too.
    if (engine::net::NetworkRunner* runner = m_runner.Get())
        runner->RemoveListener(this);
    m_runner.Reset();
}

void FusionManager::SetRunner(engine::net::NetworkRunner& runner) {
    if (m_runner.Get() != &runner)
        StopListening();
    m_runner = runner.GetHandleAs<engine::net::NetworkRunner>();
    runner.AddListener(this);
    // Clears the mark of an earlier leave, cancel or loss; if it stayed set, OnShutdown would
    // ignore the loss of the new room.
    m_leaving = false;
}

void FusionManager::PrepareRunner(engine::net::NetworkRunner& runner) {
    using namespace std::string_literals;
    const std::pair<const char*, std::uint16_t> roomCalls[] = {
        {"ShowMessageRpc", RoomCalls::ShowMessageRpc},
        {"ShowChatMessageRpc", RoomCalls::ShowChatMessageRpc},
        {"EndMatchRpc", RoomCalls::EndMatchRpc},
        {"StartRoundRpc", RoomCalls::StartRoundRpc},
        {"ForceMatchTimeRpc", RoomCalls::ForceMatchTimeRpc},
    };
    for (const auto& [name, id] : roomCalls)
        runner.DeclareRpc(RoomCalls::kBehaviour, name, id);
    // Character calls are numbered from 1 up to and including kLastCall; a call added beyond that
    // bound would not be declared on the runner.
    for (std::uint16_t call = 1; call <= CharacterCalls::kLastCall; ++call)
        runner.DeclareRpc(CharacterCalls::kBehaviour, std::string(CharacterCalls::Name(call)), call);
    runner.RegisterTemplateFactory(GameDataBase::Instance().playerPrefab.name,
                                   &CharacterFactory::CreateNetworked);
}

void FusionManager::JoinRoom(const MapData& map, const ModeData& mode,
                             std::function<void(const engine::net::StartGameResult&)> done) {
    if (engine::net::NetworkRunner* previous = Runner()) {
        // Unsubscribed before the object goes, so the end of the old runner cannot reach
        // OnShutdown and be reported as a lost room.
        previous->RemoveListener(this);
        engine::Destroy(previous->GetGameObject());
        m_runner.Reset();
    }
    auto object = engine::CreateGameObject(kRunnerObjectName);
    auto& runner = object->AddComponent<engine::net::NetworkRunner>();
    // Listener, calls and template are all in place before StartGame, so the first events and
    // calls of the session find them.
    SetRunner(runner);
    PrepareRunner(runner);

    engine::net::StartGameArgs args;
    args.sessionName = SessionName(map, mode);
    args.properties = SessionProperties(map, mode);
    args.playerCount = map.maxPlayersCount;
    engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    args.sceneBuildIndex = scenes.BuildIndexOfPath(map.scenePath);
    // One past the last valid index: with 5 scenes in the build the valid ones are 0 to 4 and this
    // gives 5. The join then fails through the normal result, and FailureKeyFor turns it into the
    // unknown-map message.
    if (args.sceneBuildIndex < 0)
        args.sceneBuildIndex = scenes.SceneCountInBuildSettings(); // the runner fails it as "unknown scene"
    s_endpoint.ApplyTo(args);
    engine::log::Info(kChannel, "JoinRoom() '{}' for {} players", args.sessionName, args.playerCount);
    runner.StartGame(args, std::move(done));
}

engine::net::PlayerId FusionManager::LocalPlayer() const {
    const auto* runner = Runner();
    return runner != nullptr ? runner->LocalPlayer() : engine::net::kNoPlayer;
}

bool FusionManager::IsConnected() const {
    const auto* runner = Runner();
    return runner != nullptr && runner->IsRunning();
}

bool FusionManager::IsHost() const {
    const auto* runner = Runner();
    return runner != nullptr && runner->IsRunning() && runner->IsMasterClient();
}

FusionManager::LeaveResult FusionManager::LeaveRoom() {
    LeaveResult result;
    engine::net::NetworkRunner* runner = Runner();
    // Marks the end as wanted before anything is torn down. The mark stays until SetRunner takes
    // the next runner.
    m_leaving = true;
    if (runner == nullptr) {
        result.ok = false;
        result.error = "not in a room";
        return result;
    }
    runner->RemoveListener(this);
    runner->Shutdown();
    engine::Destroy(runner->GetGameObject());
    m_runner.Reset();
    return result;
}

// Does nothing without a runner. The lobby also calls it after a failed join, to remove the runner
// that JoinRoom created.
void FusionManager::CancelJoin() {
    engine::net::NetworkRunner* runner = Runner();
    if (runner == nullptr)
        return;
    m_leaving = true;
    runner->RemoveListener(this);
    engine::Destroy(runner->GetGameObject());
    m_runner.Reset();
}

// There is one slot: a new failure replaces one that has not been taken yet.
void FusionManager::ReportFailure(Failure failure) {
    s_failure = std::move(failure);
}

std::optional<FusionManager::Failure> FusionManager::TakeFailure() {
    auto failure = std::move(s_failure);
    // Moving from an optional leaves it holding a moved-from value, so without the reset the next
    // call would return a blank failure instead of none.
    s_failure.reset();
    return failure;
}

// Compares whole strings, so a session error worded differently falls through to
// "connectionFailedRefused".
std::string FusionManager::FailureKeyFor(const std::string& sessionError) {
    if (sessionError == "session is full")
        return "connectionFailedRoomFull";
    if (sessionError == "server is full")
        return "connectionFailedServerFull";
    if (sessionError == "unknown scene")
        return "connectionFailedUnknownMap";
    if (sessionError == "connection lost")
        return "connectionFailedLost";
    if (sessionError == "connection timed out" || sessionError == "connection failed" ||
        sessionError == "cannot reach server address")
        return "connectionFailedNoServer";
    return "connectionFailedRefused";
}

// Which player joined does not matter here; the event is the occasion to read the room's mode. An
// early return leaves the current mode untouched.
void FusionManager::OnPlayerJoined(engine::net::SessionRunner& runner, engine::net::PlayerId player) {
    (void)player;
    if (Runner() == nullptr || !runner.IsRunning()) {
        engine::log::Debug(kChannel, "OnPlayerJoined() no runner or session");
        return;
    }
    const auto& properties = runner.SessionProperties();
    auto it = properties.find(kGameModeProperty);
    if (it == properties.end())
        return;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    if (value == nullptr)
        return;
    const auto& modes = GameDataBase::Instance().modeDataList;
    auto mode = std::find_if(modes.begin(), modes.end(), [&](const std::shared_ptr<ModeData>& m) {
        return m && static_cast<std::int32_t>(m->type) == *value;
    });
    if (mode != modes.end()) {
        SetCurrentModeData(*mode);
    } else {
        engine::log::Warning(kChannel, "the room's mode {} is not in the catalogue", *value);
        // Drops the record chosen in the lobby, which would otherwise contradict the mode the room
        // reports.
        s_currentModeData.reset();
    }
    // Set in both cases: for a mode outside the catalogue, CurrentModeType still follows the room
    // while CurrentModeData is null.
    s_currentModeType = static_cast<ModeData::ModeType>(*value);
}

void FusionManager::OnPlayerLeft(engine::net::SessionRunner&, engine::net::PlayerId player) {
    auto* roster = RoomPlayersManager::Instance();
    if (roster == nullptr)
        return;
    // The nickname is needed for the message, so this comes before RemovePlayer deletes the entry.
    // Bots go without a message.
    if (auto* entry = roster->GetPlayerByID(player); entry != nullptr && !entry->isBot) {
        if (auto* room = RoomSceneManager::Instance())
            room->ShowMessage(entry->nickname + " " + LocalizationManager::Localize("leave room"));
    }
    roster->RemovePlayer(player);
}

void FusionManager::OnMasterChanged(engine::net::SessionRunner&, engine::net::PlayerId) {
    if (auto* room = RoomSceneManager::Instance())
        room->OnMasterChanged();
}

void FusionManager::OnSceneLoadDone(engine::net::SessionRunner&) {
    if (auto* room = RoomSceneManager::Instance())
        room->SpawnPlayer();
    else
        engine::log::Warning(kChannel, "the loaded scene has no room controller");
}

void FusionManager::OnShutdown(engine::net::SessionRunner&, engine::net::ShutdownReason reason) {
    if (m_leaving || reason == engine::net::ShutdownReason::Ok)
        return;
    const std::string detail =
        reason == engine::net::ShutdownReason::ConnectionLost ? "connection lost" : "protocol error";
    engine::log::Warning(kChannel, "the room was lost: {}", detail);
    // The player gets the same message for both reasons; only `detail` keeps them apart.
    ReportFailure({FailureKeyFor("connection lost"), detail});
    // Makes a further shutdown event return at the top instead of reporting and loading again.
    m_leaving = true;
    if (auto* room = RoomSceneManager::Existing())
        room->isLeaving = true;
    if (engine::net::NetworkRunner* runner = Runner()) {
        runner->RemoveListener(this);
        engine::Destroy(runner->GetGameObject());
    }
    m_runner.Reset();
    // The failure was stored in a static above, so it survives this scene change until the lobby
    // takes it.
    engine::Engine::Current().Scenes().LoadScene(0);
}

} // namespace game

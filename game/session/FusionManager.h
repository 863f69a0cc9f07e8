#pragma once
// The game's side of the network session, for the whole run (kept across scene changes):
//
// - the map and mode of the room being joined or played (set in the lobby, cleared when the player
//   exits a match through the exit dialog); every peer learns the room's mode from the session
//   property "GAME_MODE" when players join;
// - the session runner of the current room (a scene object of its own, kept across scenes while the
//   room lasts) and the two questions everyone asks of it: is this peer the host, who is the local
//   player;
// - the session's events: a player joined (read "GAME_MODE"), a player left (the room's "... leave
//   room" line, once per remaining peer, and the roster entry goes), the map scene is loaded (the
//   match spawns the local character), the host changed (the match takes over), the connection was
//   lost (back to the start scene, and the lobby shows the connection-failed view);
// - where sessions are hosted (SessionEndpoint), and the reason of the last failed join or lost
//   room, which the lobby shows on its next entry.
//
// The session name is the map's name, one blank and the mode type's name ("Quarry TeamMatch"); the
// room's capacity is the map's player count. Main thread only.

#include "engine/core/Handle.h"
#include "engine/net/NetTypes.h"
#include "engine/net/SessionListener.h"
#include "game/Scripts/Util/Singleton.h"
#include "game/data/MapData.h"
#include "game/data/ModeData.h"
#include "game/session/SessionEndpoint.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::net {
class NetworkRunner;
struct StartGameResult;
} // namespace engine::net

namespace game {

class FusionManager : public Singleton<FusionManager>, public engine::net::SessionListener {
public:
    static constexpr const char* kGameModeProperty = "GAME_MODE";
    static constexpr const char* kGameMapProperty = "GAME_MAP";
    static constexpr const char* kRunnerObjectName = "NetworkRunner";

    // The map of the room being joined or played.
    static inline std::shared_ptr<MapData> CurrentMapData;
    static const std::shared_ptr<ModeData>& CurrentModeData() { return s_currentModeData; }
    // A record also sets CurrentModeType; nothing leaves CurrentModeType as it was.
    static void SetCurrentModeData(std::shared_ptr<ModeData> mode);
    static ModeData::ModeType CurrentModeType() { return s_currentModeType; }
    // Forgets the map and the mode record (the match's exit button); the mode type stays.
    static void ClearCurrentRoom();

    // "Quarry TeamMatch".
    static std::string SessionName(const MapData& map, const ModeData& mode);
    static engine::net::SessionProperties SessionProperties(const MapData& map, const ModeData& mode);

    // Where rooms are hosted.
    static SessionEndpoint& Endpoint() { return s_endpoint; }

    // The runner of the current room, or null.
    engine::net::NetworkRunner* Runner() const;
    // The player that bots address their dead-state and nick requests to; nothing sets it.
    engine::net::PlayerId Server() const { return m_server; }
    void SetServer(engine::net::PlayerId server) { m_server = server; }

    // Stores the runner and listens to its session events (a runner given before is let go).
    void SetRunner(engine::net::NetworkRunner& runner);
    // Joins (or creates) the room of a map and a mode at the endpoint: a new scene object holding a
    // new runner (given to SetRunner), which knows the game's calls and the character template,
    // starts the shared session named after the map and the mode with its properties and the map's
    // capacity, and loads the map's scene once joined. `done` gets the start's result. A runner of an
    // earlier room is let go first.
    void JoinRoom(const MapData& map, const ModeData& mode,
                  std::function<void(const engine::net::StartGameResult&)> done);
    // The game's call tables and templates on a runner.
    static void PrepareRunner(engine::net::NetworkRunner& runner);
    engine::net::PlayerId LocalPlayer() const;
    bool IsConnected() const;
    // There is a runner and this peer is the session's master client.
    bool IsHost() const;

    struct LeaveResult {
        bool ok = true;
        std::string error;
    };
    // Leaves the room: the runner shuts down and its scene object is destroyed. A failure is carried
    // by the result, never raised.
    LeaveResult LeaveRoom();
    // The loading view's cancel: abandons a join in progress by destroying the runner's object.
    void CancelJoin();

    // Why the last join failed or the last room was lost (a localization key and the technical
    // reason), taken once by the lobby to show the connection-failed view.
    struct Failure {
        std::string causeKey; // e.g. "connectionFailedRoomFull"
        std::string detail;   // the session's own words, e.g. "session is full"
    };
    static void ReportFailure(Failure failure);
    static std::optional<Failure> TakeFailure();
    // The localization key for a session error ("session is full" -> "connectionFailedRoomFull").
    static std::string FailureKeyFor(const std::string& sessionError);

    // Session events.
    void OnPlayerJoined(engine::net::SessionRunner& runner, engine::net::PlayerId player) override;
    void OnPlayerLeft(engine::net::SessionRunner& runner, engine::net::PlayerId player) override;
    void OnMasterChanged(engine::net::SessionRunner& runner, engine::net::PlayerId master) override;
    void OnSceneLoadDone(engine::net::SessionRunner& runner) override;
    void OnShutdown(engine::net::SessionRunner& runner, engine::net::ShutdownReason reason) override;

    std::string_view TypeName() const override { return "FusionManager"; }

protected:
    void Initialize() override;
    void OnDestroy() override;

private:
    void StopListening();

    static inline std::shared_ptr<ModeData> s_currentModeData;
    static inline ModeData::ModeType s_currentModeType = ModeData::ModeType::DeathMatch;
    static inline SessionEndpoint s_endpoint;
    static inline std::optional<Failure> s_failure;

    engine::Handle<engine::net::NetworkRunner> m_runner;
    engine::net::PlayerId m_server = engine::net::kNoPlayer;
    bool m_leaving = false;
};

} // namespace game

#pragma once
// The controller of a map scene, the match room. On every peer it spawns the local player's
// character once the session has loaded the map, runs the match clock, keeps this peer's score from
// the kill events it sees, writes the kill feed, carries the room's messages and chat, and throws an
// idle or badly connected player out. The host (the session's master client) ends the match when
// its clock runs out and starts the next round; it tells the other peers with the room's calls, so
// every peer shows its end menu and pays its own rewards, and a late joiner's clock is set to the
// host's. When the host leaves, the next master takes over the clock. One per room scene (a second
// one logs "Destroying <name>, caused by one singleton instance" and removes itself).
//
// The room's calls travel on the room's own scene object (RoomCalls), which every peer has from the
// scene's load on. Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/net/NetTypes.h"
#include "game/Scripts/Util/SceneSingleton.h"
#include "game/data/ModeData.h"
#include "game/session/MatchHud.h"
#include "game/session/PlayerTeam.h"

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::net {
class NetworkObject;
class NetworkRunner;
struct IncomingRpc;
} // namespace engine::net

namespace game {

class BaseCharacterEntity;
class SpawnAreaEntity;

class RoomSceneManager : public SceneSingleton<RoomSceneManager> {
public:
    static constexpr int kKillGold = 10;
    static constexpr int kKillExperience = 10;
    static constexpr int kKillScore = 10;
    static constexpr double kRoundRestartDelay = 0.5;
    static constexpr double kSaveDelay = 30.0;

    // Authored in the scene.
    engine::ResourceRef cameraPrefab;
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraRotation{0.0f};
    std::vector<engine::Handle<SpawnAreaEntity>> allPlayerSpawnAreas;
    std::vector<engine::Handle<SpawnAreaEntity>> redPlayerSpawnAreas;
    std::vector<engine::Handle<SpawnAreaEntity>> bluePlayerSpawnAreas;
    int playerSpawnAttempts = 3;

    // Run time.
    int _currentTime = -1;
    bool isLeaving = false;
    float _afkTime = 0.0f;
    std::string _enemyKilledText;
    std::string _enemyAllyKilled;
    std::string _suicideText;

    // The room's mode (the session layer's current mode), or null.
    static const std::shared_ptr<ModeData>& Mode();
    static ModeData::ModeType ModeType();

    void SpawnPlayer();
    glm::vec3 GetRedPlayerSpawnPosition() const;
    glm::vec3 GetBluePlayerSpawnPosition() const;
    glm::vec3 GetAllPlayerSpawnPosition() const;
    glm::vec3 GetSpawnPosition(PlayerTeam team) const;

    void StartGame();
    void ResetAfkTimer() { _afkTime = 0.0f; }

    void KillEvent(int attackerID, int attackedID, bool isGrenade);
    void AddScore(int killerPID, int victimPID);
    void ShowKillText(int killerPID, int victimPID, bool isGrenade);
    bool IsWinner() const;

    void ShowMessage(const std::string& message);
    void ShowMessageRpc(const std::string& message);
    void ShowChatMessageRpc(int senderID, const std::string& message);
    void ShowChatMessage(int senderID, const std::string& message);

    void ForceMatchTime(int time);
    void TimerEvent(int time);
    // The host's end of the match; tells the other peers.
    void EndMatchEvent();
    void StartNewGameRound();
    // The host: a newcomer's character appeared here; its clock is set to ours (not in FreePlay).
    void OnNewcomerCharacter(engine::net::PlayerId player);
    // The host changed: a new master takes the clock over (and ends a match whose time ran out).
    void OnMasterChanged();

    // Leaving because of a limit or a failed spawn: logged, back to the start scene.
    void Leave(const std::string& reason);
    // The exit dialog's exit: free-play counters, leave the room, forget its map and mode, start
    // scene. The same as the other ways out otherwise.
    void ExitMatch();

    // What this peer's last end of the match decided (for the end menu, the headless report, tests).
    struct MatchResult {
        int place = 0;
        bool won = false;
        int kills = 0;
        int deaths = 0;
        int score = 0;
        MatchHud::EndMatchReward reward;
    };
    const std::optional<MatchResult>& LastResult() const { return m_lastResult; }
    bool IsMatchOver() const { return m_matchOver; }
    bool IsClockRunning() const;
    engine::net::NetworkObject* RoomObject() const;

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "RoomSceneManager"; }

protected:
    void Initialize() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine OnStartCoroutine();
    engine::Routine TimerCoroutine(int matchTime);
    engine::Routine SaveProgressCoroutine(double seconds);
    static engine::Routine ChooseAndSpawn();
    engine::Routine TrySpawnPlayer(glm::vec3 position, PlayerTeam team);
    void StartRound();
    // StartNewGameRound after kRoundRestartDelay, through the delayed actions.
    void ScheduleNewRound();
    // Steps of the end of the match that every peer runs (the end menu, its rewards, its counters).
    void FinishMatchHere();
    void DeathmatchReward(MatchResult& result);
    void TeammatchReward(MatchResult& result);
    int LocalPlace() const;
    void SetCameraTransform();
    engine::GameObject* EnsureMainCamera();
    void RegisterCalls();
    bool FromMaster(const engine::net::IncomingRpc& rpc) const;
    engine::net::NetworkRunner* Runner() const;

    engine::RoutineHandle _timerCoroutine;
    engine::RoutineHandle m_roundStart;
    bool m_matchOver = false;
    bool m_timeForced = false;
    bool m_callsRegistered = false;
    std::optional<MatchResult> m_lastResult;
};

} // namespace game

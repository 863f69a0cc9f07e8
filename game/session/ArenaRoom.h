#pragma once
// A room in an arena: spawns the local player's character when the session's scene is ready,
// shows the characters of the other players where the session says they are, and tells what
// happens (players joining and leaving, where each character is) through a report function.
//
// It lives on a scene object; the session runner belongs to the app and outlives the room.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/net/SessionListener.h"
#include "game/session/ArenaSceneBuilder.h"

#include <functional>
#include <map>
#include <random>
#include <string>

namespace engine::net {
class SessionRunner;
}

namespace game {

class ArenaRoom : public engine::Component, public engine::net::SessionListener {
public:
    static constexpr const char* kCharacterTemplate = "Character";

    using Report = std::function<void(const std::string& line)>;

    // Must be called once, right after the component is added.
    void Init(engine::net::SessionRunner& runner, const LoadedArena& arena, std::string nick, Report report);

    // Seconds of game time between two position reports (0: none).
    double positionReportInterval = 0.0;

    engine::Handle<engine::GameObject> LocalCharacter() const { return m_local; }
    std::size_t RemoteCharacterCount() const;
    // One line per character: "player 2 'Nick' at (x, y, z)".
    std::vector<std::string> DescribeCharacters() const;

    std::string_view TypeName() const override { return "ArenaRoom"; }

    // Session events.
    void OnPlayerJoined(engine::net::SessionRunner& runner, engine::net::PlayerId player) override;
    void OnPlayerLeft(engine::net::SessionRunner& runner, engine::net::PlayerId player) override;
    void OnMasterChanged(engine::net::SessionRunner& runner, engine::net::PlayerId master) override;
    void OnSceneLoadDone(engine::net::SessionRunner& runner) override;
    void OnObjectSpawned(engine::net::SessionRunner& runner,
                         const engine::net::protocol::SpawnRecord& record) override;
    void OnObjectDespawned(engine::net::SessionRunner& runner, engine::net::NetObjectId objectId) override;
    void OnShutdown(engine::net::SessionRunner& runner, engine::net::ShutdownReason reason) override;

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Remote {
        engine::Handle<engine::GameObject> character;
        engine::net::PlayerId owner = 0;
        std::string nick;
        glm::vec3 lastPosition{0.0f};
    };

    void SpawnLocalCharacter();
    glm::vec3 PickSpawnPoint(engine::net::PlayerId player, float& yaw);
    void Say(const std::string& line) const;
    std::string PlayerLabel(engine::net::PlayerId player) const;

    engine::net::SessionRunner* m_runner = nullptr; // the app's; outlives the room
    const LoadedArena* m_arena = nullptr;           // the app's; outlives the room
    std::string m_nick;
    Report m_report;
    engine::Handle<engine::GameObject> m_local;
    engine::net::NetObjectId m_localObject = 0;
    std::map<engine::net::NetObjectId, Remote> m_remotes;
    std::mt19937 m_random{12345};
    double m_nextReport = 0.0;
};

} // namespace game

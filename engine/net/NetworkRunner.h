#pragma once
// The session runner on a scene object: it polls its SessionRunner at the start of every frame,
// spawns templates as shared objects and builds the copies other peers spawn, and hands arriving
// calls to the NetworkObject they address. Destroying the runner's object shuts the session down.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Template.h"
#include "engine/net/SessionListener.h"
#include "engine/net/SessionRunner.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine::net {

class NetworkObject;

class NetworkRunner : public engine::Component, public engine::Subsystem, private SessionListener {
public:
    using BeforeSpawn = std::function<void(engine::GameObject&, NetworkObject&)>;

    NetworkRunner();
    ~NetworkRunner() override;

    SessionRunner& Session() { return session_; }
    const SessionRunner& Session() const { return session_; }
    void StartGame(const StartGameArgs& args, std::function<void(const StartGameResult&)> done);
    void Shutdown() { session_.Shutdown(); }
    bool IsRunning() const { return session_.IsRunning(); }
    PlayerId LocalPlayer() const { return session_.LocalPlayer(); }
    bool IsMasterClient() const { return session_.IsMasterClient(); }

    // Templates are found here first, then as resources (Template::Load).
    void RegisterTemplate(const std::string& name, engine::Template tpl);

    // Builds the template, binds its NetworkObject (added when the template has none), runs
    // beforeSpawn, then announces it. An empty handle when not running or the template is unknown.
    engine::Handle<engine::GameObject> Spawn(const std::string& templateName, const glm::vec3& position,
                                             const glm::quat& rotation, PlayerId inputAuthority,
                                             const BeforeSpawn& beforeSpawn = {});
    // Despawns an object this peer spawned (and destroys it here); false otherwise.
    bool Despawn(NetworkObject& object);
    NetworkObject* FindObject(NetObjectId id) const;

    // Names for call ids, so handlers can be set by name.
    void DeclareRpc(const std::string& name, std::uint16_t rpcId);
    std::optional<std::uint16_t> RpcIdOf(std::string_view name) const;
    // Calls addressed to ids that are not spawned objects (scene objects of the game).
    void SetRpcHandler(NetObjectId objectId, std::uint16_t rpcId, RpcHandler handler);

    // Session events for the game.
    void AddListener(SessionListener* listener) { session_.AddListener(listener); }
    void RemoveListener(SessionListener* listener) { session_.RemoveListener(listener); }

    // Called by NetworkObject when its scene object goes away.
    void Forget(NetObjectId id);

    // Subsystem
    void OnFrameBegin() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnObjectSpawned(SessionRunner& runner, const protocol::SpawnRecord& record) override;
    void OnObjectDespawned(SessionRunner& runner, NetObjectId objectId) override;
    void OnShutdown(SessionRunner& runner, ShutdownReason reason) override;
    std::optional<engine::Template> FindTemplate(const std::string& name);
    void OnRpc(const IncomingRpc& rpc);
    void DestroyAll();

    SessionRunner session_;
    bool subsystemAdded_ = false;
    std::unordered_map<std::string, engine::Template> templates_;
    std::unordered_map<NetObjectId, engine::Handle<engine::GameObject>> objects_;
    std::map<std::string, std::uint16_t, std::less<>> rpcNames_;
    std::map<std::pair<NetObjectId, std::uint16_t>, RpcHandler> sceneHandlers_;
};

} // namespace engine::net

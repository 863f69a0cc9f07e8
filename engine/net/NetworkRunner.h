#pragma once
// The session runner on a scene object: it polls its SessionRunner at the start of every frame,
// spawns templates as shared objects and builds the copies other peers spawn, binds the room's own
// objects placed by its scene, and hands arriving calls to the NetworkObject they address. It can
// load the room's scene itself once the session is joined (StartGameArgs::sceneBuildIndex).
// Destroying the runner's object shuts the session down.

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
#include <string_view>
#include <unordered_map>

namespace engine::net {

class NetworkObject;

// Builds a template's object in code, placed at the pose given; an empty handle when it cannot.
using TemplateFactory =
    std::function<engine::Handle<engine::GameObject>(const glm::vec3& position, const glm::quat& rotation)>;

class NetworkRunner : public engine::Component, public engine::Subsystem, private SessionListener {
public:
    using BeforeSpawn = std::function<void(engine::GameObject&, NetworkObject&)>;
    using TemplateFactory = net::TemplateFactory;

    NetworkRunner();
    ~NetworkRunner() override;

    SessionRunner& Session() { return session_; }
    const SessionRunner& Session() const { return session_; }
    // Starts the session (SessionRunner::StartGame). With args.sceneBuildIndex >= 0 the runner also
    // loads the room's scene:
    // - an index not in the engine's build list fails the start with "unknown scene" (from the next
    //   frame's poll; nothing is sent);
    // - once joined, the runner's object is kept across scene loads, the delivery of what arrives
    //   is held back (SessionRunner::HoldDelivery), the scene is loaded (single mode, asynchronously),
    //   then its objects are bound (RegisterSceneObjects), scene-load-done is reported and the held
    //   messages are handed out in their order. A scene that fails to load ends the session.
    void StartGame(const StartGameArgs& args, std::function<void(const StartGameResult&)> done);
    void Shutdown();
    bool IsRunning() const { return session_.IsRunning(); }
    PlayerId LocalPlayer() const { return session_.LocalPlayer(); }
    bool IsMasterClient() const { return session_.IsMasterClient(); }
    // Loading the room's scene after the join, delivery held back.
    bool IsLoadingScene() const { return loadingScene_; }

    // Templates are found by name: a factory first, then a registered template, then a resource
    // (Template::Load).
    void RegisterTemplate(const std::string& name, engine::Template tpl);
    void RegisterTemplateFactory(const std::string& name, TemplateFactory factory);

    // Builds the template, binds its NetworkObject (added when the template has none), runs
    // beforeSpawn (which may set the spawn payload), then announces it with that payload. An empty
    // handle when not running, the template is unknown or builds nothing, the payload is over
    // limits::kMaxSpawnPayload, or options.roomOwned is asked for by another than the master client
    // (then nothing is built). A room's object outlives this peer: when it leaves, the object is
    // handed to the master client (NetworkBehaviour::StateAuthorityChanged on every peer).
    engine::Handle<engine::GameObject> Spawn(const std::string& templateName, const glm::vec3& position,
                                             const glm::quat& rotation, PlayerId inputAuthority,
                                             const BeforeSpawn& beforeSpawn = {}, SpawnOptions options = {});
    // Despawns an object this peer has the state authority of (spawned here or handed to it) and
    // destroys it here; false otherwise (the room's scene objects are never despawned).
    bool Despawn(NetworkObject& object);
    // A spawned object or one of the room's own objects bound by this runner.
    NetworkObject* FindObject(NetObjectId id) const;

    // Binds every unbound NetworkObject with a non-zero sceneObjectId in the loaded scenes (and the
    // kept objects) under SceneObjectNetworkId(sceneObjectId), then announces Spawned() to their
    // behaviours. A serial already bound here, or out of range, is not bound (logged). Only in a
    // session. They are unbound (Despawned() announced) when the session ends, never destroyed.
    void RegisterSceneObjects();

    // Call numbers by name, one table per behaviour kind ("RoomSceneManager",
    // "PlayerCharacterEntity"): the same name may stand for different numbers in different kinds.
    // Declaring a (kind, name) again with another number, or a second name for a kind's number, is
    // refused (logged): the first stands.
    void DeclareRpc(std::string_view behaviour, std::string name, std::uint16_t rpcId);
    std::optional<std::uint16_t> RpcIdOf(std::string_view behaviour, std::string_view name) const;
    // Calls addressed to ids that are neither spawned nor bound objects.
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
    struct PendingFailure {
        std::function<void(const StartGameResult&)> done;
        std::string error;
    };

    void OnObjectSpawned(SessionRunner& runner, const protocol::SpawnRecord& record) override;
    void OnObjectDespawned(SessionRunner& runner, NetObjectId objectId) override;
    void OnObjectAuthorityChanged(SessionRunner& runner, const protocol::SpawnRecord& record) override;
    void OnShutdown(SessionRunner& runner, ShutdownReason reason) override;
    engine::Handle<engine::GameObject> Build(const std::string& name, const glm::vec3& position,
                                             const glm::quat& rotation);
    void OnRpc(const IncomingRpc& rpc);
    void BeginSceneLoad(int buildIndex);
    void FinishSceneLoad(std::uint64_t token, bool failed);
    void ReportPendingFailure();
    void DestroyAll();
    void UnbindSceneObjects();

    SessionRunner session_;
    bool subsystemAdded_ = false;
    std::unordered_map<std::string, engine::Template> templates_;
    std::unordered_map<std::string, TemplateFactory> factories_;
    std::unordered_map<NetObjectId, engine::Handle<engine::GameObject>> objects_;
    std::map<NetObjectId, engine::Handle<NetworkObject>> sceneObjects_;
    std::map<std::string, std::map<std::string, std::uint16_t, std::less<>>, std::less<>> rpcTables_;
    std::map<std::pair<NetObjectId, std::uint16_t>, RpcHandler> sceneHandlers_;
    std::optional<PendingFailure> pendingFailure_;
    bool loadingScene_ = false;
    std::uint64_t loadToken_ = 0;
};

} // namespace engine::net

/*
 * Connects a session to the scene: it builds, binds, announces and destroys objects as the session
 * reports them, and routes incoming calls to them. Once a frame the session is polled, and its
 * callbacks drive most of the work here. Spawned objects and the room's scene objects sit in two
 * tables of weak handles, since game code may destroy either at any moment. When a session starts
 * with a scene, delivery is held from the join until the scene is loaded and its objects are
 * bound, so that later messages find them. Entries leave the tables before their objects are
 * destroyed, which keeps Forget from acting on them again.
 */
#include "engine/net/NetworkRunner.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransform.h"

#include <vector>

namespace engine::net {

QUARRION_REGISTER_COMPONENT(NetworkObject)
QUARRION_REGISTER_COMPONENT(NetworkTransform)
QUARRION_REGISTER_COMPONENT(NetworkRunner)

namespace {
constexpr const char* kChannel = "net";

// The behaviours of the object and of its children, down to (not into) a child that is a shared
// object of its own.
void CollectBehaviours(GameObject& object, const NetworkObject& owner, std::vector<NetworkBehaviour*>& out) {
    // The owner itself passes this test, while a nested shared object stops the descent and gets
    // its own announcements.
    if (auto* own = object.GetComponent<NetworkObject>(); own && own != &owner)
        return;
    for (NetworkBehaviour* b : object.GetComponents<NetworkBehaviour>())
        out.push_back(b);
    Transform& t = object.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        CollectBehaviours(t.GetChild(i)->GetGameObject(), owner, out);
}

enum class Lifecycle { Spawned, Despawned, AuthorityChanged };

// Collects the behaviours first and calls them through handles, because a callback may destroy
// other behaviours or change the hierarchy being walked. Those that are gone or being destroyed by
// their turn are skipped.
void Announce(NetworkObject& object, Lifecycle event) {
    std::vector<NetworkBehaviour*> behaviours;
    CollectBehaviours(object.GetGameObject(), object, behaviours);
    std::vector<Handle<NetworkBehaviour>> handles;
    for (NetworkBehaviour* b : behaviours)
        handles.push_back(b->GetHandleAs<NetworkBehaviour>());
    for (const auto& h : handles) {
        NetworkBehaviour* b = h.Get();
        if (!b || b->IsDestroying())
            continue;
        switch (event) {
        case Lifecycle::Spawned:
            b->Spawned();
            break;
        case Lifecycle::Despawned:
            b->Despawned();
            break;
        case Lifecycle::AuthorityChanged:
            b->StateAuthorityChanged();
            break;
        }
    }
}

// A template need not carry a NetworkObject; one is added when it is missing.
NetworkObject& NetworkObjectOf(GameObject& object) {
    auto* netObject = object.GetComponent<NetworkObject>();
    return netObject ? *netObject : object.AddComponent<NetworkObject>();
}
} // namespace

NetworkRunner::NetworkRunner() {
    session_.AddListener(this);
    // Calls that the session has no handler of its own for end up in OnRpc.
    session_.SetFallbackRpcHandler([this](const IncomingRpc& rpc) { OnRpc(rpc); });
}

// Covers a runner that is destroyed without OnDestroy having removed it. The engine may already be
// gone by then, so it is checked first.
NetworkRunner::~NetworkRunner() {
    if (subsystemAdded_ && engine::Engine::HasCurrent())
        engine::Engine::Current().RemoveSubsystem(*this);
}

void NetworkRunner::Awake() {
    if (!subsystemAdded_ && engine::Engine::HasCurrent()) {
        engine::Engine::Current().AddSubsystem(*this);
        subsystemAdded_ = true;
    }
}

void NetworkRunner::OnDestroy() {
    Shutdown();
    if (subsystemAdded_ && engine::Engine::HasCurrent())
        engine::Engine::Current().RemoveSubsystem(*this);
    subsystemAdded_ = false;
}

// A stored start failure is reported before the poll, so its callback runs ahead of this frame's
// network events.
void NetworkRunner::OnFrameBegin() {
    ReportPendingFailure();
    session_.Poll();
}

void NetworkRunner::ReportPendingFailure() {
    if (!pendingFailure_)
        return;
    // The failure is moved out and cleared before the callback runs; otherwise a callback that
    // calls StartGame again would be refused as already started.
    PendingFailure failure = std::move(*pendingFailure_);
    pendingFailure_.reset();
    if (failure.done)
        failure.done({false, failure.error});
}

// A failure still waiting is reported first, so its callback is not lost when no further frame
// comes.
void NetworkRunner::Shutdown() {
    ReportPendingFailure();
    session_.Shutdown();
}

// Starts a session in one of two ways. With a negative scene index the session does everything;
// otherwise the index is checked first and the scene load begins once the join has succeeded. A
// failed index check is reported at the next frame or on Shutdown, not from inside this call.
void NetworkRunner::StartGame(const StartGameArgs& args, std::function<void(const StartGameResult&)> done) {
    // While a scene loads or a failure waits to be reported, the runner counts as started even if
    // the session does not.
    if (pendingFailure_ || loadingScene_) {
        if (done)
            done({false, "runner already started"});
        return;
    }
    if (args.sceneBuildIndex < 0) {
        session_.StartGame(args, std::move(done));
        return;
    }
    if (session_.IsStarting() || session_.IsRunning()) {
        session_.StartGame(args, std::move(done)); // refuses: already started
        return;
    }
    const int index = args.sceneBuildIndex;
    if (!engine::Engine::HasCurrent() || !engine::Engine::Current().Scenes().SceneNameAt(index)) {
        log::Warning(kChannel, "session start failed: no scene with build index {}", index);
        pendingFailure_ = PendingFailure{std::move(done), "unknown scene"};
        return;
    }
    StartGameArgs session = args;
    // The session must not count the scene as loaded at the join; FinishSceneLoad tells it later
    // through SceneLoaded.
    session.sceneLoadedOnJoin = false;
    // The callback may outlive the runner, so it holds a handle and not a plain pointer.
    auto self = GetHandleAs<NetworkRunner>();
    session_.StartGame(session, [self, index, done = std::move(done)](const StartGameResult& result) {
        // Runs inside the poll that handles the join: the hold begins before anything after it.
        if (NetworkRunner* runner = self.Get(); runner && result.ok)
            runner->BeginSceneLoad(index);
        if (done)
            done(result);
    });
}

// Holds delivery, then starts the load. A load that cannot start ends the session, since the
// player would otherwise be in a room without its scene.
void NetworkRunner::BeginSceneLoad(int buildIndex) {
    if (!engine::Engine::HasCurrent()) {
        log::Error(kChannel, "no engine to load the room's scene; leaving the session");
        session_.Shutdown();
        return;
    }
    session_.HoldDelivery(true);
    // Loading in Single mode replaces the current scenes, and this object has to survive that.
    engine::DontDestroyOnLoad(GetGameObject());
    auto op = engine::Engine::Current().Scenes().LoadSceneAsync(buildIndex, engine::LoadSceneMode::Single);
    if (!op) {
        log::Error(kChannel, "the room's scene {} cannot be loaded; leaving the session", buildIndex);
        session_.Shutdown();
        return;
    }
    loadingScene_ = true;
    // Each load gets its own token, and OnShutdown raises the counter too. For example a load
    // started with token 1 is overtaken by a shutdown (2) and a new load (3); when the first
    // completes, 1 no longer matches and it is ignored.
    const std::uint64_t token = ++loadToken_;
    auto self = GetHandleAs<NetworkRunner>();
    op->OnCompleted([self, token](engine::AsyncOperation& completed) {
        if (NetworkRunner* runner = self.Get())
            runner->FinishSceneLoad(token, completed.Failed());
    });
}

void NetworkRunner::FinishSceneLoad(std::uint64_t token, bool failed) {
    if (token != loadToken_ || !loadingScene_)
        return; // the session it was loaded for has ended
    // Cleared ahead of the early returns below, so that StartGame is not refused afterwards.
    loadingScene_ = false;
    if (!IsRunning())
        return;
    if (failed) {
        log::Error(kChannel, "the room's scene could not be loaded; leaving the session");
        session_.Shutdown();
        return;
    }
    // The order matters: bind the room's objects, tell the session that the scene is loaded, then
    // release the held messages, which may address those objects. Spawned() hooks can end the
    // session, so it is tested again after the steps.
    RegisterSceneObjects();
    if (!IsRunning())
        return;
    session_.SceneLoaded();
    if (IsRunning())
        session_.HoldDelivery(false);
}

void NetworkRunner::RegisterTemplate(const std::string& name, engine::Template tpl) {
    templates_[name] = std::move(tpl);
}

void NetworkRunner::RegisterTemplateFactory(const std::string& name, TemplateFactory factory) {
    if (factory)
        factories_[name] = std::move(factory);
    else
        factories_.erase(name);
}

// A factory takes precedence over a template of the same name. Without either, the name is tried
// as a template to load. An empty handle means that nothing was built.
engine::Handle<engine::GameObject> NetworkRunner::Build(const std::string& name, const glm::vec3& position,
                                                        const glm::quat& rotation) {
    if (auto it = factories_.find(name); it != factories_.end()) {
        TemplateFactory factory = it->second; // it may register another one meanwhile
        auto handle = factory(position, rotation);
        if (!handle)
            log::Warning(kChannel, "template factory '{}' built nothing", name);
        return handle;
    }
    // The registered template is copied, so registering another under this name during Instantiate
    // leaves this one intact.
    std::optional<engine::Template> tpl;
    if (auto it = templates_.find(name); it != templates_.end())
        tpl = it->second;
    else
        tpl = engine::Template::Load(name);
    if (!tpl || !tpl->IsValid()) {
        log::Warning(kChannel, "unknown template '{}'", name);
        return {};
    }
    return engine::Instantiate(*tpl, position, rotation);
}

// Builds the object locally, lets the hook prepare it, and then sends the spawn record. Up to a
// successful SpawnAs other peers know nothing of it, so each failure before that can be undone by
// destroying the local object.
engine::Handle<engine::GameObject>
NetworkRunner::Spawn(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                     PlayerId inputAuthority, const BeforeSpawn& beforeSpawn, SpawnOptions options) {
    if (!IsRunning()) {
        log::Warning(kChannel, "spawn of '{}' while not in a session", templateName);
        return {};
    }
    if (options.roomOwned && !IsMasterClient()) {
        log::Error(kChannel, "spawn of '{}' refused: only the master client spawns the room's objects",
                   templateName);
        return {};
    }
    NetObjectId id = session_.AllocateObjectId();
    if (id == kNoObject)
        return {};
    auto handle = Build(templateName, position, rotation);
    if (!handle) {
        log::Warning(kChannel, "spawn of '{}' failed", templateName);
        return {};
    }
    NetworkObject& netObject = NetworkObjectOf(*handle);
    netObject.Bind(GetHandleAs<NetworkRunner>(), id, inputAuthority, templateName);
    // Listed before the hook runs, so FindObject already finds the object by its id.
    objects_[id] = handle;
    auto netHandle = netObject.GetHandleAs<NetworkObject>();
    if (beforeSpawn) {
        netObject.HoldCalls(true);
        beforeSpawn(*handle, netObject);
        if (netHandle)
            netHandle->HoldCalls(false);
    }
    // The hook may have destroyed the object, removed its NetworkObject or ended the session.
    auto refuse = [&] {
        objects_.erase(id);
        if (handle)
            engine::Destroy(*handle);
        return engine::Handle<engine::GameObject>{};
    };
    // Everything the hook could have changed is tested again before the object is used.
    if (!handle || !netHandle || netHandle->IsDestroying() || !IsRunning())
        return refuse();
    // Read after the hook, because that is where the payload is set.
    auto payload = netHandle->SpawnPayload();
    if (payload.size() > limits::kMaxSpawnPayload) {
        log::Error(kChannel, "spawn of '{}' refused: a payload of {} bytes is over the limit of {}",
                   templateName, payload.size(), limits::kMaxSpawnPayload);
        return refuse();
    }
    // The pose is also read after the hook, so a hook that moves the object decides where other
    // peers see it.
    Transform& t = handle->GetTransform();
    if (!session_.SpawnAs(id, templateName, Pose{t.Position(), t.Rotation()}, inputAuthority, payload,
                          options))
        return refuse();
    // Held calls go out after the spawn record, and before Spawned() hooks can send more, which
    // keeps them in the order they were made.
    netHandle->ReleaseHeldCalls();
    Announce(*netHandle, Lifecycle::Spawned);
    return handle;
}

// Refuses objects of another runner, the room's scene objects and objects that this peer does not
// simulate. The session has to accept the despawn before anything local changes.
bool NetworkRunner::Despawn(NetworkObject& object) {
    if (object.Runner() != this || object.IsSceneObject() || !object.HasStateAuthority())
        return false;
    NetObjectId id = object.NetworkId();
    if (!session_.Despawn(id))
        return false;
    // Erased before Destroy, so that the object's OnDestroy does not lead to a second despawn
    // through Forget.
    objects_.erase(id);
    Announce(object, Lifecycle::Despawned);
    engine::Destroy(object.GetGameObject());
    return true;
}

// The two tables cannot share an id: scene objects have owner 0 in the top 8 bits. A destroyed
// object that is still listed gives null.
NetworkObject* NetworkRunner::FindObject(NetObjectId id) const {
    if (auto it = objects_.find(id); it != objects_.end())
        return it->second ? it->second->GetComponent<NetworkObject>() : nullptr;
    if (auto it = sceneObjects_.find(id); it != sceneObjects_.end())
        return it->second.Get();
    return nullptr;
}

// Binds in a first pass and announces in a second, so that a Spawned() hook can already find the
// room's other objects. Calling it again is harmless to bound objects, which are skipped.
void NetworkRunner::RegisterSceneObjects() {
    if (!IsRunning() || !engine::Engine::HasCurrent()) {
        log::Warning(kChannel, "the room's objects are bound only in a session");
        return;
    }
    std::vector<engine::Handle<NetworkObject>> bound;
    for (NetworkObject* object : engine::FindObjectsOfType<NetworkObject>(true)) {
        const std::uint32_t serial = object->sceneObjectId;
        if (serial == 0 || object->IsSpawned())
            continue;
        const std::string& name = object->GetGameObject().GetName();
        // An id has 24 bits for the serial. Serial 0x01000001 would be cut to 1 and clash with the
        // object that really has serial 1.
        if (serial > kMaxObjectSerial) {
            log::Error(kChannel, "'{}': scene object id {} is out of range (1 to {})", name, serial,
                       kMaxObjectSerial);
            continue;
        }
        const NetObjectId id = SceneObjectNetworkId(serial);
        // An entry whose object has been destroyed does not block the id; a live one keeps it.
        if (auto it = sceneObjects_.find(id); it != sceneObjects_.end() && it->second) {
            log::Error(kChannel, "'{}': scene object id {} is taken by '{}'; not bound", name, serial,
                       it->second->GetGameObject().GetName());
            continue;
        }
        object->Bind(GetHandleAs<NetworkRunner>(), id, kNoPlayer, {});
        sceneObjects_[id] = object->GetHandleAs<NetworkObject>();
        bound.push_back(sceneObjects_[id]);
    }
    // An earlier hook may have destroyed or unbound an object later in the list.
    for (const auto& h : bound)
        if (NetworkObject* object = h.Get(); object && object->IsSpawned())
            Announce(*object, Lifecycle::Spawned);
}

// The table is moved out first, so hooks that destroy objects or change the table do not disturb
// this loop. Objects are unbound after their Despawned() call, which can still read the id.
void NetworkRunner::UnbindSceneObjects() {
    auto objects = std::move(sceneObjects_);
    sceneObjects_.clear();
    for (auto& [id, handle] : objects) {
        NetworkObject* object = handle.Get();
        if (!object || object->Runner() != this)
            continue;
        Announce(*object, Lifecycle::Despawned);
        if (handle) // Despawned() may have destroyed it; it is still there until the frame ends
            handle->Unbind();
    }
}

// Within one kind a name has one number and a number one name, and the first declaration wins.
// After A is declared as 1, declaring A as 2 or B as 1 is logged and ignored; repeating A as 1
// does nothing.
void NetworkRunner::DeclareRpc(std::string_view behaviour, std::string name, std::uint16_t rpcId) {
    auto table = rpcTables_.find(behaviour);
    if (table == rpcTables_.end())
        table =
            rpcTables_.emplace(std::string(behaviour), std::map<std::string, std::uint16_t, std::less<>>{})
                .first;
    auto& calls = table->second;
    if (auto it = calls.find(name); it != calls.end()) {
        if (it->second != rpcId)
            log::Error(kChannel, "'{}' declares call '{}' as {} and again as {}; {} stands", behaviour, name,
                       it->second, rpcId, it->second);
        return;
    }
    for (const auto& [other, id] : calls) {
        if (id == rpcId) {
            log::Error(kChannel, "'{}' declares call {} as '{}' and again as '{}'; '{}' stands", behaviour,
                       rpcId, other, name, other);
            return;
        }
    }
    calls.emplace(std::move(name), rpcId);
}

std::optional<std::uint16_t> NetworkRunner::RpcIdOf(std::string_view behaviour, std::string_view name) const {
    auto table = rpcTables_.find(behaviour);
    if (table == rpcTables_.end())
        return std::nullopt;
    auto it = table->second.find(name);
    if (it == table->second.end())
        return std::nullopt;
    return it->second;
}

// For calls to ids that have no NetworkObject here. An empty handler removes the entry.
void NetworkRunner::SetRpcHandler(NetObjectId objectId, std::uint16_t rpcId, RpcHandler handler) {
    if (handler)
        sceneHandlers_[{objectId, rpcId}] = std::move(handler);
    else
        sceneHandlers_.erase({objectId, rpcId});
}

// Called when a bound object is destroyed. Ids already taken out of the tables end here without
// effect, which is how the runner's own destruction avoids extra despawns.
void NetworkRunner::Forget(NetObjectId id) {
    if (sceneObjects_.erase(id) > 0)
        return; // the room's objects are never despawned
    if (objects_.erase(id) == 0)
        return;
    // A shared object of ours that the scene destroyed goes for everyone.
    if (session_.HasStateAuthority(id))
        session_.Despawn(id);
}

// A NetworkObject takes its calls even when it has no handler for the number; the table by id is
// used just for ids without one.
void NetworkRunner::OnRpc(const IncomingRpc& rpc) {
    if (NetworkObject* object = FindObject(rpc.objectId)) {
        object->Dispatch(rpc);
        return;
    }
    auto it = sceneHandlers_.find({rpc.objectId, rpc.rpcId});
    if (it == sceneHandlers_.end()) {
        log::Debug(kChannel, "call {} for unknown object {:#x} dropped", rpc.rpcId, rpc.objectId);
        return;
    }
    // Copied so that the handler can replace or remove its own entry while it runs.
    RpcHandler handler = it->second;
    handler(rpc);
}

// Builds the local copy of an object that the session reports as spawned. If the build fails no
// entry is made, and later despawns and hand-overs for that id are ignored.
void NetworkRunner::OnObjectSpawned(SessionRunner&, const protocol::SpawnRecord& record) {
    auto handle = Build(record.templateName, record.pose.position, record.pose.rotation);
    if (!handle) {
        log::Warning(kChannel, "object {:#x} ('{}') could not be built", record.objectId,
                     record.templateName);
        return;
    }
    NetworkObject& netObject = NetworkObjectOf(*handle);
    // The payload is there before any behaviour hears Spawned().
    netObject.SetSpawnPayload(record.payload);
    netObject.Bind(GetHandleAs<NetworkRunner>(), record.objectId, record.inputAuthority, record.templateName);
    // Listed before the announcement, so Spawned() hooks can look the object up by id.
    objects_[record.objectId] = handle;
    Announce(netObject, Lifecycle::Spawned);
}

void NetworkRunner::OnObjectDespawned(SessionRunner&, NetObjectId objectId) {
    auto it = objects_.find(objectId);
    if (it == objects_.end())
        return;
    auto handle = it->second;
    // Erased ahead of the hooks, so a hook that destroys the object finds no entry left to forget.
    objects_.erase(it);
    if (!handle)
        return;
    if (auto* netObject = handle->GetComponent<NetworkObject>())
        Announce(*netObject, Lifecycle::Despawned);
    // A Despawned() hook may have destroyed the object already, so the handle is tested again.
    if (handle)
        engine::Destroy(*handle);
}

void NetworkRunner::OnObjectAuthorityChanged(SessionRunner&, const protocol::SpawnRecord& record) {
    auto it = objects_.find(record.objectId);
    if (it == objects_.end() || !it->second)
        return; // never built here (a factory that built nothing)
    auto* netObject = it->second->GetComponent<NetworkObject>();
    // The component may have been replaced or bound to another id since the spawn; it must not
    // take this object's authority.
    if (!netObject || netObject->NetworkId() != record.objectId)
        return;
    netObject->SetInputAuthority(record.inputAuthority);
    Announce(*netObject, Lifecycle::AuthorityChanged);
}

// Clears the loading state and raises the token, so that a scene load still under way has no
// effect when it completes. Spawned objects are then destroyed, while the room's own are just
// unbound and stay in their scene.
void NetworkRunner::OnShutdown(SessionRunner&, ShutdownReason) {
    loadingScene_ = false;
    ++loadToken_;
    DestroyAll();
    UnbindSceneObjects();
}

// Moving the table out empties it before any hook runs. Destroyed objects that call Forget then
// find no entry, and no despawn is sent for them.
void NetworkRunner::DestroyAll() {
    auto objects = std::move(objects_);
    objects_.clear();
    for (auto& [id, handle] : objects) {
        if (!handle)
            continue;
        if (auto* netObject = handle->GetComponent<NetworkObject>())
            Announce(*netObject, Lifecycle::Despawned);
        if (handle)
            engine::Destroy(*handle);
    }
}

} // namespace engine::net

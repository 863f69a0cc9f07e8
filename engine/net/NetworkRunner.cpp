#include "engine/net/NetworkRunner.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransform.h"

namespace engine::net {

QUARRION_REGISTER_COMPONENT(NetworkObject)
QUARRION_REGISTER_COMPONENT(NetworkTransform)
QUARRION_REGISTER_COMPONENT(NetworkRunner)

namespace {
constexpr const char* kChannel = "net";

void Announce(GameObject& object, bool spawned) {
    for (NetworkBehaviour* b : object.GetComponentsInChildren<NetworkBehaviour>(true)) {
        if (spawned)
            b->Spawned();
        else
            b->Despawned();
    }
}
} // namespace

NetworkRunner::NetworkRunner() {
    session_.AddListener(this);
    session_.SetFallbackRpcHandler([this](const IncomingRpc& rpc) { OnRpc(rpc); });
}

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
    session_.Shutdown();
    if (subsystemAdded_ && engine::Engine::HasCurrent())
        engine::Engine::Current().RemoveSubsystem(*this);
    subsystemAdded_ = false;
}

void NetworkRunner::OnFrameBegin() {
    session_.Poll();
}

void NetworkRunner::StartGame(const StartGameArgs& args, std::function<void(const StartGameResult&)> done) {
    session_.StartGame(args, std::move(done));
}

void NetworkRunner::RegisterTemplate(const std::string& name, engine::Template tpl) {
    templates_[name] = std::move(tpl);
}

std::optional<engine::Template> NetworkRunner::FindTemplate(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end())
        return it->second;
    return engine::Template::Load(name);
}

engine::Handle<engine::GameObject> NetworkRunner::Spawn(const std::string& templateName,
                                                        const glm::vec3& position, const glm::quat& rotation,
                                                        PlayerId inputAuthority,
                                                        const BeforeSpawn& beforeSpawn) {
    if (!IsRunning()) {
        log::Warning(kChannel, "spawn of '{}' while not in a session", templateName);
        return {};
    }
    auto tpl = FindTemplate(templateName);
    if (!tpl || !tpl->IsValid()) {
        log::Warning(kChannel, "spawn of unknown template '{}'", templateName);
        return {};
    }
    NetObjectId id = session_.AllocateObjectId();
    if (id == kNoObject)
        return {};
    auto handle = engine::Instantiate(*tpl, position, rotation);
    if (!handle)
        return {};
    GameObject& object = *handle;
    auto* netObject = object.GetComponent<NetworkObject>();
    if (!netObject)
        netObject = &object.AddComponent<NetworkObject>();
    netObject->Bind(GetHandleAs<NetworkRunner>(), id, inputAuthority, templateName);
    objects_[id] = handle;
    if (beforeSpawn)
        beforeSpawn(object, *netObject);
    if (!handle || !IsRunning()) // the hook destroyed it or ended the session
        return {};
    Transform& t = object.GetTransform();
    if (!session_.SpawnAs(id, templateName, Pose{t.Position(), t.Rotation()}, inputAuthority)) {
        objects_.erase(id);
        engine::Destroy(object);
        return {};
    }
    Announce(object, true);
    return handle;
}

bool NetworkRunner::Despawn(NetworkObject& object) {
    if (!object.HasStateAuthority() || object.Runner() != this)
        return false;
    NetObjectId id = object.NetworkId();
    session_.Despawn(id);
    objects_.erase(id);
    Announce(object.GetGameObject(), false);
    engine::Destroy(object.GetGameObject());
    return true;
}

NetworkObject* NetworkRunner::FindObject(NetObjectId id) const {
    auto it = objects_.find(id);
    if (it == objects_.end() || !it->second)
        return nullptr;
    return it->second->GetComponent<NetworkObject>();
}

void NetworkRunner::DeclareRpc(const std::string& name, std::uint16_t rpcId) {
    rpcNames_[name] = rpcId;
}

std::optional<std::uint16_t> NetworkRunner::RpcIdOf(std::string_view name) const {
    auto it = rpcNames_.find(name);
    if (it == rpcNames_.end())
        return std::nullopt;
    return it->second;
}

void NetworkRunner::SetRpcHandler(NetObjectId objectId, std::uint16_t rpcId, RpcHandler handler) {
    if (handler)
        sceneHandlers_[{objectId, rpcId}] = std::move(handler);
    else
        sceneHandlers_.erase({objectId, rpcId});
}

void NetworkRunner::Forget(NetObjectId id) {
    if (objects_.erase(id) == 0)
        return;
    // A shared object of ours that the scene destroyed goes for everyone.
    if (session_.HasStateAuthority(id))
        session_.Despawn(id);
}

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
    RpcHandler handler = it->second;
    handler(rpc);
}

void NetworkRunner::OnObjectSpawned(SessionRunner&, const protocol::SpawnRecord& record) {
    auto tpl = FindTemplate(record.templateName);
    if (!tpl || !tpl->IsValid()) {
        log::Warning(kChannel, "object {:#x} uses unknown template '{}'", record.objectId,
                     record.templateName);
        return;
    }
    auto handle = engine::Instantiate(*tpl, record.pose.position, record.pose.rotation);
    if (!handle)
        return;
    GameObject& object = *handle;
    auto* netObject = object.GetComponent<NetworkObject>();
    if (!netObject)
        netObject = &object.AddComponent<NetworkObject>();
    netObject->Bind(GetHandleAs<NetworkRunner>(), record.objectId, record.inputAuthority,
                    record.templateName);
    objects_[record.objectId] = handle;
    Announce(object, true);
}

void NetworkRunner::OnObjectDespawned(SessionRunner&, NetObjectId objectId) {
    auto it = objects_.find(objectId);
    if (it == objects_.end())
        return;
    auto handle = it->second;
    objects_.erase(it);
    if (handle) {
        Announce(*handle, false);
        engine::Destroy(*handle);
    }
}

void NetworkRunner::OnShutdown(SessionRunner&, ShutdownReason) {
    DestroyAll();
}

void NetworkRunner::DestroyAll() {
    auto objects = std::move(objects_);
    objects_.clear();
    for (auto& [id, handle] : objects) {
        if (!handle)
            continue;
        Announce(*handle, false);
        engine::Destroy(*handle);
    }
}

} // namespace engine::net

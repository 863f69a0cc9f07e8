#pragma once
// Marks a scene object as shared: it has a network id, an input authority (the player whose input
// drives it, or nobody) and a state authority (the peer that spawned it and simulates it). Remote
// calls addressed to the object arrive at the handlers registered here.
//
// An object's calls are numbered within the one behaviour kind that declares them
// (NetworkRunner::DeclareRpc): on the wire a call is (object id, call number), so two kinds whose
// handlers sit on the same object must not use the same numbers.
//
// A NetworkObject placed by a scene with a non-zero `sceneObjectId` belongs to the room: the runner
// binds it when its scene is loaded (NetworkRunner::RegisterSceneObjects) under the id
// SceneObjectNetworkId(sceneObjectId); nobody has its input authority and the master client has its
// state authority.
//
// A spawned object may belong to the room too (SpawnOptions::roomOwned, spawned by the master
// client): when its owner leaves it stays and the server hands it to the master client; every peer
// then updates its authorities and its behaviours hear StateAuthorityChanged().

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/net/NetTypes.h"
#include "engine/net/SessionRunner.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

class NetworkRunner;

class NetworkObject : public engine::Component {
public:
    // Serialized: the object's serial among the room's own objects (1 .. kMaxObjectSerial), or 0 for
    // an object that is spawned.
    std::uint32_t sceneObjectId = 0;

    NetObjectId NetworkId() const { return id_; }
    PlayerId InputAuthority() const { return inputAuthority_; }
    // The player that simulates it (SessionRunner::StateAuthority): its spawner until a room's
    // object is handed on; for the room's scene objects the master client. kNoPlayer when not bound.
    PlayerId StateAuthority() const;
    // Spawned as one of the room's objects (SpawnOptions::roomOwned): it outlives its owner.
    bool IsRoomOwned() const;
    // An arriving call was sent by the object's current state authority (or ran locally here).
    // Handlers of calls that only the owner may send check this: calls and hand-overs reach every
    // peer in the server's order, so this is the owner the server knew when it relayed the call.
    bool FromStateAuthority(const IncomingRpc& rpc) const;
    const std::string& TemplateName() const { return templateName_; }
    // The local player is its input authority.
    bool HasInputAuthority() const;
    // This peer spawned it and simulates it; for the room's own objects, this peer is the master.
    bool HasStateAuthority() const;
    bool IsSpawned() const { return id_ != kNoObject; }
    // Bound as one of the room's own objects.
    bool IsSceneObject() const { return IsSceneObjectId(id_); }
    NetworkRunner* Runner() const;

    // The bytes announced with the spawn (at most limits::kMaxSpawnPayload): set by the owner's
    // before-spawn hook, and held by every other peer's copy before its behaviours hear Spawned().
    std::span<const std::uint8_t> SpawnPayload() const { return spawnPayload_; }
    void SetSpawnPayload(std::vector<std::uint8_t> bytes) { spawnPayload_ = std::move(bytes); }

    // Handlers may be set at any time, before the object is spawned too (in Awake).
    void SetRpcHandler(std::uint16_t rpcId, RpcHandler handler);
    // By the call's name in the behaviour kind's table (NetworkRunner::DeclareRpc). On a bound object
    // the name is looked up at once: false (logged) when undeclared, or when the number already
    // answers another kind's call on this object. Before binding the handler is kept and looked up
    // when the object is bound. An empty handler removes it.
    bool SetRpcHandler(std::string_view behaviour, std::string_view rpcName, RpcHandler handler);
    // A call on this object, under the delivery rules of SessionRunner::SendRpc.
    RpcResult SendRpc(std::uint16_t rpcId, std::span<const std::uint8_t> payload,
                      RpcTarget target = RpcTarget::All(), bool local = false, bool reliable = true);
    // By name; NotSent (logged) when the kind has no such call. An object that is not bound runs
    // only `local` calls, here.
    RpcResult SendRpc(std::string_view behaviour, std::string_view rpcName,
                      std::span<const std::uint8_t> payload, RpcTarget target = RpcTarget::All(),
                      bool local = false, bool reliable = true);

    void DeclareFields(engine::FieldVisitor& v) override;

    // Called by NetworkRunner. While the owner's before-spawn hook runs, the calls the object
    // sends are held (their local part runs at once) and go out right after the spawn record, so
    // every peer applies them to its new copy in the order sent.
    void HoldCalls(bool hold) { holdCalls_ = hold; }
    void ReleaseHeldCalls();
    void Bind(const Handle<NetworkRunner>& runner, NetObjectId id, PlayerId inputAuthority,
              std::string templateName);
    void Unbind();
    // A hand-over changed who drives it.
    void SetInputAuthority(PlayerId player) { inputAuthority_ = player; }
    void Dispatch(const IncomingRpc& rpc);

protected:
    void OnDestroy() override;

private:
    struct NamedHandler {
        std::string behaviour;
        std::string name;
        RpcHandler handler;
    };
    bool Resolve(const NamedHandler& named);
    const NamedHandler* FindNamed(std::string_view behaviour, std::string_view rpcName) const;

    Handle<NetworkRunner> runner_;
    NetObjectId id_ = kNoObject;
    PlayerId inputAuthority_ = kNoPlayer;
    std::string templateName_;
    std::vector<std::uint8_t> spawnPayload_;
    std::map<std::uint16_t, RpcHandler> handlers_;
    // The behaviour kind whose call a handler set by name answers, by call number.
    std::map<std::uint16_t, std::string> handlerKinds_;
    std::vector<NamedHandler> named_;
    struct HeldCall {
        std::uint16_t rpcId = 0;
        std::vector<std::uint8_t> payload;
        RpcTarget target;
        bool reliable = true;
    };
    bool holdCalls_ = false;
    std::vector<HeldCall> heldCalls_;
};

} // namespace engine::net

#pragma once
// Marks a scene object as shared: it has a network id, an input authority (the player whose input
// drives it, or nobody) and a state authority (the peer that spawned it and simulates it). Remote
// calls addressed to the object arrive at the handlers registered here.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/net/NetTypes.h"
#include "engine/net/SessionRunner.h"

#include <functional>
#include <map>
#include <string>

namespace engine::net {

class NetworkRunner;

class NetworkObject : public engine::Component {
public:
    NetObjectId NetworkId() const { return id_; }
    PlayerId InputAuthority() const { return inputAuthority_; }
    const std::string& TemplateName() const { return templateName_; }
    // The local player is its input authority.
    bool HasInputAuthority() const;
    // This peer spawned it and simulates it.
    bool HasStateAuthority() const;
    bool IsSpawned() const { return id_ != kNoObject; }
    NetworkRunner* Runner() const;

    // Handlers may be set at any time, before the object is spawned too (in Awake).
    void SetRpcHandler(std::uint16_t rpcId, RpcHandler handler);
    // By the name the runner declared for an id (NetworkRunner::DeclareRpc); false when undeclared.
    bool SetRpcHandler(std::string_view rpcName, RpcHandler handler);
    // A call on this object, under the delivery rules of SessionRunner::SendRpc.
    RpcResult SendRpc(std::uint16_t rpcId, std::span<const std::uint8_t> payload,
                      RpcTarget target = RpcTarget::All(), bool local = false, bool reliable = true);
    RpcResult SendRpc(std::string_view rpcName, std::span<const std::uint8_t> payload,
                      RpcTarget target = RpcTarget::All(), bool local = false, bool reliable = true);

    // Called by NetworkRunner.
    void Bind(const Handle<NetworkRunner>& runner, NetObjectId id, PlayerId inputAuthority,
              std::string templateName);
    void Dispatch(const IncomingRpc& rpc);

protected:
    void OnDestroy() override;

private:
    Handle<NetworkRunner> runner_;
    NetObjectId id_ = kNoObject;
    PlayerId inputAuthority_ = kNoPlayer;
    std::string templateName_;
    std::map<std::uint16_t, RpcHandler> handlers_;
};

} // namespace engine::net

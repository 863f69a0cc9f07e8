#include "engine/net/NetworkObject.h"

#include "engine/core/Log.h"
#include "engine/net/NetworkRunner.h"

namespace engine::net {

NetworkRunner* NetworkObject::Runner() const {
    return runner_.Get();
}

bool NetworkObject::HasInputAuthority() const {
    NetworkRunner* r = Runner();
    return r && IsSpawned() && r->IsRunning() && inputAuthority_ != kNoPlayer &&
           inputAuthority_ == r->LocalPlayer();
}

bool NetworkObject::HasStateAuthority() const {
    NetworkRunner* r = Runner();
    return r && IsSpawned() && r->Session().HasStateAuthority(id_);
}

void NetworkObject::Bind(const Handle<NetworkRunner>& runner, NetObjectId id, PlayerId inputAuthority,
                         std::string templateName) {
    runner_ = runner;
    id_ = id;
    inputAuthority_ = inputAuthority;
    templateName_ = std::move(templateName);
}

void NetworkObject::SetRpcHandler(std::uint16_t rpcId, RpcHandler handler) {
    if (handler)
        handlers_[rpcId] = std::move(handler);
    else
        handlers_.erase(rpcId);
}

bool NetworkObject::SetRpcHandler(std::string_view rpcName, RpcHandler handler) {
    NetworkRunner* r = Runner();
    auto id = r ? r->RpcIdOf(rpcName) : std::nullopt;
    if (!id) {
        log::Warning("net", "call '{}' is not declared", rpcName);
        return false;
    }
    SetRpcHandler(*id, std::move(handler));
    return true;
}

RpcResult NetworkObject::SendRpc(std::uint16_t rpcId, std::span<const std::uint8_t> payload, RpcTarget target,
                                 bool local, bool reliable) {
    NetworkRunner* r = Runner();
    if (!r || !IsSpawned()) {
        // Not shared (yet): only a local call can run, here.
        if (local)
            Dispatch(IncomingRpc{kNoPlayer, id_, rpcId, payload, true});
        return local ? RpcResult::RanLocallyOnly : RpcResult::NotSent;
    }
    return r->Session().SendRpc(RpcCall{id_, rpcId, payload, target, local, reliable});
}

RpcResult NetworkObject::SendRpc(std::string_view rpcName, std::span<const std::uint8_t> payload,
                                 RpcTarget target, bool local, bool reliable) {
    NetworkRunner* r = Runner();
    auto id = r ? r->RpcIdOf(rpcName) : std::nullopt;
    if (!id) {
        log::Warning("net", "call '{}' is not declared", rpcName);
        return RpcResult::NotSent;
    }
    return SendRpc(*id, payload, target, local, reliable);
}

void NetworkObject::Dispatch(const IncomingRpc& rpc) {
    auto it = handlers_.find(rpc.rpcId);
    if (it == handlers_.end()) {
        log::Debug("net", "object {:#x} has no handler for call {}", id_, rpc.rpcId);
        return;
    }
    RpcHandler handler = it->second; // it may replace itself
    handler(rpc);
}

void NetworkObject::OnDestroy() {
    if (NetworkRunner* r = Runner(); r && IsSpawned())
        r->Forget(id_);
}

} // namespace engine::net

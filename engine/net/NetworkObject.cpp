/*
 * Binds a scene object to a runner and a network id, and routes remote calls to and from it.
 * Handlers set by name wait in a list and are turned into call numbers when the object is bound,
 * so dispatch needs just the number. Authority questions are answered from the runner's session,
 * and an unbound object has no authority. Outgoing calls go to the session, wait in the held list
 * during the before-spawn hook, or run locally when the object is not shared.
 */
#include "engine/net/NetworkObject.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkRunner.h"

namespace engine::net {
namespace {
constexpr const char* kChannel = "net";
}

NetworkRunner* NetworkObject::Runner() const {
    return runner_.Get();
}

// The check against kNoPlayer keeps an object that nobody drives from matching a local player
// number of 0.
bool NetworkObject::HasInputAuthority() const {
    NetworkRunner* r = Runner();
    return r && IsSpawned() && r->IsRunning() && inputAuthority_ != kNoPlayer &&
           inputAuthority_ == r->LocalPlayer();
}

bool NetworkObject::HasStateAuthority() const {
    NetworkRunner* r = Runner();
    return r && IsSpawned() && r->Session().HasStateAuthority(id_);
}

PlayerId NetworkObject::StateAuthority() const {
    NetworkRunner* r = Runner();
    return r && IsSpawned() ? r->Session().StateAuthority(id_) : kNoPlayer;
}

bool NetworkObject::IsRoomOwned() const {
    NetworkRunner* r = Runner();
    if (!r || !IsSpawned())
        return false;
    const auto& objects = r->Session().Objects();
    auto it = objects.find(id_);
    return it != objects.end() && it->second.roomOwned;
}

// A sender of 0 must not match an object without an owner, hence the test for kNoPlayer before the
// comparison.
bool NetworkObject::FromStateAuthority(const IncomingRpc& rpc) const {
    if (rpc.local)
        return true;
    const PlayerId owner = StateAuthority();
    return owner != kNoPlayer && rpc.sender == owner;
}

void NetworkObject::DeclareFields(engine::FieldVisitor& v) {
    v.Field("sceneObjectId", sceneObjectId);
}

// The runner and id are stored before the names are resolved, because Resolve asks the runner for
// the number and logs the id. A name that fails here is logged and stays in the list, so a later
// Bind tries it again.
void NetworkObject::Bind(const Handle<NetworkRunner>& runner, NetObjectId id, PlayerId inputAuthority,
                         std::string templateName) {
    runner_ = runner;
    id_ = id;
    inputAuthority_ = inputAuthority;
    templateName_ = std::move(templateName);
    for (const NamedHandler& named : named_)
        Resolve(named);
}

// Registered handlers and the spawn payload are kept; what goes is the link to the session.
void NetworkObject::Unbind() {
    runner_.Reset();
    id_ = kNoObject;
    inputAuthority_ = kNoPlayer;
    templateName_.clear();
}

// A handler set by plain number belongs to no behaviour kind, so the recorded kind is dropped and
// a later named handler may take over the number.
void NetworkObject::SetRpcHandler(std::uint16_t rpcId, RpcHandler handler) {
    handlerKinds_.erase(rpcId);
    if (handler)
        handlers_[rpcId] = std::move(handler);
    else
        handlers_.erase(rpcId);
}

const NetworkObject::NamedHandler* NetworkObject::FindNamed(std::string_view behaviour,
                                                            std::string_view rpcName) const {
    for (const NamedHandler& named : named_)
        if (named.behaviour == behaviour && named.name == rpcName)
            return &named;
    return nullptr;
}

// Turns a named handler into an entry of the number table that Dispatch reads. Fails without
// changing the table if the name is undeclared or the number is in use by another kind.
bool NetworkObject::Resolve(const NamedHandler& named) {
    NetworkRunner* r = Runner();
    auto rpcId = r ? r->RpcIdOf(named.behaviour, named.name) : std::nullopt;
    if (!rpcId) {
        log::Warning(kChannel, "object {:#x}: call '{}' of '{}' is not declared", id_, named.name,
                     named.behaviour);
        return false;
    }
    // Numbers are unique within one kind only. If kinds A and B both declare call 3, the first one
    // set on this object keeps it and the other is refused; the same kind may overwrite its own
    // entry.
    if (auto kind = handlerKinds_.find(*rpcId);
        kind != handlerKinds_.end() && kind->second != named.behaviour) {
        log::Error(kChannel, "object {:#x}: call {} of '{}' is already the number of a call of '{}'", id_,
                   *rpcId, named.behaviour, kind->second);
        return false;
    }
    handlers_[*rpcId] = named.handler;
    handlerKinds_[*rpcId] = named.behaviour;
    return true;
}

bool NetworkObject::SetRpcHandler(std::string_view behaviour, std::string_view rpcName, RpcHandler handler) {
    // A handler set again replaces the old one: forget the old one first.
    std::erase_if(named_,
                  [&](const NamedHandler& n) { return n.behaviour == behaviour && n.name == rpcName; });
    if (NetworkRunner* r = Runner()) {
        if (auto rpcId = r->RpcIdOf(behaviour, rpcName)) {
            // The number is cleared only if this kind holds it, so removing a handler of kind B
            // cannot silence kind A's call with the same number.
            auto kind = handlerKinds_.find(*rpcId);
            if (kind != handlerKinds_.end() && kind->second == behaviour) {
                handlers_.erase(*rpcId);
                handlerKinds_.erase(kind);
            }
        }
    }
    if (!handler)
        return true;
    NamedHandler named{std::string(behaviour), std::string(rpcName), std::move(handler)};
    // On a bound object a refused handler is not stored, so it is not tried again at the next
    // Bind. Without a runner it is stored unresolved.
    if (Runner() && !Resolve(named))
        return false;
    named_.push_back(std::move(named));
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
    if (holdCalls_) {
        // The payload is copied because the caller's bytes need only last for this call, while the
        // held one is sent later.
        heldCalls_.push_back(
            HeldCall{rpcId, std::vector<std::uint8_t>(payload.begin(), payload.end()), target, reliable});
        if (local)
            Dispatch(IncomingRpc{r->LocalPlayer(), id_, rpcId, payload, true});
        return local ? RpcResult::SentAndRanLocally : RpcResult::Sent;
    }
    return r->Session().SendRpc(RpcCall{id_, rpcId, payload, target, local, reliable});
}

// Holding ends and the list is moved out before anything is sent. If the object is no longer
// bound, the held calls are dropped.
void NetworkObject::ReleaseHeldCalls() {
    holdCalls_ = false;
    std::vector<HeldCall> held = std::move(heldCalls_);
    heldCalls_.clear();
    NetworkRunner* r = Runner();
    if (!r || !IsSpawned())
        return;
    // Local is false here because the local part ran when the call was held; passing true would
    // run it twice.
    for (const HeldCall& call : held)
        r->Session().SendRpc(RpcCall{id_, call.rpcId, call.payload, call.target, false, call.reliable});
}

RpcResult NetworkObject::SendRpc(std::string_view behaviour, std::string_view rpcName,
                                 std::span<const std::uint8_t> payload, RpcTarget target, bool local,
                                 bool reliable) {
    NetworkRunner* r = Runner();
    if (r && IsSpawned()) {
        auto rpcId = r->RpcIdOf(behaviour, rpcName);
        if (!rpcId) {
            log::Warning(kChannel, "call '{}' of '{}' is not declared", rpcName, behaviour);
            return RpcResult::NotSent;
        }
        return SendRpc(*rpcId, payload, target, local, reliable);
    }
    // Not shared: no table to number the call by, so a local call goes straight to its handler.
    if (!local)
        return RpcResult::NotSent;
    // The handler is found by name and gets call number 0 and no sender. With no matching handler
    // the result is still RanLocallyOnly.
    if (const NamedHandler* named = FindNamed(behaviour, rpcName)) {
        RpcHandler handler = named->handler; // it may replace itself
        handler(IncomingRpc{kNoPlayer, id_, 0, payload, true});
    }
    return RpcResult::RanLocallyOnly;
}

void NetworkObject::Dispatch(const IncomingRpc& rpc) {
    auto it = handlers_.find(rpc.rpcId);
    if (it == handlers_.end()) {
        log::Debug(kChannel, "object {:#x} has no handler for call {}", id_, rpc.rpcId);
        return;
    }
    RpcHandler handler = it->second; // it may replace itself
    handler(rpc);
}

// The runner removes an object from its table before it destroys it, so Forget then finds nothing
// and sends no second despawn. An object destroyed by the scene is still listed and is handled
// there.
void NetworkObject::OnDestroy() {
    if (NetworkRunner* r = Runner(); r && IsSpawned())
        r->Forget(id_);
}

} // namespace engine::net

/*
 * Runs a client's side of a session. StartGame opens a transport, and Poll then drives the rest:
 * it joins, turns server messages into state changes and listener calls, and sends the poses that
 * have changed. While delivery is held, messages queue up and a later Poll hands them out in
 * order. Remote calls and spawns go to the transport at once, while poses wait for the next send
 * tick. Callbacks may end the session, so the code checks the state again after running them.
 */
#include "engine/net/SessionRunner.h"

#include "engine/core/Log.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/InProcessHub.h"
#include "engine/net/InProcessTransport.h"

#include <algorithm>
#include <cmath>

namespace engine::net {
namespace {
constexpr const char* kChannel = "net";
using namespace protocol;

// Checks the entry count, key lengths, string lengths and that floats are finite. Values of other
// types pass on the count and key length alone.
bool PropertiesInBounds(const SessionProperties& props) {
    if (props.size() > limits::kMaxProperties)
        return false;
    for (const auto& [key, value] : props) {
        if (key.size() > limits::kMaxPropertyKey)
            return false;
        if (auto* s = std::get_if<std::string>(&value); s && s->size() > limits::kMaxPropertyString)
            return false;
        if (auto* f = std::get_if<float>(&value); f && !std::isfinite(*f))
            return false;
    }
    return true;
}
} // namespace

SessionRunner::SessionRunner() : epoch_(std::chrono::steady_clock::now()) {}

SessionRunner::~SessionRunner() {
    // Leave quietly: listeners may already be gone.
    listeners_.clear();
    // A start still under way is dropped without calling its `done` callback, unlike in Shutdown.
    if (state_ != State::Idle)
        EndSession(ShutdownReason::Ok, true);
}

// Seconds since this runner was built, on a steady clock that wall-clock changes do not move. Pose
// arrival times, interpolation and send ticks all use this origin.
double SessionRunner::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

template <class F> void SessionRunner::Emit(F&& f) {
    auto copy = listeners_; // listeners may come and go from inside a callback
    // A listener removed by an earlier callback is skipped, since its pointer may dangle by now.
    // One added meanwhile waits for the next event.
    for (SessionListener* l : copy)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
            f(*l);
}

// Null and duplicates are ignored, so a listener gets an event only once.
void SessionRunner::AddListener(SessionListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void SessionRunner::RemoveListener(SessionListener* listener) {
    std::erase(listeners_, listener);
}

// Begins a start and returns; the outcome reaches `done` later, from Poll or Shutdown. Only a
// runner that is not idle answers at once, and its current start or session carries on untouched.
// An error found below leaves transport_ null and its text in startError_, which the next Poll
// reports.
void SessionRunner::StartGame(const StartGameArgs& args, std::function<void(const StartGameResult&)> done) {
    if (state_ != State::Idle) {
        if (done)
            done({false, "runner already started"});
        return;
    }
    // Kept because Poll needs the name, properties and player count once the transport connects.
    args_ = args;
    done_ = std::move(done);
    startError_.clear();
    state_ = State::Connecting;
    deadline_ = std::chrono::steady_clock::now() + args.connectTimeout;
    // What cannot travel is refused here; the server judges the rest (an empty name, a capacity
    // out of range for a new session) and answers with its reason.
    if (args.sessionName.size() > limits::kMaxSessionName || !PropertiesInBounds(args.properties)) {
        startError_ = "invalid start arguments";
        return;
    }
    if (args.hub) {
        auto t = args.hub->Connect();
        // Read before the move below empties `t`. Poll ignores events from any other peer.
        server_ = t->ServerPeer();
        transport_ = std::move(t);
    } else {
        auto t = EnetTransport::Connect(args.address, args.port);
        if (!t) {
            startError_ = "cannot reach server address";
            return;
        }
        server_ = t->ServerPeer();
        transport_ = std::move(t);
    }
}

// Ends a start that has not reached Running. Listeners hear nothing; only `done` is told. The
// runner is already idle when the callback runs, so the callback may call StartGame again.
void SessionRunner::Fail(const std::string& error) {
    log::Warning(kChannel, "session start failed: {}", error);
    transport_.reset();
    state_ = State::Idle;
    auto done = std::move(done_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    done_ = nullptr;
    if (done)
        done({false, error});
}

// One step of the runner: held messages, then new events, the start deadline, outgoing poses and a
// flush. Callbacks run inside this call, on the caller's thread.
void SessionRunner::Poll() {
    if (state_ == State::Idle)
        return;
    // Not idle but without a transport means that StartGame gave up; its error is reported here.
    if (!transport_) {
        Fail(startError_.empty() ? "connection failed" : startError_);
        return;
    }
    // Held messages are older than anything still in the transport, so they go first to keep the
    // server's order.
    DeliverHeld();
    TransportEvent event;
    // Handling an event can reset transport_ through Fail or EndSession, so it is tested on each
    // pass.
    while (transport_ && transport_->Poll(event)) {
        if (event.peer != server_)
            continue;
        switch (event.kind) {
        case TransportEvent::Kind::Connected:
            // Hello has to be the first message of the connection. The join request follows
            // without waiting for an answer, and a repeated Connected event sends nothing.
            if (state_ == State::Connecting) {
                state_ = State::Joining;
                Send(Channel::Reliable, Hello{});
                Send(Channel::Reliable, JoinOrCreate{args_.sessionName, args_.properties, args_.playerCount});
            }
            break;
        case TransportEvent::Kind::Disconnected:
            // A running session ends with OnShutdown, a start with a failed `done`. The server is
            // not notified, as the connection is already gone.
            if (state_ == State::Running)
                EndSession(ShutdownReason::ConnectionLost, false);
            else
                Fail("connection failed");
            break;
        case TransportEvent::Kind::Received:
            OnReceived(event);
            break;
        }
    }
    // Checked after the events, so an answer that is already waiting in the transport still counts
    // when Poll is called late.
    if (IsStarting() && std::chrono::steady_clock::now() > deadline_) {
        Fail("connection timed out");
        return;
    }
    // The state is read afresh: a session joined in this very call already sends, and one ended by
    // a callback does not.
    if (state_ == State::Running)
        SendTransforms();
    if (transport_)
        transport_->Flush();
}

void SessionRunner::OnReceived(const TransportEvent& event) {
    if (state_ == State::Running && hold_) {
        Hold(event.data);
        return;
    }
    // Shortcut for the most frequent message: the decoder gives a view into event.data instead of
    // copying the payload. If it fails, DecodeServer below fails too, as it uses the same decoder,
    // and the session ends there.
    if (state_ == State::Running && !event.data.empty() &&
        event.data[0] == static_cast<std::uint8_t>(MessageType::RpcRelay)) {
        if (auto call = DecodeRpcRelay(event.data)) {
            Dispatch(IncomingRpc{call->sender, call->objectId, call->rpcId, call->payload, false});
            return;
        }
    }
    auto message = DecodeServer(event.data);
    if (!message) {
        log::Error(kChannel, "undecodable message from the server");
        if (state_ == State::Running)
            EndSession(ShutdownReason::ProtocolError, true);
        else
            Fail("protocol error");
        return;
    }
    OnServerMessage(*message);
}

// Holding can begin only in a running session. Releasing delivers nothing by itself: the next Poll
// does so through DeliverHeld.
void SessionRunner::HoldDelivery(bool hold) {
    if (hold && state_ != State::Running) {
        log::Debug(kChannel, "delivery not held: not in a session");
        return;
    }
    hold_ = hold;
}

// Decodes on arrival, so a malformed message ends the session now rather than at delivery. Events
// queue in order, while poses are reduced to one per object.
void SessionRunner::Hold(std::span<const std::uint8_t> bytes) {
    auto message = DecodeServer(bytes);
    if (!message) {
        log::Error(kChannel, "undecodable message from the server");
        EndSession(ShutdownReason::ProtocolError, true);
        return;
    }
    if (std::holds_alternative<RoundTrip>(*message)) {
        OnServerMessage(*message); // a measurement, not an event: taken at once
        return;
    }
    // Returns true when there is no room for `more` bytes, after ending the session: skipping one
    // message would leave this peer out of step with the server. The caller must return at once,
    // since EndSession has emptied the queues. Reaching exactly kMaxHeldBytes is allowed, but with
    // kMaxHeldMessages already held, the next one is refused.
    auto overflow = [&](std::size_t more) {
        if (HeldMessageCount() < kMaxHeldMessages && heldBytes_ + more <= kMaxHeldBytes)
            return false;
        log::Error(kChannel, "more than {} messages ({} bytes) held back; leaving the session",
                   HeldMessageCount(), heldBytes_);
        EndSession(ShutdownReason::ProtocolError, true);
        return true;
    };
    if (auto* relay = std::get_if<TransformRelay>(&*message)) {
        // Only the latest pose of an object matters.
        constexpr std::size_t kHeldPoseBytes = sizeof(TransformState);
        for (const TransformState& state : relay->states) {
            auto it = heldTransforms_.find(state.objectId);
            // Replacing a pose takes no extra room, so the limits are not consulted. A late pose
            // with an older tick is dropped; one with an equal tick replaces the held one.
            if (it != heldTransforms_.end()) {
                if (TickNotOlder(state.tick, it->second.tick))
                    it->second = state;
                continue;
            }
            if (overflow(kHeldPoseBytes))
                return;
            heldBytes_ += kHeldPoseBytes;
            heldTransforms_.emplace(state.objectId, state);
        }
        return;
    }
    if (overflow(bytes.size()))
        return;
    // The encoded size is stored with the message so that DeliverHeld subtracts exactly what was
    // added.
    heldBytes_ += bytes.size();
    held_.push_back({std::move(*message), bytes.size()});
}

// Delivers what was held, events first. A callback may hold delivery again or end the session, so
// both are tested before each message, and the rest stays queued if holding resumes.
void SessionRunner::DeliverHeld() {
    while (state_ == State::Running && !hold_ && !held_.empty()) {
        // Taken out of the queue before delivery, because a callback that ends the session clears
        // held_.
        HeldMessage next = std::move(held_.front());
        held_.pop_front();
        heldBytes_ -= next.bytes;
        OnServerMessage(next.message);
    }
    // Poses wait until every held event is delivered. ApplyRemotePose drops poses of unknown
    // objects, so one applied before its object's held Spawned would be lost.
    if (state_ != State::Running || hold_ || !held_.empty() || heldTransforms_.empty())
        return;
    auto poses = std::move(heldTransforms_);
    heldTransforms_.clear();
    // Both queues are empty at this point, so nothing remains to be counted.
    heldBytes_ = 0;
    for (const auto& [id, state] : poses) {
        ApplyRemotePose(state);
        if (state_ != State::Running)
            return;
    }
}

// Does nothing without a transport, so callers need not test for one. SendRpc bypasses this to
// encode without copying the payload.
void SessionRunner::Send(Channel channel, const ClientMessage& message) {
    if (!transport_)
        return;
    auto bytes = EncodeClient(message);
    transport_->Send(server_, channel, bytes);
}

// Applies one decoded message, whether fresh or held. While joining, only Refused or a valid
// Joined is expected, and anything else fails the start. State is updated before listeners are
// called, so they see the result of the event.
void SessionRunner::OnServerMessage(ServerMessage& message) {
    if (state_ == State::Joining) {
        if (auto* refused = std::get_if<Refused>(&message)) {
            Fail(refused->reason);
            return;
        }
        auto* joined = std::get_if<Joined>(&message);
        // The local number must be positive and appear exactly once in the player list.
        bool valid = joined && joined->localPlayer > 0 &&
                     std::count(joined->players.begin(), joined->players.end(), joined->localPlayer) == 1;
        if (!valid) {
            Fail("protocol error");
            return;
        }
        // The whole session state is in place before the first callback, so `done` and the
        // listeners can already spawn and send calls.
        state_ = State::Running;
        sessionName_ = args_.sessionName;
        localPlayer_ = joined->localPlayer;
        master_ = joined->masterPlayer;
        capacity_ = joined->capacity;
        properties_ = std::move(joined->properties);
        players_ = std::move(joined->players);
        // Past the serials of the room's objects that still carry this number.
        nextSerial_ = std::max<std::uint32_t>(1, joined->firstSerial);
        log::Info(kChannel, "joined '{}' as player {} (master {})", sessionName_, localPlayer_, master_);
        auto done = std::move(done_);
        done_ = nullptr;
        if (done)
            done({true, {}});
        // A copy, because a callback that ends the session clears players_.
        auto present = players_;
        for (PlayerId p : present) {
            if (state_ != State::Running)
                return;
            Emit([&](SessionListener& l) { l.OnPlayerJoined(*this, p); });
        }
        if (state_ == State::Running && args_.sceneLoadedOnJoin)
            SceneLoaded();
        return;
    }
    if (state_ != State::Running)
        return;
    std::visit(
        [&](auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, PlayerJoined>) {
                // Ignores non-positive numbers and players already announced, so a joiner is
                // reported once.
                if (m.player <= 0 || IsPlayerPresent(m.player))
                    return;
                players_.push_back(m.player);
                Emit([&](SessionListener& l) { l.OnPlayerJoined(*this, m.player); });
            } else if constexpr (std::is_same_v<T, PlayerLeft>) {
                if (!IsPlayerPresent(m.player))
                    return;
                // Only the player goes here. Its objects stay until the server sends Despawned or
                // AuthorityChanged for them.
                std::erase(players_, m.player);
                roundTripMs_.erase(m.player);
                Emit([&](SessionListener& l) { l.OnPlayerLeft(*this, m.player); });
            } else if constexpr (std::is_same_v<T, MasterChanged>) {
                master_ = m.master;
                Emit([&](SessionListener& l) { l.OnMasterChanged(*this, m.master); });
            } else if constexpr (std::is_same_v<T, RpcRelay>) {
                Dispatch(IncomingRpc{m.sender, m.objectId, m.rpcId, m.payload, false});
            } else if constexpr (std::is_same_v<T, Spawned>) {
                NetObjectId id = m.record.objectId;
                // A room's object may carry this peer's number from an earlier holder of it; one
                // owned here is never announced to this peer.
                if (objects_.contains(id) || m.record.owner == localPlayer_ ||
                    ObjectIdOwner(id) == kNoPlayer) {
                    log::Warning(kChannel, "spawn of known object {:#x} ignored", id);
                    return;
                }
                // Keeps later ids unique: if nextSerial_ is 5 and the object has serial 7, the
                // next serial becomes 8. Otherwise AllocateObjectId would reach an id that is
                // already in objects_.
                if (ObjectIdOwner(id) == localPlayer_)
                    nextSerial_ = std::max(nextSerial_, ObjectIdSerial(id) + 1);
                auto& rec = objects_[id] = std::move(m.record);
                Emit([&](SessionListener& l) { l.OnObjectSpawned(*this, rec); });
            } else if constexpr (std::is_same_v<T, Despawned>) {
                // A despawn of an unknown object, or a repeated one, raises no event.
                if (objects_.erase(m.objectId) == 0)
                    return;
                remotePoses_.erase(m.objectId);
                Emit([&](SessionListener& l) { l.OnObjectDespawned(*this, m.objectId); });
            } else if constexpr (std::is_same_v<T, TransformRelay>) {
                for (const TransformState& state : m.states)
                    ApplyRemotePose(state);
            } else if constexpr (std::is_same_v<T, AuthorityChanged>) {
                OnAuthorityChanged(m);
            } else if constexpr (std::is_same_v<T, RoundTrip>) {
                // Entries for absent players are skipped; PlayerLeft has erased theirs, and
                // nothing would remove a new one.
                for (const auto& e : m.entries)
                    if (IsPlayerPresent(e.player))
                        roundTripMs_[e.player] = e.milliseconds;
            } else {
                // Only Joined and Refused get here, and neither has a meaning once the session is
                // running.
                log::Warning(kChannel, "unexpected message from the server ignored");
            }
        },
        message);
}

// Accepts a hand-over only for a known object of the room and a present new owner. The input
// authority is only range-checked; it need not be present. The object keeps its id, so from now on
// the record's owner tells who holds it, not the id.
void SessionRunner::OnAuthorityChanged(const AuthorityChanged& m) {
    auto it = objects_.find(m.objectId);
    if (it == objects_.end() || !it->second.roomOwned || !IsPlayerPresent(m.owner) ||
        m.inputAuthority < kNoPlayer || m.inputAuthority > static_cast<PlayerId>(limits::kMaxCapacity)) {
        log::Warning(kChannel, "hand-over of object {:#x} to player {} ignored", m.objectId, m.owner);
        return;
    }
    SpawnRecord& rec = it->second;
    rec.owner = m.owner;
    rec.inputAuthority = m.inputAuthority;
    // The new owner's ticks are its own: smoothing starts over from its first pose.
    remotePoses_.erase(m.objectId);
    dirtyPoses_.erase(m.objectId);
    sentPoses_.erase(m.objectId);
    refusedPoses_.erase(m.objectId);
    // With no repeats left, the entry sends nothing by itself. It only lets SetLocalPose recognise
    // an unchanged pose.
    if (rec.owner == localPlayer_) {
        // Every peer holds the last pose relayed: not sent again until it changes.
        if (auto packed = PackedPose::Pack(rec.pose))
            sentPoses_[m.objectId] = SentPose{*packed, 0};
        log::Info(kChannel, "object {:#x} handed to this peer", m.objectId);
    }
    const SpawnRecord record = rec; // a listener may despawn it
    Emit([&](SessionListener& l) { l.OnObjectAuthorityChanged(*this, record); });
}

// Runs the handler registered for this object and call, or else the fallback. For a call from the
// server, arriving_ names it while the handler runs, and SendRpc uses that to stop the call from
// being sent back.
void SessionRunner::Dispatch(const IncomingRpc& rpc) {
    auto key = std::make_pair(rpc.objectId, rpc.rpcId);
    auto it = handlers_.find(key);
    const RpcHandler* handler = it != handlers_.end() ? &it->second : (fallback_ ? &fallback_ : nullptr);
    if (!handler) {
        log::Debug(kChannel, "call {} on object {:#x} has no handler", rpc.rpcId, rpc.objectId);
        return;
    }
    RpcHandler copy = *handler; // the handler may replace itself
    // A local run leaves arriving_ as it is, so its handler is not barred from sending the same
    // call again.
    if (rpc.local) {
        copy(rpc);
        return;
    }
    auto outer = arriving_;
    arriving_ = key;
    copy(rpc);
    // Restored rather than cleared, so that a nested arrival does not lift the outer handler's
    // guard.
    arriving_ = outer;
}

// Sends a call, runs it here, or both, and returns which of these happened.
RpcResult SessionRunner::SendRpc(const RpcCall& call) {
    auto key = std::make_pair(call.objectId, call.rpcId);
    // Without this, peers whose handlers make the same call again would bounce it back and forth
    // endlessly. Only object and call id are compared, so a different target or payload is
    // suppressed too, and the local run with it.
    if (arriving_ && *arriving_ == key) {
        log::Debug(kChannel, "call {} not sent again from its own handler", call.rpcId);
        return RpcResult::Suppressed;
    }
    // The limit depends on the channel and applies even when the call would only run locally.
    if (call.payload.size() > (call.reliable ? limits::kMaxPayload : limits::kMaxUnreliablePayload)) {
        log::Error(kChannel, "call {}: payload of {} bytes is over the limit", call.rpcId,
                   call.payload.size());
        return RpcResult::TooLarge;
    }
    // Read once: a local handler may end the session, yet the result must still say that the call
    // was sent.
    const bool connected = IsRunning();
    IncomingRpc self{localPlayer_, call.objectId, call.rpcId, call.payload, true};
    auto sendRequest = [&] {
        EncodeRpcRequest(
            {call.target.kind, call.target.player, call.objectId, call.rpcId, call.reliable, call.payload},
            sendBuffer_);
        transport_->Send(server_, call.reliable ? Channel::Reliable : Channel::Unreliable, sendBuffer_);
    };
    // A call to one player ignores call.local. Addressed to this peer, it runs here without going
    // through the server.
    if (call.target.kind == RpcTargetKind::Player) {
        if (connected && call.target.player == localPlayer_) {
            Dispatch(self);
            return RpcResult::RanOnSelf;
        }
        if (!connected || !IsPlayerPresent(call.target.player)) {
            log::Warning(kChannel, "call {} to player {}: player cannot be reached", call.rpcId,
                         call.target.player);
            return RpcResult::Unreachable;
        }
        sendRequest();
        return RpcResult::Sent;
    }
    // Sent before the local run, so calls made by the local handler are handed to the transport
    // after this one. Outside a session, a call with `local` set still runs here and gives
    // RanLocallyOnly.
    if (connected)
        sendRequest();
    if (call.local)
        Dispatch(self);
    if (connected)
        return call.local ? RpcResult::SentAndRanLocally : RpcResult::Sent;
    return call.local ? RpcResult::RanLocallyOnly : RpcResult::NotSent;
}

// An empty handler removes the entry. EndSession leaves handlers in place, so they also serve the
// next session.
void SessionRunner::SetRpcHandler(NetObjectId objectId, std::uint16_t rpcId, RpcHandler handler) {
    if (handler)
        handlers_[{objectId, rpcId}] = std::move(handler);
    else
        handlers_.erase({objectId, rpcId});
}

// Neither Despawn nor a Despawned message does this; whoever registered the handlers must call it.
void SessionRunner::RemoveRpcHandlers(NetObjectId objectId) {
    std::erase_if(handlers_, [&](const auto& entry) { return entry.first.first == objectId; });
}

bool SessionRunner::IsPlayerPresent(PlayerId player) const {
    return std::find(players_.begin(), players_.end(), player) != players_.end();
}

std::optional<double> SessionRunner::GetRoundTripTime(PlayerId player) const {
    if (!IsRunning() || !IsPlayerPresent(player))
        return std::nullopt;
    // For the local player, the transport's own measurement is preferred to the server's report.
    // Both are in milliseconds, so 45 becomes 0.045 seconds.
    if (player == localPlayer_ && transport_) {
        if (auto ms = transport_->RoundTripMs(server_))
            return *ms / 1000.0;
    }
    auto it = roundTripMs_.find(player);
    if (it == roundTripMs_.end())
        return std::nullopt;
    return it->second / 1000.0;
}

// Serials count upwards and are not reused within a session. 0x00FFFFFF is the last one handed
// out; after it, the result is kNoObject.
NetObjectId SessionRunner::AllocateObjectId() {
    if (!IsRunning() || nextSerial_ > 0x00FFFFFFu)
        return kNoObject;
    return MakeObjectId(localPlayer_, nextSerial_++);
}

NetObjectId SessionRunner::Spawn(const std::string& templateName, const Pose& pose, PlayerId inputAuthority,
                                 std::span<const std::uint8_t> payload, SpawnOptions options) {
    if (!IsRunning()) {
        log::Warning(kChannel, "spawn of '{}' while not in a session", templateName);
        return kNoObject;
    }
    // If the serials have run out this is kNoObject, which SpawnAs refuses. A refused spawn still
    // uses up its serial.
    NetObjectId id = AllocateObjectId();
    return SpawnAs(id, templateName, pose, inputAuthority, payload, options) ? id : kNoObject;
}

// Spawns under an id obtained earlier from AllocateObjectId. The id must carry this peer's number
// and not be in use. No OnObjectSpawned is raised here, as that event is for objects of other
// peers.
bool SessionRunner::SpawnAs(NetObjectId id, const std::string& templateName, const Pose& pose,
                            PlayerId inputAuthority, std::span<const std::uint8_t> payload,
                            SpawnOptions options) {
    if (!IsRunning()) {
        log::Warning(kChannel, "spawn of '{}' while not in a session", templateName);
        return false;
    }
    if (options.roomOwned && !IsMasterClient()) {
        log::Error(kChannel, "spawn of '{}' refused: only the master client spawns the room's objects",
                   templateName);
        return false;
    }
    // The rotation is normalized below, which divides by its length, so one of nearly zero length
    // is refused along with NaN and infinity.
    bool finite = std::isfinite(pose.position.x) && std::isfinite(pose.position.y) &&
                  std::isfinite(pose.position.z) && std::isfinite(pose.rotation.x) &&
                  std::isfinite(pose.rotation.y) && std::isfinite(pose.rotation.z) &&
                  std::isfinite(pose.rotation.w) && glm::length(pose.rotation) > 1e-6f;
    if (id == kNoObject || ObjectIdOwner(id) != localPlayer_ || objects_.contains(id) ||
        templateName.empty() || templateName.size() > limits::kMaxTemplateName ||
        payload.size() > limits::kMaxSpawnPayload || !finite || inputAuthority < 0 ||
        inputAuthority > static_cast<PlayerId>(limits::kMaxCapacity)) {
        log::Error(kChannel, "spawn of '{}' refused: arguments out of bounds", templateName);
        return false;
    }
    SpawnRecord rec;
    rec.objectId = id;
    rec.templateName = templateName;
    rec.pose = pose;
    rec.pose.rotation = glm::normalize(pose.rotation);
    rec.inputAuthority = inputAuthority;
    rec.payload.assign(payload.begin(), payload.end());
    rec.owner = localPlayer_;
    rec.roomOwned = options.roomOwned;
    // Sent while `rec` is still whole; it is moved into objects_ below.
    Send(Channel::Reliable, SpawnRequest{rec});
    // The spawn announced this pose: others have it, so it is not sent again until it changes.
    if (auto packed = PackedPose::Pack(rec.pose))
        sentPoses_[id] = SentPose{*packed, 0};
    objects_.emplace(id, std::move(rec));
    return true;
}

// The objects_ test is needed besides the authority: the master has authority over scene objects,
// and this peer over ids allocated but not yet spawned, and neither is in objects_. remotePoses_
// needs no erasing, since an object owned here has no entry.
bool SessionRunner::Despawn(NetObjectId objectId) {
    if (!IsRunning() || !HasStateAuthority(objectId) || !objects_.contains(objectId))
        return false;
    objects_.erase(objectId);
    dirtyPoses_.erase(objectId);
    sentPoses_.erase(objectId);
    refusedPoses_.erase(objectId);
    Send(Channel::Reliable, DespawnRequest{objectId});
    return true;
}

// The recorded owner takes precedence over the number in the id. A room object spawned by player 2
// and handed to player 1 still carries 2 in its id, but belongs to 1.
PlayerId SessionRunner::StateAuthority(NetObjectId objectId) const {
    if (!IsRunning() || objectId == kNoObject)
        return kNoPlayer;
    if (IsSceneObjectId(objectId))
        return master_;
    if (auto it = objects_.find(objectId); it != objects_.end())
        return it->second.owner;
    // Allocated here and not announced yet (a before-spawn hook runs then).
    return ObjectIdOwner(objectId) == localPlayer_ ? localPlayer_ : kNoPlayer;
}

// IsRunning is tested here as well: outside a session both StateAuthority and localPlayer_ are
// kNoPlayer after EndSession, and the comparison alone would be true.
bool SessionRunner::HasStateAuthority(NetObjectId objectId) const {
    return IsRunning() && StateAuthority(objectId) == localPlayer_;
}

// Only notes the pose; SendTransforms sends it at the next tick, so of several calls within one
// tick the last wins. Poses are compared in packed form, so a movement too small to change the
// packed value is not sent.
void SessionRunner::SetLocalPose(NetObjectId objectId, const Pose& pose) {
    if (!HasStateAuthority(objectId) || !objects_.contains(objectId))
        return;
    auto packed = PackedPose::Pack(pose);
    if (!packed) {
        // The insert succeeds only the first time, which limits the warning to one per object
        // until it is despawned, handed over or the session ends.
        if (refusedPoses_.insert(objectId).second)
            log::Warning(kChannel, "pose of object {:#x} refused: not a finite position and rotation",
                         objectId);
        return;
    }
    auto sent = sentPoses_.find(objectId);
    if (sent != sentPoses_.end() && sent->second.pose == *packed) {
        dirtyPoses_.erase(objectId); // back where it was last sent
        return;
    }
    dirtyPoses_[objectId] = *packed;
}

// Empty until a pose has arrived from another peer, and so for objects owned here; callers then
// use their own pose.
std::optional<Pose> SessionRunner::InterpolatedPose(NetObjectId objectId) const {
    auto it = remotePoses_.find(objectId);
    if (it == remotePoses_.end())
        return std::nullopt;
    return it->second.interpolator.Sample(Now());
}

// Ignores unknown objects and those owned here, whose pose this peer decides. Ticks arrive as 14
// bits and are extended to a running count. A first tick of 5 becomes 16384 + 5 = 16389, and a
// late 16383 after it unwraps to 16383, six ticks earlier, instead of jumping ahead.
void SessionRunner::ApplyRemotePose(const TransformState& state) {
    auto it = objects_.find(state.objectId);
    if (it == objects_.end() || it->second.owner == localPlayer_)
        return;
    const Pose pose = state.pose.Unpack();
    it->second.pose = pose;
    const double now = Now();
    auto [entry, fresh] = remotePoses_.try_emplace(state.objectId);
    RemotePose& remote = entry->second;
    if (!fresh && now - remote.arrival > kTickRestartSeconds) {
        // Still for so long that the tick may have wrapped past half its range: start over.
        remote.interpolator.Clear();
        fresh = true;
    }
    // The first tick starts one wrap up, so one a little older still counts back without going below 0.
    remote.tick = fresh ? (1u << kTickBits) | state.tick : UnwrapTick(remote.tick, state.tick);
    remote.arrival = now;
    // Pairs the sender's time, in seconds from its tick count, with the local arrival time.
    remote.interpolator.Push(remote.tick / kSendRate, now, pose);
}

// Sends changed poses, then repeats of settled ones, at most once per tick however often Poll
// runs. At 30 Hz, 0.05 s gives 1.5, cut to 1, plus 1: tick 2.
void SessionRunner::SendTransforms() {
    auto tick = static_cast<std::uint32_t>(Now() * kSendRate) + 1;
    if (tick == lastSentTick_)
        return; // at most one send per tick
    lastSentTick_ = tick;
    TransformUpdate update;
    auto add = [&](NetObjectId id, const PackedPose& packed) {
        update.states.push_back({id, static_cast<std::uint16_t>(tick & kTickMask), packed});
        // A full message leaves at once and the remainder after the loops, so 130 poses go as 64,
        // 64 and 2.
        if (update.states.size() == kMaxPosesPerMessage) {
            Send(Channel::Unreliable, update);
            update.states.clear();
        }
    };
    for (const auto& [id, packed] : dirtyPoses_) {
        // A pose whose object has gone is skipped, and the clear below discards it.
        auto it = objects_.find(id);
        if (it == objects_.end())
            continue;
        // Stores the unpacked form, so this peer's record matches what receivers decode.
        it->second.pose = packed.Unpack();
        // The channel is unreliable, so the last pose before an object comes to rest could be
        // lost. It is therefore sent again on the next kSettledPoseRepeats ticks unless a new one
        // replaces it.
        sentPoses_[id] = SentPose{packed, kSettledPoseRepeats};
        add(id, packed);
    }
    for (auto& [id, sent] : sentPoses_) {
        // Dirty poses went out in the loop above, which is why dirtyPoses_ is cleared only after
        // this one.
        if (sent.repeats == 0 || dirtyPoses_.contains(id))
            continue;
        --sent.repeats;
        add(id, sent.pose);
    }
    dirtyPoses_.clear();
    if (!update.states.empty())
        Send(Channel::Unreliable, update);
}

// Takes effect once per session; EndSession resets the flag. It is set before the callbacks, so a
// listener calling this again does nothing.
void SessionRunner::SceneLoaded() {
    if (!IsRunning() || sceneLoaded_)
        return;
    sceneLoaded_ = true;
    Send(Channel::Reliable, SceneLoadDone{});
    Emit([&](SessionListener& l) { l.OnSceneLoadDone(*this); });
}

// A start under way ends through Fail, so `done` reports it and OnShutdown is not raised. A
// running session tells the server and raises OnShutdown with Ok.
void SessionRunner::Shutdown() {
    if (state_ == State::Idle)
        return;
    if (IsStarting()) {
        Fail("shut down while starting");
        return;
    }
    EndSession(ShutdownReason::Ok, true);
}

// Returns the runner to idle and clears the session's state before raising OnShutdown, so a
// listener sees an ended session and may start a new one. RPC handlers stay registered, and the
// next Joined sets nextSerial_ again.
void SessionRunner::EndSession(ShutdownReason reason, bool notifyServer) {
    bool wasRunning = state_ == State::Running;
    if (notifyServer && transport_) {
        if (wasRunning)
            Send(Channel::Reliable, Leave{});
        // The transport is destroyed just below and no later Poll will flush it, so Leave and the
        // disconnect are pushed out here.
        transport_->Flush();
        transport_->Disconnect(server_, false);
        transport_->Flush();
    }
    transport_.reset();
    state_ = State::Idle;
    localPlayer_ = kNoPlayer;
    master_ = kNoPlayer;
    players_.clear();
    properties_.clear();
    roundTripMs_.clear();
    objects_.clear();
    dirtyPoses_.clear();
    sentPoses_.clear();
    refusedPoses_.clear();
    remotePoses_.clear();
    sceneLoaded_ = false;
    hold_ = false;
    held_.clear();
    heldBytes_ = 0;
    heldTransforms_.clear();
    done_ = nullptr;
    if (wasRunning) {
        log::Info(kChannel, "session '{}' ended", sessionName_);
        Emit([&](SessionListener& l) { l.OnShutdown(*this, reason); });
    }
}

} // namespace engine::net

#pragma once
// The client side of a shared session. Everything is driven by Poll() on the main thread: start,
// events, arriving calls and spawns, and the 30 Hz sending of owned objects' transforms.
//
// Delivery rules of SendRpc:
// - untargeted: sent to every other peer; with `local` it also runs here, right after sending;
// - targeted at one player: only that player's peer runs it; naming the local player runs it here
//   and sends nothing; an unreachable player gets nothing, nothing runs, and the result says so;
// - while not connected nothing is sent, but `local` calls still run here;
// - a handler running for an arriving call cannot send that same call (object and call id) again.

#include "engine/net/NetTypes.h"
#include "engine/net/Protocol.h"
#include "engine/net/SessionListener.h"
#include "engine/net/SnapshotInterpolator.h"
#include "engine/net/StartGameArgs.h"
#include "engine/net/Transport.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine::net {

struct RpcTarget {
    protocol::RpcTargetKind kind = protocol::RpcTargetKind::All;
    PlayerId player = kNoPlayer;

    static RpcTarget All() { return {}; }
    static RpcTarget Player(PlayerId p) { return {protocol::RpcTargetKind::Player, p}; }
};

struct RpcCall {
    NetObjectId objectId = kNoObject;
    std::uint16_t rpcId = 0;
    std::span<const std::uint8_t> payload;
    RpcTarget target;
    bool local = false;   // also run on the sender, right after sending
    bool reliable = true; // reliable calls keep their order per sender
};

enum class RpcResult {
    Sent,              // to the other peers
    SentAndRanLocally, // sent, and run here too
    RanLocallyOnly,    // not connected: nothing sent, the local handler ran
    RanOnSelf,         // targeted at the local player: run here, nothing sent
    NotSent,           // not connected and not local: nothing happened
    Unreachable,       // targeted at a player not in the session: nothing sent or run
    Suppressed,        // re-sent from its own handler: nothing sent or run
    TooLarge,          // payload over the limit: nothing sent or run
};

struct IncomingRpc {
    PlayerId sender = kNoPlayer; // the server's stamp, or the local player for local runs
    NetObjectId objectId = kNoObject;
    std::uint16_t rpcId = 0;
    std::span<const std::uint8_t> payload;
    bool local = false; // run by SendRpc on the sending peer
};
using RpcHandler = std::function<void(const IncomingRpc&)>;

struct SpawnOptions {
    // The object belongs to the room (a bot, say): when its owner leaves, the server keeps it and
    // hands it to the master client (the next one when the owner was the master) instead of
    // despawning it. Its id stays; its state authority is the record's `owner`, which only the
    // server changes. Only the master client may spawn one.
    bool roomOwned = false;
};

class SessionRunner {
public:
    SessionRunner();
    ~SessionRunner();
    SessionRunner(const SessionRunner&) = delete;
    SessionRunner& operator=(const SessionRunner&) = delete;

    // Begins joining or creating the session; returns at once. `done` runs from Poll() when the
    // session is joined or the start failed. A runner that is already started refuses.
    void StartGame(const StartGameArgs& args, std::function<void(const StartGameResult&)> done);
    void Poll();
    // Leaves the session (the server and the other peers hear of it at once) and reports
    // OnShutdown(Ok). Safe to call in any state.
    void Shutdown();

    bool IsStarting() const { return state_ == State::Connecting || state_ == State::Joining; }
    bool IsRunning() const { return state_ == State::Running; }
    PlayerId LocalPlayer() const { return localPlayer_; }
    PlayerId MasterClient() const { return master_; }
    bool IsMasterClient() const { return IsRunning() && master_ == localPlayer_; }
    const std::vector<PlayerId>& ActivePlayers() const { return players_; }
    bool IsPlayerPresent(PlayerId player) const;
    const net::SessionProperties& SessionProperties() const { return properties_; }
    const std::string& SessionName() const { return sessionName_; }
    std::uint32_t Capacity() const { return capacity_; }
    // Round trip in seconds as last measured: the local player's from the connection, others'
    // from the server's reports. None for players not in the session or not yet reported.
    std::optional<double> GetRoundTripTime(PlayerId player) const;

    void AddListener(SessionListener* listener);
    void RemoveListener(SessionListener* listener);

    RpcResult SendRpc(const RpcCall& call);
    // Handlers for arriving (and local) calls: one per object and call id, or a fallback.
    void SetRpcHandler(NetObjectId objectId, std::uint16_t rpcId, RpcHandler handler);
    void RemoveRpcHandlers(NetObjectId objectId);
    void SetFallbackRpcHandler(RpcHandler handler) { fallback_ = std::move(handler); }

    // Announces an object owned by this peer; returns its id, or kNoObject when not running or
    // the arguments are out of bounds (or a room's object is asked for by another than the master).
    NetObjectId Spawn(const std::string& templateName, const Pose& pose, PlayerId inputAuthority,
                      std::span<const std::uint8_t> payload = {}, SpawnOptions options = {});
    // Two steps for callers that must know the id before the object is announced.
    NetObjectId AllocateObjectId();
    bool SpawnAs(NetObjectId id, const std::string& templateName, const Pose& pose, PlayerId inputAuthority,
                 std::span<const std::uint8_t> payload = {}, SpawnOptions options = {});
    // Despawns an object this peer owns (spawned here or handed to it); false otherwise.
    bool Despawn(NetObjectId objectId);
    const std::map<NetObjectId, protocol::SpawnRecord>& Objects() const { return objects_; }
    // The player that simulates an object: a spawned object's current owner (its spawner, or the
    // player a room's object was handed to); for the room's scene objects (owner 0,
    // SceneObjectNetworkId) the master client; for an id allocated here and not yet announced, the
    // local player. kNoPlayer for an unknown object or while not in a session.
    PlayerId StateAuthority(NetObjectId objectId) const;
    // StateAuthority(objectId) is the local player.
    bool HasStateAuthority(NetObjectId objectId) const;

    // The latest pose of an owned object; sent at 30 Hz while it changes (as PackedPose packs it:
    // a change too small to show there sends nothing), and twice more once it stops, so a lost
    // datagram does not leave others with a stale pose. A pose with a NaN or an infinity, or a zero
    // rotation, is refused (logged once per object).
    void SetLocalPose(NetObjectId objectId, const Pose& pose);
    // The smoothed pose of another peer's object, for now.
    std::optional<Pose> InterpolatedPose(NetObjectId objectId) const;
    // Reports scene-load-done (when StartGameArgs::sceneLoadedOnJoin was off).
    void SceneLoaded();

    // Holds back the delivery of what the server sends (spawns, despawns, calls, joins, leaves,
    // master changes, transforms) while in a session: Poll keeps reading the transport, so nothing
    // times out, but queues the messages instead of handling them. Releasing (false) hands them out
    // in their order at the next Poll, before anything newer. Of the transforms of one object only
    // the latest is kept, applied after the queue (transforms are unordered against the rest
    // anyway); round-trip reports are taken at once. A disconnect while held ends the
    // session as usual (the queue is dropped); more than kMaxHeldMessages or kMaxHeldBytes queued
    // ends it with ProtocolError. The hold ends with the session; outside a session it is ignored.
    void HoldDelivery(bool hold);
    bool IsDeliveryHeld() const { return hold_; }
    std::size_t HeldMessageCount() const { return held_.size() + heldTransforms_.size(); }
    static constexpr std::size_t kMaxHeldMessages = 8192;
    static constexpr std::size_t kMaxHeldBytes = 8 * 1024 * 1024;

    static constexpr double kSendRate = 30.0;
    // Sends of a pose that has stopped changing, after the first.
    static constexpr int kSettledPoseRepeats = 2;

private:
    enum class State { Idle, Connecting, Joining, Running };

    struct HeldMessage {
        protocol::ServerMessage message;
        std::size_t bytes = 0;
    };

    void Fail(const std::string& error);
    void OnReceived(const TransportEvent& event);
    void Hold(std::span<const std::uint8_t> bytes);
    void DeliverHeld();
    void OnServerMessage(protocol::ServerMessage& message);
    void OnAuthorityChanged(const protocol::AuthorityChanged& message);
    void Dispatch(const IncomingRpc& rpc);
    void EndSession(ShutdownReason reason, bool notifyServer);
    void Send(Channel channel, const protocol::ClientMessage& message);
    void SendTransforms();
    void ApplyRemotePose(const protocol::TransformState& state);
    double Now() const;
    template <class F> void Emit(F&& f);

    State state_ = State::Idle;
    std::unique_ptr<Transport> transport_;
    PeerId server_ = 0;
    StartGameArgs args_;
    std::function<void(const StartGameResult&)> done_;
    std::string startError_;
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::steady_clock::time_point epoch_;

    std::string sessionName_;
    net::SessionProperties properties_;
    std::uint32_t capacity_ = 0;
    PlayerId localPlayer_ = kNoPlayer;
    PlayerId master_ = kNoPlayer;
    std::vector<PlayerId> players_;
    std::unordered_map<PlayerId, std::uint32_t> roundTripMs_;
    bool sceneLoaded_ = false;

    std::vector<SessionListener*> listeners_;
    std::map<std::pair<NetObjectId, std::uint16_t>, RpcHandler> handlers_;
    RpcHandler fallback_;
    std::optional<std::pair<NetObjectId, std::uint16_t>> arriving_;

    std::map<NetObjectId, protocol::SpawnRecord> objects_;
    std::uint32_t nextSerial_ = 1;
    // Owned objects' poses: the last one sent (or spawned with) and how often it is still to be
    // repeated, and the ones changed since.
    struct SentPose {
        PackedPose pose;
        int repeats = 0;
    };
    std::unordered_map<NetObjectId, SentPose> sentPoses_;
    std::unordered_map<NetObjectId, PackedPose> dirtyPoses_;
    std::unordered_set<NetObjectId> refusedPoses_; // reported once
    // Other peers' objects: the smoothing and the sender's tick count carried on from the wire's bits.
    struct RemotePose {
        SnapshotInterpolator interpolator;
        std::uint32_t tick = 0;
        double arrival = 0.0; // of the last pose, on this runner's clock
    };
    // A pose after this long a pause starts its object's ticks over (well inside the 273 s that
    // half the wire tick's range spans at 30 Hz).
    static constexpr double kTickRestartSeconds = 120.0;
    std::unordered_map<NetObjectId, RemotePose> remotePoses_;
    std::uint32_t lastSentTick_ = 0;
    std::vector<std::uint8_t> sendBuffer_;

    bool hold_ = false;
    std::deque<HeldMessage> held_;
    std::size_t heldBytes_ = 0;
    // The latest held pose of each object.
    std::map<NetObjectId, protocol::TransformState> heldTransforms_;
};

} // namespace engine::net

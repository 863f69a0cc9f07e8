#pragma once
// The session server: hosts many shared sessions over any Transport.
//
// - A connection first sends Hello (magic + protocol version), then JoinOrCreate. A wrong version
//   is refused with "bad protocol version"; any other message before a join, and any packet that
//   does not decode, disconnects the sender.
// - Join-or-create by name: the creator's properties and capacity hold for the session's life;
//   later joiners' are ignored. A full session refuses with "session is full".
// - Player numbers start at 1; a joiner gets the lowest number no present player holds, so numbers
//   stay within 1..capacity (the game gives bots numbers above the capacity).
// - The master client is the longest-present player; when it leaves the next in join order takes
//   over and every remaining player hears MasterChanged. A session with no players is removed.
// - Remote calls are relayed stamped with the sender's number; reliable calls travel on the
//   ordered channel, so the calls of one sender arrive in the order sent.
// - Spawn records are kept per session and replayed, in spawn order and with their latest pose
//   and current owner, to a joiner right after Joined. Only an object's current owner may despawn
//   it or send its transform; a leaving player's own objects are despawned for everyone.
// - A room's object (SpawnRecord::roomOwned, spawned by the master client only) outlives its
//   owner: when the owner leaves, the server hands it to the master client (the next one when the
//   owner was the master) with AuthorityChanged, after PlayerLeft and MasterChanged of the same
//   step. Its id stays; only the server changes its owner. A joiner's first serial is past the
//   serials of live objects that carry its number.
// - Poses are gathered and relayed together every poseInterval: each player gets the others'
//   poses received since, in messages of up to protocol::kMaxPosesPerMessage.
// - A message that breaks these rules inside a session is dropped with a log line.

#include "engine/net/Protocol.h"
#include "engine/net/SessionDirectory.h"
#include "engine/net/Transport.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::net {

struct SessionServerConfig {
    std::size_t maxSessions = 1024;
    std::chrono::milliseconds roundTripInterval{500};
    // A connection that has not joined a session by then is closed.
    std::chrono::milliseconds joinTimeout{10000};
    // How often the gathered poses go out (about the senders' 30 Hz, so one message a player
    // carries one pose of each moving object). Zero relays them at every Service().
    std::chrono::milliseconds poseInterval{33};
};

class SessionServer {
public:
    // The server sends through `transport`, which must outlive it. Without a directory it keeps
    // its sessions in memory.
    explicit SessionServer(Transport& transport, SessionServerConfig config = {},
                           std::unique_ptr<SessionDirectory> directory = nullptr);

    // Handles every event the transport has ready and sends round-trip reports when due.
    // Returns the number of events handled.
    std::size_t Service();
    void Handle(const TransportEvent& event);

    const SessionDirectory& Directory() const { return *directory_; }
    std::size_t ConnectionCount() const { return connections_.size(); }
    // Remote calls delivered to receivers so far (one per receiver).
    std::uint64_t RelayedCalls() const { return relayedCalls_; }

private:
    enum class State { AwaitHello, AwaitJoin, InSession };
    struct Connection {
        State state = State::AwaitHello;
        Session* session = nullptr;
        PlayerId player = kNoPlayer;
        std::chrono::steady_clock::time_point since; // connected, or last left a session
    };

    void OnReceived(PeerId peer, Connection& conn, const TransportEvent& event);
    void OnJoin(PeerId peer, Connection& conn, protocol::JoinOrCreate& join);
    void OnSessionMessage(PeerId peer, Connection& conn, protocol::ClientMessage& message);
    void RelayCall(PeerId peer, const Connection& conn, const protocol::RpcRequestView& call);
    void RemoveFromSession(Connection& conn);
    void Refuse(PeerId peer, const char* reason);
    void Kick(PeerId peer, const char* why);
    void SendTo(PeerId peer, Channel channel, const protocol::ServerMessage& message);
    void SendToOthers(const Session& session, PeerId except, Channel channel,
                      const protocol::ServerMessage& m);
    void SendRoundTrips();
    void SendPendingPoses();
    void SendPoses(Session& session);
    void CloseIdleConnections(std::chrono::steady_clock::time_point now);

    Transport& transport_;
    SessionServerConfig config_;
    std::unique_ptr<SessionDirectory> directory_;
    std::unordered_map<PeerId, Connection> connections_;
    std::vector<PeerId> scratch_;
    std::vector<std::uint8_t> relayBuffer_;
    std::chrono::steady_clock::time_point nextRoundTrip_;
    std::chrono::steady_clock::time_point nextPoses_;
    protocol::TransformRelay poseScratch_;
    std::uint64_t relayedCalls_ = 0;
};

} // namespace engine::net

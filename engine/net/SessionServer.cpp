/*
 * Runs shared sessions over a polled transport: Service drains events into Handle, then does the
 * timed work that is due and flushes. A peer's connection entry moves from awaiting hello to
 * awaiting join to being in a session, and that state decides which messages are accepted. Session
 * data lives in the directory and connections point into it with raw pointers, so a session must
 * keep its address until its last player has left. Connections, sessions and scratch buffers are
 * shared by the methods without a lock, so calls into the server must not overlap.
 */
#include "engine/net/SessionServer.h"

#include "engine/core/Log.h"
#include "engine/net/InMemorySessionDirectory.h"

#include <algorithm>
#include <unordered_set>

namespace engine::net {
namespace {
constexpr const char* kChannel = "server";
using namespace protocol;
} // namespace

// Both timers first fall due one full interval after construction.
SessionServer::SessionServer(Transport& transport, SessionServerConfig config,
                             std::unique_ptr<SessionDirectory> directory)
    : transport_(transport), config_(config), directory_(std::move(directory)),
      nextRoundTrip_(std::chrono::steady_clock::now() + config.roundTripInterval),
      nextPoses_(std::chrono::steady_clock::now() + config.poseInterval) {
    // maxSessions is passed only to this default directory; one supplied by the caller applies its
    // own limit.
    if (!directory_)
        directory_ = std::make_unique<InMemorySessionDirectory>(config_.maxSessions);
}

// Events are handled before the timers are checked, so poses received in this call can go out in
// the same call.
std::size_t SessionServer::Service() {
    std::size_t handled = 0;
    TransportEvent event;
    while (transport_.Poll(event)) {
        Handle(event);
        ++handled;
    }
    auto now = std::chrono::steady_clock::now();
    if (now >= nextPoses_) {
        // The next time is counted from now, not from the missed deadline, so a late call causes
        // no burst of catch-up sends. With a 33 ms interval, a deadline at 33 met at 50 sets the
        // next one to 83, not 66.
        nextPoses_ = now + config_.poseInterval;
        SendPendingPoses();
    }
    if (now >= nextRoundTrip_) {
        nextRoundTrip_ = now + config_.roundTripInterval;
        SendRoundTrips();
        // Idle peers are looked for only on this timer, so a connection can outlast joinTimeout by
        // up to a round-trip interval, or longer if Service is called rarely.
        CloseIdleConnections(now);
    }
    // Sends what this call queued now instead of leaving it for the next Poll.
    transport_.Flush();
    return handled;
}

void SessionServer::Handle(const TransportEvent& event) {
    switch (event.kind) {
    case TransportEvent::Kind::Connected:
        connections_[event.peer] =
            Connection{State::AwaitHello, nullptr, kNoPlayer, std::chrono::steady_clock::now()};
        log::Debug(kChannel, "peer {} connected", event.peer);
        break;
    case TransportEvent::Kind::Disconnected: {
        auto it = connections_.find(event.peer);
        if (it == connections_.end())
            break;
        // Must come before the erase: it reads the session and player number from the connection
        // entry.
        RemoveFromSession(it->second);
        connections_.erase(it);
        log::Debug(kChannel, "peer {} disconnected", event.peer);
        break;
    }
    case TransportEvent::Kind::Received: {
        auto it = connections_.find(event.peer);
        if (it == connections_.end())
            break; // a connection we already closed
        OnReceived(event.peer, it->second, event);
        break;
    }
    }
}

// Kick and Refuse erase the connection entry, which leaves `conn` dangling, so each path returns
// right after them.
void SessionServer::OnReceived(PeerId peer, Connection& conn, const TransportEvent& event) {
    // Inside a session the type byte is enough to pick out a call, which then skips DecodeClient
    // and goes straight to RelayCall. Before a join the test fails and the packet takes the
    // ordinary path, where the state switch turns calls away.
    if (conn.state == State::InSession && !event.data.empty() &&
        event.data[0] == static_cast<std::uint8_t>(MessageType::Rpc)) {
        auto call = DecodeRpcRequest(event.data);
        if (!call) {
            Kick(peer, "undecodable call");
            return;
        }
        RelayCall(peer, conn, *call);
        return;
    }
    auto decoded = DecodeClient(event.data);
    if (!decoded) {
        Kick(peer, "undecodable packet");
        return;
    }
    ClientMessage& message = *decoded;
    // Answered ahead of the state switch because a ping is valid both before and after the join.
    // Without a session the report is empty. A ping does not renew `since`, so pinging alone
    // cannot hold off the join timeout.
    if (std::holds_alternative<Ping>(message)) {
        if (conn.state == State::AwaitHello) {
            Kick(peer, "ping before hello");
            return;
        }
        RoundTrip report;
        if (conn.session) {
            for (const auto& p : conn.session->players)
                report.entries.push_back({p.number, transport_.RoundTripMs(p.peer).value_or(0)});
        }
        SendTo(peer, Channel::Unreliable, report);
        return;
    }
    switch (conn.state) {
    case State::AwaitHello: {
        auto* hello = std::get_if<Hello>(&message);
        if (!hello) {
            Kick(peer, "message before hello");
            return;
        }
        // A mismatch goes through Refuse rather than Kick so that the client is told the reason.
        if (hello->magic != kMagic || hello->version != kVersion) {
            log::Info(kChannel, "peer {} speaks protocol {} (we speak {})", peer, hello->version, kVersion);
            Refuse(peer, "bad protocol version");
            return;
        }
        // `since` is left alone here, so hello and join share one joinTimeout counted from the
        // connect.
        conn.state = State::AwaitJoin;
        return;
    }
    case State::AwaitJoin: {
        auto* join = std::get_if<JoinOrCreate>(&message);
        if (!join) {
            Kick(peer, "message before join");
            return;
        }
        OnJoin(peer, conn, *join);
        return;
    }
    case State::InSession:
        OnSessionMessage(peer, conn, message);
        return;
    }
}

// Finds or creates the named session, adds the peer, then sends it the full state before telling
// the others. Each failure ends in Refuse, which closes the connection, so a client has to
// reconnect to try again.
void SessionServer::OnJoin(PeerId peer, Connection& conn, JoinOrCreate& join) {
    if (join.sessionName.empty()) {
        Refuse(peer, "empty session name");
        return;
    }
    Session* session = directory_->Find(join.sessionName);
    if (!session) {
        // Checked only when creating, since a joiner's capacity is ignored. The minimum of 1 also
        // lets the creator pass the full-session check below, so a new session is not left behind
        // without a player.
        if (join.capacity < 1 || join.capacity > limits::kMaxCapacity) {
            Refuse(peer, "invalid player count");
            return;
        }
        session = directory_->Create(join.sessionName);
        if (!session) {
            Refuse(peer, "server is full");
            return;
        }
        session->properties = std::move(join.properties);
        session->capacity = join.capacity;
        log::Info(kChannel, "session '{}' created for {} players", session->name, session->capacity);
    }
    if (session->players.size() >= session->capacity) {
        Refuse(peer, "session is full");
        return;
    }
    // Must be picked before the push, while the list holds only the other players.
    PlayerId number = session->LowestFreeNumber();
    // Appending here, and erasing in place in RemoveFromSession, keeps `players` in join order.
    session->players.push_back({number, peer, false});
    conn.state = State::InSession;
    conn.session = session;
    conn.player = number;

    // Built after the push, so the player list, and the master chosen from it, take the joiner
    // into account.
    Joined joined;
    joined.localPlayer = number;
    joined.masterPlayer = session->Master();
    joined.capacity = session->capacity;
    joined.properties = session->properties;
    for (const auto& p : session->players)
        joined.players.push_back(p.number);
    joined.firstSerial = session->FirstFreeSerial(number);
    // Joined and the Spawned messages share the reliable ordered channel, so the client knows its
    // number and session before the first object arrives.
    SendTo(peer, Channel::Reliable, joined);
    for (const auto& record : session->objects)
        SendTo(peer, Channel::Reliable, Spawned{record});
    SendToOthers(*session, peer, Channel::Reliable, PlayerJoined{number});
    log::Info(kChannel, "player {} joined '{}' ({} of {})", number, session->name, session->players.size(),
              session->capacity);
}

// Applies one message from a joined player. The returns in the branches leave only the lambda, and
// a request that fails its checks is logged and dropped while the connection stays open.
void SessionServer::OnSessionMessage(PeerId peer, Connection& conn, ClientMessage& message) {
    Session& session = *conn.session;
    const PlayerId sender = conn.player;
    std::visit(
        [&](auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, RpcRequest>) {
                RelayCall(peer, conn, {m.target, m.targetPlayer, m.objectId, m.rpcId, m.reliable, m.payload});
            } else if constexpr (std::is_same_v<T, SpawnRequest>) {
                // The id must carry the sender's number, have a nonzero serial and not be in use
                // in this session. Input authority may be nobody or a number from 1 to
                // kMaxCapacity; whether that player is present is not checked.
                SpawnRecord& rec = m.record;
                // A room's object only from the master client, so what outlives its spawner is the host's.
                bool valid = ObjectIdOwner(rec.objectId) == sender && rec.owner == sender &&
                             (!rec.roomOwned || sender == session.Master()) &&
                             ObjectIdSerial(rec.objectId) != 0 && !rec.templateName.empty() &&
                             !session.FindObject(rec.objectId) &&
                             (rec.inputAuthority == kNoPlayer ||
                              (rec.inputAuthority > 0 &&
                               rec.inputAuthority <= static_cast<PlayerId>(limits::kMaxCapacity)));
                if (!valid || session.objects.size() >= limits::kMaxObjectsPerSession) {
                    log::Warning(kChannel, "player {}: spawn of object {:#x} ('{}') refused", sender,
                                 rec.objectId, rec.templateName);
                    return;
                }
                // The session takes its copy first, because the next line moves the record into
                // the outgoing message.
                session.objects.push_back(rec);
                SendToOthers(session, peer, Channel::Reliable, Spawned{std::move(rec)});
            } else if constexpr (std::is_same_v<T, DespawnRequest>) {
                auto it = std::find_if(session.objects.begin(), session.objects.end(),
                                       [&](const SpawnRecord& r) { return r.objectId == m.objectId; });
                // Compares the current owner, not the number inside the id: after a handover the
                // new owner may despawn the object although its id still names the player who
                // spawned it.
                if (it == session.objects.end() || it->owner != sender) {
                    log::Warning(kChannel, "player {}: despawn of object {:#x} refused", sender, m.objectId);
                    return;
                }
                session.objects.erase(it);
                // Without this, a pose still waiting would be relayed after the others had been
                // told that the object is gone.
                std::erase_if(session.pendingPoses,
                              [&](const PendingPose& p) { return p.state.objectId == m.objectId; });
                SendToOthers(session, peer, Channel::Reliable, Despawned{m.objectId});
            } else if constexpr (std::is_same_v<T, TransformUpdate>) {
                for (const TransformState& state : m.states) {
                    SpawnRecord* rec = session.FindObject(state.objectId);
                    // Only the offending state is skipped; the other states in the same message
                    // still count.
                    if (!rec || rec->owner != sender) {
                        log::Debug(kChannel, "player {}: transform of object {:#x} dropped", sender,
                                   state.objectId);
                        continue;
                    }
                    // The unpacked pose is stored for replay to later joiners, while the packed
                    // state is queued and relayed as it came. The sender is kept with it so
                    // SendPoses can leave out a player's own poses.
                    rec->pose = state.pose.Unpack();
                    session.pendingPoses.push_back({state, sender});
                }
                // Bounded: poses piling up faster than the interval relays them are relayed at once.
                if (session.pendingPoses.size() >= 2 * limits::kMaxObjectsPerSession)
                    SendPoses(session);
            } else if constexpr (std::is_same_v<T, SceneLoadDone>) {
                for (auto& p : session.players)
                    if (p.number == sender)
                        p.sceneLoaded = true;
            } else if constexpr (std::is_same_v<T, Leave>) {
                // The connection stays open in AwaitJoin, so the peer can join again without a new
                // hello, within a fresh joinTimeout.
                RemoveFromSession(conn);
            } else {
                log::Warning(kChannel, "player {}: unexpected message in session dropped", sender);
            }
        },
        message);
}

// Works out the receivers, encodes the call once and sends the same bytes to all of them. The
// sender's number is taken from the connection, not from the packet, so a client cannot choose the
// number it is relayed under.
void SessionServer::RelayCall(PeerId peer, const Connection& conn, const RpcRequestView& call) {
    const Session& session = *conn.session;
    const PlayerId sender = conn.player;
    const Channel ch = call.reliable ? Channel::Reliable : Channel::Unreliable;
    scratch_.clear();
    if (call.target == RpcTargetKind::All) {
        for (const auto& p : session.players)
            if (p.peer != peer)
                scratch_.push_back(p.peer);
    } else {
        const SessionPlayer* target = session.FindPlayer(call.targetPlayer);
        // Any target kind other than All names a single player, and a call addressed to its own
        // sender is dropped like one to an absent player.
        if (!target || target->number == sender) {
            log::Info(kChannel, "player {}: call {} to absent player {} dropped", sender, call.rpcId,
                      call.targetPlayer);
            return;
        }
        scratch_.push_back(target->peer);
    }
    if (scratch_.empty())
        return;
    EncodeRpcRelay({sender, call.target, call.objectId, call.rpcId, call.payload}, relayBuffer_);
    transport_.SendToMany(scratch_, ch, relayBuffer_);
    // Counts receivers, not calls: a call to All in a session of four adds 3.
    relayedCalls_ += scratch_.size();
}

// Takes the player out of its session and settles what it leaves behind, for Leave, a disconnect
// and Kick alike. Outside a session it does nothing, so callers need not check the state first.
void SessionServer::RemoveFromSession(Connection& conn) {
    if (conn.state != State::InSession || !conn.session)
        return;
    Session& session = *conn.session;
    const PlayerId leaving = conn.player;
    // Read before the player is erased; afterwards a change of master could no longer be noticed.
    const PlayerId oldMaster = session.Master();
    // The connection is detached first, so it no longer points at the session if that is removed
    // further down.
    conn.state = State::AwaitJoin;
    conn.session = nullptr;
    conn.player = kNoPlayer;
    conn.since = std::chrono::steady_clock::now();

    auto pit = std::find_if(session.players.begin(), session.players.end(),
                            [&](const SessionPlayer& p) { return p.number == leaving; });
    if (pit == session.players.end())
        return;
    // Copied because the erase invalidates `pit`.
    PeerId peer = pit->peer;
    session.players.erase(pit);

    // The leaver's poses still waiting are not relayed: its objects go or change hands.
    std::erase_if(session.pendingPoses, [&](const PendingPose& p) { return p.sender == leaving; });
    // The leaver's own objects go for everyone, in spawn order; the room's objects it held stay.
    std::vector<NetObjectId> gone;
    // The ids are collected while erasing, and the messages go out once the object list is
    // settled.
    std::erase_if(session.objects, [&](const SpawnRecord& r) {
        if (r.owner != leaving || r.roomOwned)
            return false;
        gone.push_back(r.objectId);
        return true;
    });
    for (NetObjectId id : gone)
        SendToOthers(session, peer, Channel::Reliable, Despawned{id});
    SendToOthers(session, peer, Channel::Reliable, PlayerLeft{leaving});
    log::Info(kChannel, "player {} left '{}'", leaving, session.name);
    // Nobody is left to inherit objects or become master, so the handover below is skipped.
    if (session.players.empty()) {
        log::Info(kChannel, "session '{}' closed", session.name);
        directory_->Remove(session.name); // `session` is gone from here on
        return;
    }
    // Say players 1, 2 and 3 joined in that order and master 1 leaves holding a room object: the
    // others hear PlayerLeft 1, MasterChanged 2, then AuthorityChanged with owner 2.
    const PlayerId master = session.Master();
    if (master != oldMaster)
        SendToOthers(session, peer, Channel::Reliable, MasterChanged{master});
    // In the same step, the room's objects the leaver held go to the master client (the new one
    // when the leaver was the master), in spawn order; an input authority that was the leaver's
    // goes with them.
    for (SpawnRecord& r : session.objects) {
        // Whatever the leaver still owns at this point is room-owned, since its other objects were
        // erased above.
        if (r.owner != leaving)
            continue;
        r.owner = master;
        if (r.inputAuthority == leaving)
            r.inputAuthority = master;
        log::Info(kChannel, "'{}': object {:#x} handed to player {}", session.name, r.objectId, master);
        SendToOthers(session, peer, Channel::Reliable,
                     AuthorityChanged{r.objectId, r.owner, r.inputAuthority});
    }
}

// Only for peers outside a session, as the entry is erased without RemoveFromSession. The flushing
// disconnect lets the reason arrive before the close, and the entry has to be erased here because
// the transport reports no Disconnected event for it.
void SessionServer::Refuse(PeerId peer, const char* reason) {
    log::Warning(kChannel, "peer {} refused: {}", peer, reason);
    SendTo(peer, Channel::Reliable, Refused{reason});
    transport_.Disconnect(peer, true);
    connections_.erase(peer);
}

// Closes at once without telling the peer why; the reason is only logged. Works in any state,
// because the player is first taken out of its session and the others are informed.
void SessionServer::Kick(PeerId peer, const char* why) {
    log::Warning(kChannel, "peer {} disconnected: {}", peer, why);
    auto it = connections_.find(peer);
    if (it != connections_.end()) {
        RemoveFromSession(it->second);
        connections_.erase(it);
    }
    transport_.Disconnect(peer, false);
}

void SessionServer::SendTo(PeerId peer, Channel channel, const ServerMessage& message) {
    auto bytes = EncodeServer(message);
    transport_.Send(peer, channel, bytes);
}

// Encodes once for all receivers, and not at all when there are none. It overwrites scratch_, so a
// caller must not keep a peer list there across this call.
void SessionServer::SendToOthers(const Session& session, PeerId except, Channel channel,
                                 const ServerMessage& m) {
    scratch_.clear();
    for (const auto& p : session.players)
        if (p.peer != except)
            scratch_.push_back(p.peer);
    if (scratch_.empty())
        return;
    auto bytes = EncodeServer(m);
    transport_.SendToMany(scratch_, channel, bytes);
}

void SessionServer::CloseIdleConnections(std::chrono::steady_clock::time_point now) {
    // Collected first because Kick erases from connections_, which would break the loop walking
    // it.
    std::vector<PeerId> idle;
    for (const auto& [peer, conn] : connections_)
        if (conn.state != State::InSession && now - conn.since > config_.joinTimeout)
            idle.push_back(peer);
    for (PeerId peer : idle)
        Kick(peer, "no session joined in time");
}

void SessionServer::SendPendingPoses() {
    // Sessions are reached through their players' connections; each once.
    std::unordered_set<Session*> done;
    for (auto& [peer, conn] : connections_)
        if (conn.session && !conn.session->pendingPoses.empty() && done.insert(conn.session).second)
            SendPoses(*conn.session);
}

// Sends each player the waiting poses of the others in arrival order, then empties the queue. Also
// called straight from OnSessionMessage when the queue grows too long between intervals.
void SessionServer::SendPoses(Session& session) {
    TransformRelay& relay = poseScratch_;
    for (const SessionPlayer& player : session.players) {
        relay.states.clear();
        for (const PendingPose& pending : session.pendingPoses) {
            if (pending.sender == player.number)
                continue; // its own
            relay.states.push_back(pending.state);
            // A full message goes out at once and the rest follows after the loop. If the limit
            // were 20, 45 poses would go as 20, 20 and 5, and 40 as two messages with no empty
            // third.
            if (relay.states.size() == kMaxPosesPerMessage) {
                SendTo(player.peer, Channel::Unreliable, relay);
                relay.states.clear();
            }
        }
        if (!relay.states.empty())
            SendTo(player.peer, Channel::Unreliable, relay);
    }
    // Cleared only after the last player, since every player is served from the same queue.
    session.pendingPoses.clear();
}

void SessionServer::SendRoundTrips() {
    // Sessions are reached through their players' connections; report each session once.
    std::unordered_set<const Session*> done;
    for (auto& [peer, conn] : connections_) {
        if (!conn.session || !done.insert(conn.session).second)
            continue;
        // A player whose transport has no estimate is reported as 0 ms.
        RoundTrip report;
        for (const auto& p : conn.session->players)
            report.entries.push_back({p.number, transport_.RoundTripMs(p.peer).value_or(0)});
        SendToOthers(*conn.session, 0, Channel::Unreliable, report);
    }
}

} // namespace engine::net

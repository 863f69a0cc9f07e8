#include "engine/net/EnetTransport.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <enet/enet.h>
#include <mutex>

namespace engine::net {
namespace {

constexpr const char* kChannel = "net";

// A connection whose reliable traffic (ENet's pings every 0.5 s included) goes unanswered is closed.
// ENet checks this only when a resend falls due, and the resend interval doubles from about the
// round trip each time, so the close comes at the first such check past kTimeoutMinimumMs (once its
// retries are spent), or past kTimeoutMaximumMs on slow links: measured on loopback, 2.6 to 3.1 s
// after the last word from the other side. ENet's own defaults (5 and 30 s) kept a player up to
// half a minute in a dead session. Applied once a connection is made, so a connection attempt is
// bounded by the caller's timeout instead.
constexpr enet_uint32 kTimeoutLimit = 32; // ENet's default retry count
constexpr enet_uint32 kTimeoutMinimumMs = 2000;
constexpr enet_uint32 kTimeoutMaximumMs = 5000;

bool InitEnet() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        if (ok)
            std::atexit(enet_deinitialize);
        else
            log::Error(kChannel, "ENet failed to initialise");
    });
    return ok;
}

PeerId IdOf(ENetPeer* peer) {
    return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
}

ENetPacket* MakePacket(Channel channel, std::span<const std::uint8_t> data) {
    enet_uint32 flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    return enet_packet_create(data.data(), data.size(), flags);
}

} // namespace

std::unique_ptr<EnetTransport> EnetTransport::Listen(const std::string& bindAddress, std::uint16_t port,
                                                     std::size_t maxPeers) {
    if (!InitEnet())
        return nullptr;
    ENetAddress address{};
    address.port = port;
    if (bindAddress.empty() || bindAddress == "0.0.0.0") {
        address.host = ENET_HOST_ANY;
    } else if (enet_address_set_host_ip(&address, bindAddress.c_str()) != 0 &&
               enet_address_set_host(&address, bindAddress.c_str()) != 0) {
        log::Error(kChannel, "cannot use bind address '{}'", bindAddress);
        return nullptr;
    }
    std::unique_ptr<EnetTransport> t(new EnetTransport());
    t->host_ = enet_host_create(&address, maxPeers, kChannelCount, 0, 0);
    if (!t->host_) {
        log::Error(kChannel, "cannot listen on {}:{}", bindAddress, port);
        return nullptr;
    }
    t->host_->maximumPacketSize = limits::kMaxMessageBytes;
    t->host_->maximumWaitingData = 4 * limits::kMaxMessageBytes;
    return t;
}

std::unique_ptr<EnetTransport> EnetTransport::Connect(const std::string& host, std::uint16_t port) {
    if (!InitEnet())
        return nullptr;
    ENetAddress address{};
    address.port = port;
    if (enet_address_set_host(&address, host.c_str()) != 0) {
        log::Warning(kChannel, "cannot resolve '{}'", host);
        return nullptr;
    }
    std::unique_ptr<EnetTransport> t(new EnetTransport());
    t->host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!t->host_) {
        log::Error(kChannel, "cannot create a client host");
        return nullptr;
    }
    t->host_->maximumPacketSize = limits::kMaxMessageBytes;
    t->host_->maximumWaitingData = 64 * limits::kMaxMessageBytes;
    ENetPeer* peer = enet_host_connect(t->host_, &address, kChannelCount, 0);
    if (!peer) {
        log::Error(kChannel, "no free peer to connect to {}:{}", host, port);
        return nullptr;
    }
    t->serverPeer_ = t->Register(peer);
    return t;
}

EnetTransport::~EnetTransport() {
    if (!host_)
        return;
    for (auto& [id, peer] : peers_)
        enet_peer_disconnect_now(peer, 0);
    enet_host_destroy(host_);
}

PeerId EnetTransport::Register(ENetPeer* peer) {
    PeerId id = nextId_++;
    if (nextId_ == 0)
        nextId_ = 1;
    peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    peers_[id] = peer;
    return id;
}

void EnetTransport::Send(PeerId peer, Channel channel, std::span<const std::uint8_t> data) {
    auto it = peers_.find(peer);
    if (it == peers_.end())
        return;
    ENetPacket* packet = MakePacket(channel, data);
    if (packet && enet_peer_send(it->second, static_cast<enet_uint8>(channel), packet) != 0)
        enet_packet_destroy(packet);
}

void EnetTransport::SendToMany(std::span<const PeerId> peers, Channel channel,
                               std::span<const std::uint8_t> data) {
    if (peers.empty())
        return;
    // One packet shared by every peer; ENet frees it when the last reference is sent.
    ENetPacket* packet = MakePacket(channel, data);
    if (!packet)
        return;
    for (PeerId p : peers) {
        auto it = peers_.find(p);
        if (it != peers_.end())
            enet_peer_send(it->second, static_cast<enet_uint8>(channel), packet);
    }
    if (packet->referenceCount == 0)
        enet_packet_destroy(packet);
}

bool EnetTransport::Translate(const ENetEvent& ev, TransportEvent& out) {
    switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT:
        enet_peer_timeout(ev.peer, kTimeoutLimit, kTimeoutMinimumMs, kTimeoutMaximumMs);
        // ENet's packet throttle drops unreliable packets whenever the round trip varies, even on
        // loopback; poses are few and small, and a dropped one shows as a stutter: never slow down.
        enet_peer_throttle_configure(ev.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                     ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
        out.kind = TransportEvent::Kind::Connected;
        out.peer = ev.peer->data ? IdOf(ev.peer) : Register(ev.peer);
        out.data.clear();
        return true;
    case ENET_EVENT_TYPE_DISCONNECT:
        if (!ev.peer->data)
            return false; // closed by us already
        out.kind = TransportEvent::Kind::Disconnected;
        out.peer = IdOf(ev.peer);
        out.data.clear();
        peers_.erase(out.peer);
        ev.peer->data = nullptr;
        return true;
    case ENET_EVENT_TYPE_RECEIVE: {
        bool keep = ev.peer->data && ev.channelID < kChannelCount;
        if (keep) {
            out.kind = TransportEvent::Kind::Received;
            out.peer = IdOf(ev.peer);
            out.channel = static_cast<Channel>(ev.channelID);
            out.data.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength); // reuses capacity
        }
        enet_packet_destroy(ev.packet);
        return keep;
    }
    case ENET_EVENT_TYPE_NONE:
        break;
    }
    return false;
}

bool EnetTransport::Next(TransportEvent& out, std::uint32_t timeoutMs) {
    ENetEvent ev;
    // First what ENet has already received, then one round of socket work.
    for (int round = 0; round < 2; ++round) {
        int rc = round == 0 ? enet_host_check_events(host_, &ev) : enet_host_service(host_, &ev, timeoutMs);
        while (rc > 0) {
            if (Translate(ev, out))
                return true;
            rc = enet_host_check_events(host_, &ev);
        }
        if (rc < 0)
            log::Warning(kChannel, "ENet service failed");
    }
    return false;
}

bool EnetTransport::Poll(TransportEvent& out) {
    return Next(out, 0);
}

bool EnetTransport::Wait(TransportEvent& out, std::uint32_t timeoutMs) {
    return Next(out, timeoutMs);
}

void EnetTransport::Flush() {
    enet_host_flush(host_);
}

void EnetTransport::Disconnect(PeerId peer, bool flushFirst) {
    auto it = peers_.find(peer);
    if (it == peers_.end())
        return;
    ENetPeer* p = it->second;
    p->data = nullptr;
    peers_.erase(it);
    if (flushFirst)
        enet_peer_disconnect_later(p, 0);
    else
        enet_peer_disconnect(p, 0);
}

std::optional<std::uint32_t> EnetTransport::RoundTripMs(PeerId peer) const {
    auto it = peers_.find(peer);
    if (it == peers_.end())
        return std::nullopt;
    return it->second->roundTripTime;
}

std::uint16_t EnetTransport::Port() const {
    return host_ ? host_->address.port : 0;
}

} // namespace engine::net

/*
 * Joins client transports to a single server transport inside the process. The hub and its
 * transports share one state object, whose mutex is held while the latency changes or links are
 * made. Listen must come before Connect, or the client is queued a Disconnected event instead of a
 * connection.
 */
#include "engine/net/InProcessHub.h"

#include "engine/net/InProcessShared.h"
#include "engine/net/InProcessTransport.h"

namespace engine::net {

InProcessHub::InProcessHub(std::chrono::milliseconds oneWayLatency)
    : shared_(std::make_shared<InProcessShared>()) {
    shared_->latency = oneWayLatency;
}

InProcessHub::~InProcessHub() = default;

void InProcessHub::SetLatency(std::chrono::milliseconds oneWay) {
    std::lock_guard lock(shared_->mutex);
    shared_->latency = oneWay;
}

std::unique_ptr<InProcessTransport> InProcessHub::Listen() {
    std::lock_guard lock(shared_->mutex);
    if (shared_->server)
        return nullptr;
    auto t = std::make_unique<InProcessTransport>(shared_);
    shared_->server = t.get();
    return t;
}

std::unique_ptr<InProcessTransport> InProcessHub::Connect() {
    auto client = std::make_unique<InProcessTransport>(shared_);
    std::lock_guard lock(shared_->mutex);
    InProcessTransport* server = shared_->server;
    // The server's id for this client does not exist yet, so the link starts with 0 and
    // SetLinkRemotePeer fills it in below.
    PeerId serverPeer = client->AddLink(server, 0);
    client->SetServerPeer(serverPeer);
    if (!server) {
        client->Enqueue({TransportEvent::Kind::Disconnected, serverPeer, Channel::Reliable, {}});
        return client;
    }
    PeerId clientPeer = server->AddLink(client.get(), serverPeer);
    client->SetLinkRemotePeer(serverPeer, clientPeer);
    // Both ends are linked before either is told of the connection.
    client->Enqueue({TransportEvent::Kind::Connected, serverPeer, Channel::Reliable, {}});
    server->Enqueue({TransportEvent::Kind::Connected, clientPeer, Channel::Reliable, {}});
    return client;
}

} // namespace engine::net

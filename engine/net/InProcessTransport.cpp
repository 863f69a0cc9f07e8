/*
 * Moves packets between endpoints by pushing events straight into the other side's inbox. Send
 * finds the link and queues on its remote, whose Poll hands the event out once it is due. The
 * links and inboxes of both sides and the latency are guarded by the single mutex in the shared
 * state, so one lock covers an action that touches two endpoints.
 */
#include "engine/net/InProcessTransport.h"

#include "engine/net/InProcessShared.h"

namespace engine::net {

InProcessTransport::InProcessTransport(std::shared_ptr<InProcessShared> shared)
    : shared_(std::move(shared)) {}

// Links are dropped under the lock so that no remote keeps a pointer to this endpoint; the remotes
// are told with a Disconnected event.
InProcessTransport::~InProcessTransport() {
    std::lock_guard lock(shared_->mutex);
    while (!links_.empty())
        DropLinkLocked(links_.begin()->first, true);
    if (shared_->server == this)
        shared_->server = nullptr;
}

PeerId InProcessTransport::AddLink(InProcessTransport* remote, PeerId remotePeer) {
    PeerId id = nextPeer_++;
    links_[id] = Link{remote, remotePeer};
    return id;
}

// The caller holds the mutex. Due times never decrease along the queue: with a packet due at 100
// ms and the latency cut to 10 ms at time 20, the next is due at 100, not 30.
void InProcessTransport::Enqueue(TransportEvent event) {
    auto due = std::chrono::steady_clock::now() + shared_->latency;
    if (!inbox_.empty() && inbox_.back().due > due)
        due = inbox_.back().due; // keep arrival order if the latency was lowered
    inbox_.push_back({due, std::move(event)});
}

void InProcessTransport::Send(PeerId peer, Channel channel, std::span<const std::uint8_t> data) {
    std::lock_guard lock(shared_->mutex);
    auto it = links_.find(peer);
    if (it == links_.end() || !it->second.remote)
        return;
    TransportEvent e;
    e.kind = TransportEvent::Kind::Received;
    e.peer = it->second.remotePeer;
    e.channel = channel;
    e.data.assign(data.begin(), data.end());
    it->second.remote->Enqueue(std::move(e));
}

bool InProcessTransport::Poll(TransportEvent& out) {
    std::lock_guard lock(shared_->mutex);
    // Looking at the front is enough, because no later entry is due earlier.
    if (inbox_.empty() || inbox_.front().due > std::chrono::steady_clock::now())
        return false;
    out = std::move(inbox_.front().event);
    inbox_.pop_front();
    return true;
}

// Removes both halves of a link. The remote learns of it through its inbox, while this side gets
// no event.
void InProcessTransport::DropLinkLocked(PeerId local, bool notifyRemote) {
    auto it = links_.find(local);
    if (it == links_.end())
        return;
    Link link = it->second;
    links_.erase(it);
    if (!link.remote)
        return;
    link.remote->links_.erase(link.remotePeer);
    if (notifyRemote)
        link.remote->Enqueue({TransportEvent::Kind::Disconnected, link.remotePeer, Channel::Reliable, {}});
}

void InProcessTransport::Disconnect(PeerId peer, bool flushFirst) {
    // Packets already sent sit in the remote's queue ahead of the disconnect either way.
    (void)flushFirst;
    std::lock_guard lock(shared_->mutex);
    DropLinkLocked(peer, true);
}

std::optional<std::uint32_t> InProcessTransport::RoundTripMs(PeerId peer) const {
    std::lock_guard lock(shared_->mutex);
    if (!links_.contains(peer))
        return std::nullopt;
    return static_cast<std::uint32_t>(2 * shared_->latency.count());
}

} // namespace engine::net

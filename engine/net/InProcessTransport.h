/*
 * An endpoint keeps a table of links to other endpoints and an inbox of timed events that they
 * fill. The two ends number a link independently, so each link also stores the number the other
 * end uses for it. The hub-facing methods take no lock themselves: AddLink, SetLinkRemotePeer and
 * Enqueue rely on the caller holding the shared mutex.
 */
#pragma once
// One endpoint of an InProcessHub (made by InProcessHub::Listen or Connect).

#include "engine/net/Transport.h"

#include <chrono>
#include <deque>
#include <memory>
#include <unordered_map>

namespace engine::net {

struct InProcessShared;

class InProcessTransport final : public Transport {
public:
    ~InProcessTransport() override;
    InProcessTransport(const InProcessTransport&) = delete;
    InProcessTransport& operator=(const InProcessTransport&) = delete;

    void Send(PeerId peer, Channel channel, std::span<const std::uint8_t> data) override;
    bool Poll(TransportEvent& out) override;
    void Flush() override {}
    void Disconnect(PeerId peer, bool flushFirst) override;
    std::optional<std::uint32_t> RoundTripMs(PeerId peer) const override;

    PeerId ServerPeer() const { return serverPeer_; }

    // Internal to the hub.
    struct Pending {
        std::chrono::steady_clock::time_point due;
        TransportEvent event;
    };
    struct Link {
        InProcessTransport* remote = nullptr;
        PeerId remotePeer = 0; // how the remote names this endpoint
    };
    explicit InProcessTransport(std::shared_ptr<InProcessShared> shared);
    PeerId AddLink(InProcessTransport* remote, PeerId remotePeer);
    // Fills in the far end's number once that end has made its own link. The local link must exist
    // already, since an unknown number would create one with no remote.
    void SetLinkRemotePeer(PeerId local, PeerId remotePeer) { links_[local].remotePeer = remotePeer; }
    void Enqueue(TransportEvent event);
    void SetServerPeer(PeerId peer) { serverPeer_ = peer; }

private:
    void DropLinkLocked(PeerId local, bool notifyRemote);

    std::shared_ptr<InProcessShared> shared_;
    std::unordered_map<PeerId, Link> links_;
    std::deque<Pending> inbox_;
    // Counts from 1 because 0 is not a valid peer.
    PeerId nextPeer_ = 1;
    PeerId serverPeer_ = 0;
};

} // namespace engine::net

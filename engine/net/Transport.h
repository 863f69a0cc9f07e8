#pragma once
// What the session layer needs of a network: connections named by PeerId, packets on a reliable
// ordered channel and an unreliable sequenced one, events polled from the owning thread, and a
// round-trip time per connection. A server transport accepts many peers; a client transport has
// one peer, the server, named by the id its factory returns.

#include "engine/net/NetTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine::net {

struct TransportEvent {
    enum class Kind { Connected, Disconnected, Received };
    Kind kind = Kind::Received;
    PeerId peer = 0;
    Channel channel = Channel::Reliable;
    std::vector<std::uint8_t> data; // for Received
};

class Transport {
public:
    virtual ~Transport() = default;

    // Queues a packet; unknown or closed peers are ignored.
    virtual void Send(PeerId peer, Channel channel, std::span<const std::uint8_t> data) = 0;
    // The same packet to several peers (one copy where the transport allows).
    virtual void SendToMany(std::span<const PeerId> peers, Channel channel,
                            std::span<const std::uint8_t> data);
    // Services the network and hands out the next event; false when there is none right now.
    virtual bool Poll(TransportEvent& out) = 0;
    // Pushes queued packets out now (Poll does this too).
    virtual void Flush() = 0;
    // Closes a connection. With flushFirst, packets already queued are delivered before it closes.
    // No Disconnected event is reported for a connection closed this way.
    virtual void Disconnect(PeerId peer, bool flushFirst) = 0;
    // Current round-trip estimate in milliseconds, or none for an unknown peer.
    virtual std::optional<std::uint32_t> RoundTripMs(PeerId peer) const = 0;
};

} // namespace engine::net

/*
 * Tallies the traffic to one watched peer, then hands each send on to the inner transport
 * unchanged. Seen picks that peer from the first connection event, whether Poll or the caller
 * supplies it, so sends made before then are not tallied.
 */
#include "bench/combat/CountingTransport.h"

#include "engine/net/Protocol.h"

#include <algorithm>

using engine::net::protocol::MessageType;

void CountingTransport::Count(std::span<const std::uint8_t> data) {
    Kind kind = Other;
    if (!data.empty()) {
        switch (static_cast<MessageType>(data[0])) {
        case MessageType::TransformRelay:
            kind = Poses;
            // A pose message whose second byte is 3 adds 3 here but 1 to messages_[Poses]. A
            // one-byte message adds no poses.
            if (data.size() > 1)
                poses_ += data[1]; // the count byte
            break;
        case MessageType::RpcRelay:
            kind = Calls;
            break;
        case MessageType::RoundTrip:
            kind = RoundTrips;
            break;
        default:
            break;
        }
    }
    bytes_[kind] += data.size();
    ++messages_[kind];
}

void CountingTransport::Send(engine::net::PeerId peer, engine::net::Channel channel,
                             std::span<const std::uint8_t> data) {
    if (peer == watched_.load())
        Count(data);
    inner_.Send(peer, channel, data);
}

void CountingTransport::SendToMany(std::span<const engine::net::PeerId> peers, engine::net::Channel channel,
                                   std::span<const std::uint8_t> data) {
    // One call counts once: 100 bytes to 16 peers adds 100, not 1600.
    if (std::find(peers.begin(), peers.end(), watched_.load()) != peers.end())
        Count(data);
    inner_.SendToMany(peers, channel, data);
}

void CountingTransport::Seen(const engine::net::TransportEvent& event) {
    // Zero means no peer is watched yet, so the exchange succeeds only for the first connection.
    engine::net::PeerId none = 0;
    if (event.kind == engine::net::TransportEvent::Kind::Connected)
        watched_.compare_exchange_strong(none, event.peer);
}

bool CountingTransport::Poll(engine::net::TransportEvent& out) {
    if (!inner_.Poll(out))
        return false;
    Seen(out);
    return true;
}

/*
 * Default SendToMany for transports without their own: one Send per peer, in order.
 */
#include "engine/net/Transport.h"

namespace engine::net {

void Transport::SendToMany(std::span<const PeerId> peers, Channel channel,
                           std::span<const std::uint8_t> data) {
    for (PeerId p : peers)
        Send(p, channel, data);
}

} // namespace engine::net

#pragma once
// Transport over ENet (UDP). Channel 0 is reliable and ordered, channel 1 unreliable and sequenced.
// Poll() services the host without blocking; call it every frame (ENet misses disconnects when it
// is not serviced often). Packets larger than limits::kMaxMessageBytes are refused by the host.

#include "engine/net/Transport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace engine::net {

class EnetTransport final : public Transport {
public:
    // A listening host on bindAddress:port (port 0 picks a free one; see Port()). None on failure.
    static std::unique_ptr<EnetTransport> Listen(const std::string& bindAddress, std::uint16_t port,
                                                 std::size_t maxPeers);
    // A client host connecting to host:port. The server's peer id is ServerPeer(); a Connected or a
    // Disconnected event for it follows. None when the address does not resolve.
    static std::unique_ptr<EnetTransport> Connect(const std::string& host, std::uint16_t port);

    ~EnetTransport() override;
    EnetTransport(const EnetTransport&) = delete;
    EnetTransport& operator=(const EnetTransport&) = delete;

    void Send(PeerId peer, Channel channel, std::span<const std::uint8_t> data) override;
    void SendToMany(std::span<const PeerId> peers, Channel channel,
                    std::span<const std::uint8_t> data) override;
    bool Poll(TransportEvent& out) override;
    void Flush() override;
    void Disconnect(PeerId peer, bool flushFirst) override;
    std::optional<std::uint32_t> RoundTripMs(PeerId peer) const override;

    std::uint16_t Port() const;
    PeerId ServerPeer() const { return serverPeer_; }
    // Waits up to timeoutMs for network activity, then services like Poll (for server loops).
    bool Wait(TransportEvent& out, std::uint32_t timeoutMs);

private:
    EnetTransport() = default;
    bool Next(TransportEvent& out, std::uint32_t timeoutMs);
    bool Translate(const _ENetEvent& ev, TransportEvent& out);
    PeerId Register(_ENetPeer* peer);

    _ENetHost* host_ = nullptr;
    PeerId nextId_ = 1;
    PeerId serverPeer_ = 0;
    std::unordered_map<PeerId, _ENetPeer*> peers_;
};

} // namespace engine::net

#pragma once
// A server transport that passes everything on to another one and counts what is sent to one
// watched connection, by kind of message: poses, remote calls, round-trip reports, the rest.
// The counts may be read from another thread while the server runs.

#include "engine/net/Transport.h"

#include <array>
#include <atomic>
#include <cstdint>

class CountingTransport final : public engine::net::Transport {
public:
    enum Kind { Poses, Calls, RoundTrips, Other, KindCount };
    struct Counts {
        std::uint64_t bytes = 0;
        std::uint64_t messages = 0;
    };

    explicit CountingTransport(engine::net::Transport& inner) : inner_(inner) {}

    // The first connection to arrive (through Poll or Seen) is the watched one.
    void Seen(const engine::net::TransportEvent& event);
    engine::net::PeerId Watched() const { return watched_; }
    Counts Sent(Kind kind) const { return {bytes_[kind].load(), messages_[kind].load()}; }
    // Poses sent to the watched connection (a pose message carries several).
    std::uint64_t PosesSent() const { return poses_.load(); }

    void Send(engine::net::PeerId peer, engine::net::Channel channel,
              std::span<const std::uint8_t> data) override;
    void SendToMany(std::span<const engine::net::PeerId> peers, engine::net::Channel channel,
                    std::span<const std::uint8_t> data) override;
    bool Poll(engine::net::TransportEvent& out) override;
    void Flush() override { inner_.Flush(); }
    void Disconnect(engine::net::PeerId peer, bool flushFirst) override {
        inner_.Disconnect(peer, flushFirst);
    }
    std::optional<std::uint32_t> RoundTripMs(engine::net::PeerId peer) const override {
        return inner_.RoundTripMs(peer);
    }

private:
    void Count(std::span<const std::uint8_t> data);

    engine::net::Transport& inner_;
    std::atomic<engine::net::PeerId> watched_{0};
    std::array<std::atomic<std::uint64_t>, KindCount> bytes_{};
    std::array<std::atomic<std::uint64_t>, KindCount> messages_{};
    std::atomic<std::uint64_t> poses_{0};
};

#pragma once
// A UDP relay between one client and the session server on loopback that counts the datagrams
// and bytes going each way: what the client's socket really receives, ENet's own headers
// included. The client connects to Port() instead of the server's port. It runs on its own
// thread, so it adds no delay of the benchmark's frames.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

class UdpTap {
public:
    struct Counts {
        std::uint64_t bytes = 0;
        std::uint64_t datagrams = 0;
    };

    // None when a socket cannot be opened.
    static std::unique_ptr<UdpTap> Open(std::uint16_t serverPort);
    ~UdpTap();
    UdpTap(const UdpTap&) = delete;
    UdpTap& operator=(const UdpTap&) = delete;

    std::uint16_t Port() const { return port_; }
    // From the server to the client (what the client receives), and the other way.
    Counts ToClient() const { return {toClientBytes_.load(), toClientDatagrams_.load()}; }
    Counts ToServer() const { return {toServerBytes_.load(), toServerDatagrams_.load()}; }

private:
    UdpTap() = default;
    void Run();

    int clientSide_ = -1; // bound to Port(), where the client sends
    int serverSide_ = -1; // connected to the server
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<std::uint64_t> toClientBytes_{0};
    std::atomic<std::uint64_t> toClientDatagrams_{0};
    std::atomic<std::uint64_t> toServerBytes_{0};
    std::atomic<std::uint64_t> toServerDatagrams_{0};
};

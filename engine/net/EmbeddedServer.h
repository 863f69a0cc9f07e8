#pragma once
// A session server on ENet inside the game's process, so one command plays a full match.
// Drive it with Poll() from the main thread, or let it run on its own thread (StartThread): it
// hands nothing to game code, so no locking is needed either way.

#include "engine/net/EnetTransport.h"
#include "engine/net/SessionServer.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace engine::net {

class EmbeddedServer {
public:
    // Listens on bindAddress:port (port 0 picks a free one). None when the port cannot be opened.
    static std::unique_ptr<EmbeddedServer> Start(std::uint16_t port = 0,
                                                 const std::string& bindAddress = "127.0.0.1",
                                                 SessionServerConfig config = {},
                                                 std::size_t maxPeers = 1024);
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    std::uint16_t Port() const { return transport_->Port(); }
    // Handles what has arrived; returns at once. Not while the thread runs.
    void Poll();
    // Waits up to timeoutMs for traffic, then handles it.
    void PollWait(std::uint32_t timeoutMs);
    void StartThread();
    void Stop(); // joins the thread, if any

    const SessionServer& Server() const { return *server_; }

private:
    EmbeddedServer() = default;

    std::unique_ptr<EnetTransport> transport_;
    std::unique_ptr<SessionServer> server_;
    std::thread thread_;
    std::atomic<bool> running_{false};
};

} // namespace engine::net

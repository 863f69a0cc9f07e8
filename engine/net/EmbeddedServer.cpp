/*
 * Runs a session server over an ENet transport, serviced either by the caller or by a background
 * thread that loops on PollWait until the running flag clears. Destruction stops and joins that
 * thread before the members go away.
 */
#include "engine/net/EmbeddedServer.h"

#include "engine/core/Log.h"

namespace engine::net {

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(std::uint16_t port, const std::string& bindAddress,
                                                      SessionServerConfig config, std::size_t maxPeers) {
    auto transport = EnetTransport::Listen(bindAddress, port, maxPeers);
    if (!transport)
        return nullptr;
    std::unique_ptr<EmbeddedServer> s(new EmbeddedServer());
    s->transport_ = std::move(transport);
    s->server_ = std::make_unique<SessionServer>(*s->transport_, config);
    log::Info("server", "session server on {}:{}", bindAddress, s->Port());
    return s;
}

EmbeddedServer::~EmbeddedServer() {
    Stop();
}

void EmbeddedServer::Poll() {
    server_->Service();
}

void EmbeddedServer::PollWait(std::uint32_t timeoutMs) {
    TransportEvent event;
    // Wait takes the event off the transport, so it must be handed on here; Service runs even
    // after a timeout.
    if (transport_->Wait(event, timeoutMs))
        server_->Handle(event);
    server_->Service();
}

void EmbeddedServer::StartThread() {
    // A second call finds the flag already set and starts no second thread.
    if (running_.exchange(true))
        return;
    thread_ = std::thread([this] {
        while (running_.load(std::memory_order_relaxed))
            PollWait(5);
    });
}

void EmbeddedServer::Stop() {
    running_ = false;
    if (thread_.joinable())
        thread_.join();
}

} // namespace engine::net

#pragma once
// A network inside the process: a server endpoint and any number of client endpoints exchanging
// the same packets as over ENet, through queues, with no sockets. A fixed one-way latency can be
// simulated (packets become visible to Poll only once it has passed). Safe to use from several
// threads; every endpoint is still polled by one thread.

#include <chrono>
#include <memory>

namespace engine::net {

class InProcessTransport;
struct InProcessShared;

class InProcessHub {
public:
    explicit InProcessHub(std::chrono::milliseconds oneWayLatency = std::chrono::milliseconds(0));
    ~InProcessHub();
    InProcessHub(const InProcessHub&) = delete;
    InProcessHub& operator=(const InProcessHub&) = delete;

    void SetLatency(std::chrono::milliseconds oneWay);
    // The server endpoint; a hub has at most one at a time (none if one is alive).
    std::unique_ptr<InProcessTransport> Listen();
    // A client endpoint; its server is ServerPeer(). With no server listening it reports
    // Disconnected for that peer.
    std::unique_ptr<InProcessTransport> Connect();

private:
    std::shared_ptr<InProcessShared> shared_;
};

} // namespace engine::net

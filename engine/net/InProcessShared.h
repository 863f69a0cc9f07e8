#pragma once
// State shared by an InProcessHub and its endpoints (internal to the in-process transport).

#include <chrono>
#include <mutex>

namespace engine::net {

class InProcessTransport;

struct InProcessShared {
    std::mutex mutex;
    std::chrono::milliseconds latency{0};
    InProcessTransport* server = nullptr;
};

} // namespace engine::net

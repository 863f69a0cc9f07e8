#pragma once
// Shared pieces of the session tests: the two server set-ups (loopback ENet and in-process), a
// listener that records events, and pumping until a condition holds or a deadline passes.

#include "engine/net/EmbeddedServer.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/InProcessHub.h"
#include "engine/net/InProcessTransport.h"
#include "engine/net/SessionRunner.h"
#include "engine/net/SessionServer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

using namespace engine::net;

struct EnetBackend {
    static constexpr const char* kName = "enet";
    std::unique_ptr<EmbeddedServer> server;

    void Start(SessionServerConfig config = {}) { server = EmbeddedServer::Start(0, "127.0.0.1", config); }
    void Configure(StartGameArgs& args) const {
        args.address = "127.0.0.1";
        args.port = server->Port();
    }
    void Pump() { server->Poll(); }
    const SessionServer& Server() const { return server->Server(); }
    std::unique_ptr<Transport> RawClient(PeerId& serverPeer) const {
        auto t = EnetTransport::Connect("127.0.0.1", server->Port());
        serverPeer = t->ServerPeer();
        return t;
    }
    void StopServer() { server.reset(); }
    // A server that takes connections and never answers (never serviced at all).
    void StartSilent() {
        server.reset();
        silent = EnetTransport::Listen("127.0.0.1", 0, 8);
    }
    void ConfigureSilent(StartGameArgs& args) const {
        args.address = "127.0.0.1";
        args.port = silent->Port();
    }
    std::unique_ptr<EnetTransport> silent;
};

struct InProcessBackend {
    static constexpr const char* kName = "inprocess";
    std::unique_ptr<InProcessHub> hub = std::make_unique<InProcessHub>(std::chrono::milliseconds(1));
    std::unique_ptr<InProcessTransport> transport;
    std::unique_ptr<SessionServer> server;

    void Start(SessionServerConfig config = {}) {
        transport = hub->Listen();
        server = std::make_unique<SessionServer>(*transport, config);
    }
    void Configure(StartGameArgs& args) const { args.hub = hub.get(); }
    void Pump() { server->Service(); }
    const SessionServer& Server() const { return *server; }
    std::unique_ptr<Transport> RawClient(PeerId& serverPeer) const {
        auto t = hub->Connect();
        serverPeer = t->ServerPeer();
        return t;
    }
    void StopServer() {
        server.reset();
        transport.reset();
    }
    // A server endpoint that takes connections, with no session server behind it.
    void StartSilent() {
        StopServer();
        transport = hub->Listen();
    }
    void ConfigureSilent(StartGameArgs& args) const { args.hub = hub.get(); }
};

// Records every session event in arrival order: by kind, and all kinds in one `sequence`.
struct Recorder : SessionListener {
    std::vector<PlayerId> joined, left, masters;
    std::vector<protocol::SpawnRecord> spawned;
    std::vector<NetObjectId> despawned;
    std::vector<protocol::SpawnRecord> handed; // objects handed to another owner, as they are now
    int sceneLoads = 0;
    std::vector<ShutdownReason> shutdowns;
    std::vector<std::string> sequence;

    void OnPlayerJoined(SessionRunner&, PlayerId p) override {
        joined.push_back(p);
        sequence.push_back("joined " + std::to_string(p));
    }
    void OnPlayerLeft(SessionRunner&, PlayerId p) override {
        left.push_back(p);
        sequence.push_back("left " + std::to_string(p));
    }
    void OnMasterChanged(SessionRunner&, PlayerId p) override {
        masters.push_back(p);
        sequence.push_back("master " + std::to_string(p));
    }
    void OnSceneLoadDone(SessionRunner&) override {
        ++sceneLoads;
        sequence.push_back("scene loaded");
    }
    void OnShutdown(SessionRunner&, ShutdownReason r) override { shutdowns.push_back(r); }
    void OnObjectSpawned(SessionRunner&, const protocol::SpawnRecord& r) override {
        spawned.push_back(r);
        sequence.push_back("spawned " + r.templateName);
    }
    void OnObjectDespawned(SessionRunner&, NetObjectId id) override {
        despawned.push_back(id);
        sequence.push_back("despawned " + std::to_string(id));
    }
    void OnObjectAuthorityChanged(SessionRunner&, const protocol::SpawnRecord& r) override {
        handed.push_back(r);
        sequence.push_back("authority " + std::to_string(r.objectId) + " to " + std::to_string(r.owner));
    }
};

// Calls `step` until `done` holds or `timeout` passes; returns whether it held.
inline bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

} // namespace nettest

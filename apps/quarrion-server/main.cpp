// quarrion-server: hosts shared sessions for game processes on this machine or the LAN.

#include "apps/quarrion-server/ListenProblem.h"
#include "engine/core/Log.h"
#include "engine/net/EmbeddedServer.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// A signal handler may do very little, so it only sets this flag; the loop in main sees it and
// does the actual shutdown.
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
    g_stop = 1;
}

std::string Sessions(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " session" : " sessions");
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Quarrion session server: join-or-create sessions by name and relay their traffic."};
    int port = 0;
    std::string bind = "0.0.0.0";
    int maxSessions = 1024;
    int maxPeers = 1024;
    std::string logLevel = "warning";
    // The range makes the later casts to uint16_t lossless, and it refuses 0, which would let the
    // system pick a port.
    app.add_option("--port", port, "UDP port to listen on")->required()->check(CLI::Range(1, 65535));
    app.add_option("--bind", bind, "address to listen on (default: all interfaces)");
    app.add_option("--max-sessions", maxSessions, "sessions hosted at most")->check(CLI::Range(1, 100000));
    app.add_option("--max-peers", maxPeers, "connections at most")->check(CLI::Range(1, 4095));
    app.add_option("--log-level", logLevel, "trace, debug, info, warning, error or off");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help arrives here as well: exit prints the help or the error and returns the matching
        // status, 0 for help.
        return app.exit(e);
    }
    engine::log::Level level;
    if (!engine::log::ParseLevel(logLevel, level)) {
        std::fprintf(stderr, "%s\n", engine::log::UnknownLevelMessage(logLevel).c_str());
        return 2;
    }
    engine::log::SetThreshold(level);

    // The word struct is needed because a function has the same name. The braces zero sa_flags, so
    // SA_RESTART is off and a signal can interrupt a blocking system call instead of having it
    // resumed.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    engine::net::SessionServerConfig config;
    config.maxSessions = static_cast<std::size_t>(maxSessions);
    // ENet does not tell why it cannot listen: a socket of our own learns it first.
    std::string problem = quarrion_server::ListenProblem(bind, static_cast<std::uint16_t>(port));
    std::unique_ptr<engine::net::EmbeddedServer> server;
    if (problem.empty()) {
        server = engine::net::EmbeddedServer::Start(static_cast<std::uint16_t>(port), bind, config,
                                                    static_cast<std::size_t>(maxPeers));
        if (!server) // something took the port in between, or ENet itself failed
            problem = quarrion_server::ListenProblem(bind, static_cast<std::uint16_t>(port));
    }
    // The problem can still be empty here, when Start failed but the second probe could bind. The
    // message then ends after the port, without a colon.
    if (!server) {
        std::fprintf(stderr, "quarrion-server: cannot listen on %s:%d%s%s\n", bind.c_str(), port,
                     problem.empty() ? "" : ": ", problem.c_str());
        return 1;
    }
    std::printf("quarrion-server listening on %s:%u\n", bind.c_str(), static_cast<unsigned>(server->Port()));
    // Into a pipe or file stdout is buffered in blocks; without the flush, a process waiting for
    // this line might not see it while the server runs.
    std::fflush(stdout);
    // The flag is read only between polls, so a stop waits for the current PollWait to return.
    while (!g_stop)
        server->PollWait(10);
    // The sessions are counted while the server still exists; the reset below destroys it.
    std::printf("quarrion-server: shutting down (%s)\n",
                Sessions(server->Server().Directory().Count()).c_str());
    server.reset(); // tells every connected peer goodbye
    return 0;
}

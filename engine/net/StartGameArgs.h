#pragma once
// What SessionRunner::StartGame needs to join or create a shared session.

#include "engine/net/NetTypes.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace engine::net {

class InProcessHub;

struct StartGameArgs {
    std::string sessionName;
    SessionProperties properties;  // applied when this start creates the session
    std::uint32_t playerCount = 0; // the session's capacity when this start creates it
    // The session server: an ENet address, or an in-process hub when `hub` is set.
    std::string address = "127.0.0.1";
    std::uint16_t port = 0;
    InProcessHub* hub = nullptr;
    std::chrono::milliseconds connectTimeout{5000};
    // Report scene-load-done as soon as the session is joined. Turn off when the game loads a scene
    // first and then calls SessionRunner::SceneLoaded().
    bool sceneLoadedOnJoin = true;
    // NetworkRunner only: the room's scene, by build index, loaded by the runner once the session is
    // joined (-1: none; the caller loads its own scene). See NetworkRunner::StartGame.
    int sceneBuildIndex = -1;
};

struct StartGameResult {
    bool ok = false;
    // The server's refusal as it gave it ("session is full", "server is full", "invalid player count",
    // "bad protocol version", "empty session name"), or "connection failed", "connection timed out",
    // "cannot reach server address", "invalid start arguments", "unknown scene", ...
    std::string error;
};

} // namespace engine::net

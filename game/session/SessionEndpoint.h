#pragma once
// Where the game's rooms are hosted: a session server at an address and port, or a hub inside this
// process (the embedded server's in-process transport, and tests). The program sets it once at
// start-up; every join of a room goes there.

#include <cstdint>
#include <string>

namespace engine::net {
class InProcessHub;
struct StartGameArgs;
} // namespace engine::net

namespace game {

struct SessionEndpoint {
    std::string address = "127.0.0.1";
    std::uint16_t port = 0;
    engine::net::InProcessHub* hub = nullptr; // when set, wins over the address

    bool IsSet() const { return hub != nullptr || port != 0; }
    // Copies the endpoint into the start arguments of a session.
    void ApplyTo(engine::net::StartGameArgs& args) const;
};

} // namespace game

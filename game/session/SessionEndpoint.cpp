/*
 * Copies address, port and hub together, leaving the choice between them to the session.
 */
#include "game/session/SessionEndpoint.h"

#include "engine/net/StartGameArgs.h"

namespace game {

void SessionEndpoint::ApplyTo(engine::net::StartGameArgs& args) const {
    args.address = address;
    args.port = port;
    args.hub = hub;
}

} // namespace game

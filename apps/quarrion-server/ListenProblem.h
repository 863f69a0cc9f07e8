#pragma once
// Why the server cannot listen, in the system's words. ENet only tells that its host could not be
// made; this takes the same steps (the address resolved as ENet resolves it, a UDP socket bound to
// it) to learn the reason.

#include <cstdint>
#include <string>

namespace quarrion_server {

// The system's reason a UDP socket cannot be bound to bindAddress:port ("Address already in use",
// "Cannot assign requested address", "Name or service not known", ...); empty when it can be, now.
// An empty address or "0.0.0.0" means every interface.
std::string ListenProblem(const std::string& bindAddress, std::uint16_t port);

} // namespace quarrion_server

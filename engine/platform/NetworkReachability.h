#pragma once
// Whether this machine can reach the network, as a phone reports its reachability. Nothing is sent:
// the answer comes from the machine's network interfaces.
//
// - HasNetwork(): an interface other than loopback is up and running with an IPv4 or IPv6 address
//   (a wired or wireless connection; whether the wider internet answers is not known).
// - CanReach(host): the session host at that address can be reached. A loopback host (127.0.0.0/8,
//   "::1", "localhost") needs only the loopback interface up, so a session server running on this
//   machine counts without any other network; any other host needs HasNetwork().
//
// Tests replace the answer of CanReach (SetProbe). Main thread only.

#include <functional>
#include <string_view>

namespace engine {

class NetworkReachability {
public:
    using Probe = std::function<bool(std::string_view host)>;

    static bool HasNetwork();
    static bool HasLoopback();
    static bool IsLoopbackHost(std::string_view host);
    static bool CanReach(std::string_view host);

    // Replaces CanReach's answer; an empty probe restores the interfaces' answer.
    static void SetProbe(Probe probe);
    static void Reset() { SetProbe({}); }
};

} // namespace engine

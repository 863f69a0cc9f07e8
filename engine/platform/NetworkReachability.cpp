/*
 * Answers reachability from the flags and addresses of the local interfaces, unless a probe has
 * been set. CanReach first sorts the host into loopback or not, then looks for a running interface
 * of that kind. The interfaces are read anew on each such query, so a changed connection shows at
 * the next call.
 */
#include "engine/platform/NetworkReachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>

namespace engine {

namespace {

NetworkReachability::Probe& CurrentProbe() {
    static NetworkReachability::Probe probe;
    return probe;
}

// An interface that is up and running with an address, loopback or not as asked.
bool HasInterface(bool loopback) {
    ifaddrs* interfaces = nullptr;
    // A failed listing counts as no interface.
    if (::getifaddrs(&interfaces) != 0)
        return false;
    bool found = false;
    for (const ifaddrs* i = interfaces; i != nullptr && !found; i = i->ifa_next) {
        // An entry may come without an address, so this test must precede reading the family.
        if (i->ifa_addr == nullptr)
            continue;
        const int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6)
            continue;
        const unsigned flags = i->ifa_flags;
        if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0)
            continue;
        found = ((flags & IFF_LOOPBACK) != 0) == loopback;
    }
    ::freeifaddrs(interfaces);
    return found;
}

} // namespace

bool NetworkReachability::HasNetwork() {
    return HasInterface(false);
}

bool NetworkReachability::HasLoopback() {
    return HasInterface(true);
}

// Looks at the text alone and resolves no names: another name that maps to this machine counts as
// remote.
bool NetworkReachability::IsLoopbackHost(std::string_view host) {
    if (host == "localhost")
        return true;
    // inet_pton needs a terminating null, which a string_view does not promise.
    const std::string text(host);
    in_addr v4{};
    if (::inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, text.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

bool NetworkReachability::CanReach(std::string_view host) {
    if (const Probe& probe = CurrentProbe())
        return probe(host);
    return IsLoopbackHost(host) ? HasLoopback() : HasNetwork();
}

void NetworkReachability::SetProbe(Probe probe) {
    CurrentProbe() = std::move(probe);
}

} // namespace engine

/*
 * Finds out why a UDP address cannot be listened on by trying it. The text becomes an IPv4
 * address, a short-lived socket is bound to it, and the first step that fails gives its reason as
 * text. An empty string means success in each function that reports a problem.
 */
#include "apps/quarrion-server/ListenProblem.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace quarrion_server {
namespace {

std::string SystemReason(int error) {
    return std::system_category().message(error);
}

// Fills `out` with the IPv4 address ENet would listen on; the reason when there is none.
std::string Resolve(const std::string& bindAddress, in_addr& out) {
    if (bindAddress.empty() || bindAddress == "0.0.0.0") {
        out.s_addr = htonl(INADDR_ANY);
        return {};
    }
    // Dotted addresses are converted right here, so only host names go to the resolver, which may
    // have to wait for the network.
    if (inet_pton(AF_INET, bindAddress.c_str(), &out) == 1)
        return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(bindAddress.c_str(), nullptr, &hints, &found);
    // EAI_SYSTEM only says that the reason is in errno; the other codes have texts of their own.
    if (status != 0)
        return status == EAI_SYSTEM ? SystemReason(errno) : gai_strerror(status);
    std::string problem = "no IPv4 address";
    for (const addrinfo* at = found; at != nullptr; at = at->ai_next)
        if (at->ai_family == AF_INET && at->ai_addr != nullptr && at->ai_addrlen >= sizeof(sockaddr_in)) {
            out = reinterpret_cast<const sockaddr_in*>(at->ai_addr)->sin_addr;
            problem.clear();
            break;
        }
    freeaddrinfo(found);
    return problem;
}

} // namespace

std::string ListenProblem(const std::string& bindAddress, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (std::string problem = Resolve(bindAddress, address.sin_addr); !problem.empty())
        return problem;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return SystemReason(errno);
    std::string problem;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        problem = SystemReason(errno);
    // The reason was read from errno first, since close may overwrite it. Closing also gives the
    // port back before the real listener asks for it.
    close(fd);
    return problem;
}

} // namespace quarrion_server

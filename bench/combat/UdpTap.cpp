/*
 * Relays UDP datagrams between a client and the server over two loopback sockets, counting both
 * directions. Open prepares the sockets and then starts a thread on Run, which learns the client's
 * address from its datagrams and sends the server's replies there. The destructor stops that
 * thread before closing the sockets.
 */
#include "bench/combat/UdpTap.h"

#include <arpa/inet.h>
#include <array>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

sockaddr* AsAddress(sockaddr_in& address) {
    return reinterpret_cast<sockaddr*>(&address);
}

} // namespace

std::unique_ptr<UdpTap> UdpTap::Open(std::uint16_t serverPort) {
    std::unique_ptr<UdpTap> tap(new UdpTap());
    tap->clientSide_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    tap->serverSide_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    // On an early return the destructor closes whichever socket did open; -1 marks one that did
    // not.
    if (tap->clientSide_ < 0 || tap->serverSide_ < 0)
        return nullptr;
    // Port 0 lets the system choose a free port, which getsockname then writes back into local.
    sockaddr_in local = Loopback(0);
    if (::bind(tap->clientSide_, AsAddress(local), sizeof local) != 0)
        return nullptr;
    socklen_t length = sizeof local;
    if (::getsockname(tap->clientSide_, AsAddress(local), &length) != 0)
        return nullptr;
    tap->port_ = ntohs(local.sin_port);
    sockaddr_in server = Loopback(serverPort);
    // Connecting a UDP socket fixes its destination, so Run can use plain send and recv.
    if (::connect(tap->serverSide_, AsAddress(server), sizeof server) != 0)
        return nullptr;
    tap->running_ = true;
    tap->thread_ = std::thread([raw = tap.get()] { raw->Run(); });
    return tap;
}

UdpTap::~UdpTap() {
    running_ = false;
    // The thread was never started if Open failed. Run notices the cleared flag within about 5 ms,
    // its poll timeout.
    if (thread_.joinable())
        thread_.join();
    if (clientSide_ >= 0)
        ::close(clientSide_);
    if (serverSide_ >= 0)
        ::close(serverSide_);
}

void UdpTap::Run() {
    // Larger than any UDP payload over IPv4, so no datagram is cut short.
    std::array<std::uint8_t, 65536> buffer{};
    sockaddr_in client{};
    bool knowClient = false;
    std::array<pollfd, 2> fds{{{clientSide_, POLLIN, 0}, {serverSide_, POLLIN, 0}}};
    while (running_.load(std::memory_order_relaxed)) {
        if (::poll(fds.data(), fds.size(), 5) <= 0)
            continue;
        if ((fds[0].revents & POLLIN) != 0) {
            // Reset each time because recvfrom overwrites it.
            socklen_t length = sizeof client;
            const ssize_t n =
                ::recvfrom(clientSide_, buffer.data(), buffer.size(), 0, AsAddress(client), &length);
            if (n >= 0) {
                knowClient = true;
                toServerBytes_ += static_cast<std::uint64_t>(n);
                ++toServerDatagrams_;
                ::send(serverSide_, buffer.data(), static_cast<std::size_t>(n), 0);
            }
        }
        if ((fds[1].revents & POLLIN) != 0) {
            const ssize_t n = ::recv(serverSide_, buffer.data(), buffer.size(), 0);
            // Until the client has sent something there is no return address, so server data is
            // dropped uncounted.
            if (n >= 0 && knowClient) {
                toClientBytes_ += static_cast<std::uint64_t>(n);
                ++toClientDatagrams_;
                ::sendto(clientSide_, buffer.data(), static_cast<std::size_t>(n), 0, AsAddress(client),
                         sizeof client);
            }
        }
    }
}

/*
 * Thin blocking wrappers over IPv4 TCP on 127.0.0.1. freePort binds port 0 so the kernel picks a
 * port, reads it back and closes the socket, leaving the port for the caller to bind. makePair
 * uses a one-shot listener to produce both ends of one connection, with TCP_NODELAY on the
 * accepted end.
 */
#include "Loopback.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace loopback {

namespace {

[[noreturn]] void fail(const char* what) {
    // Reads errno as it throws, so it must be called straight after the failing call.
    throw std::system_error(errno, std::generic_category(), what);
}

sockaddr_in address(std::uint16_t port) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    where.sin_port = htons(port);
    return where;
}

std::uint16_t boundPort(int fd) {
    sockaddr_in where{};
    socklen_t length = sizeof where;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length) != 0)
        fail("getsockname");
    return ntohs(where.sin_port);
}

int listenAnywhere() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        fail("socket");
    const sockaddr_in where = address(0);
    // A backlog of one is enough because makePair connects to each listener only once.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 || ::listen(fd, 1) != 0)
        fail("listen");
    return fd;
}

} // namespace

std::uint16_t freePort() {
    const int fd = listenAnywhere();
    const std::uint16_t port = boundPort(fd);
    ::close(fd);
    return port;
}

int connectTo(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        fail("socket");
    const sockaddr_in where = address(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0)
        fail("connect");
    return fd;
}

Pair makePair() {
    const int listener = listenAnywhere();
    Pair pair;
    // The connect completes before accept is called, since the kernel finishes the handshake into
    // the listen queue.
    pair.receiving = connectTo(boundPort(listener));
    pair.sending = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (pair.sending < 0)
        fail("accept");
    ::close(listener);
    const int on = 1;
    if (::setsockopt(pair.sending, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
        fail("TCP_NODELAY");
    return pair;
}

void sendAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE.
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR)
            fail("send");
        // Partial sends advance the span; after EINTR the same bytes are sent again.
        if (n > 0)
            bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

void readExact(int fd, std::span<std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::recv(fd, bytes.data(), bytes.size(), 0);
        // A zero read means the peer closed; without this check the loop would never end.
        if (n == 0)
            throw std::runtime_error("connection closed");
        if (n < 0 && errno != EINTR)
            fail("recv");
        if (n > 0)
            bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

} // namespace loopback

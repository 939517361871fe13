#include "support/LoopbackPort.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace testsupport {
namespace {

// Both port and address go in network byte order.
sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int tcpSocket() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        // Throws with errno, so the message carries the reason the socket could not be made.
        throw std::system_error(errno, std::generic_category(), "socket");
    }
    return fd;
}

} // namespace

// Binds a loopback TCP socket to port 0 so the kernel picks the port, and writes that port back
// through the reference; the caller owns the returned descriptor.
int bindLoopback(std::uint16_t& port) {
    const int fd = tcpSocket();
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // errno is kept before close, which may overwrite it.
        const int error = errno;
        ::close(fd);
        throw std::system_error(error, std::generic_category(), "bind");
    }
    port = ntohs(address.sin_port);
    return fd;
}

std::uint16_t freePort() {
    std::uint16_t port = 0;
    ::close(bindLoopback(port));
    return port;
}

RefusingPort::RefusingPort() {
    // The socket stays bound for the object's life but never listens, so connections to the port
    // are refused.
    fd = bindLoopback(number);
}

RefusingPort::~RefusingPort() {
    ::close(fd);
}

bool somethingListensOn(std::uint16_t port) {
    const int fd = tcpSocket();
    const sockaddr_in address = loopback(port);
    // A blocking connect: it succeeds only when something accepts on the port, and fails (refused)
    // when nothing listens.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace testsupport

#include "support/FreePort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// Binds a TCP socket to port 0 on loopback so the kernel picks a free port, reads that port back,
// and closes the socket so the port is released.
std::uint16_t freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof where;
    // The port is read back only when socket and bind both succeed; a failure at any step leads to
    // the exception below.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!bound) {
        throw std::runtime_error("no free loopback port");
    }
    // The kernel reports the port in network byte order.
    return ntohs(where.sin_port);
}

} // namespace testsupport

/*
 * Moves raw bytes over a socket in non-blocking steps. Each step is preceded by waitForDescriptor,
 * so every call gives up once the shared deadline passes instead of blocking in recv or send. Both
 * loops keep a running count of done bytes and add only positive results.
 */
#include "support/SocketBytes.h"

#include "support/Wait.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace testsupport {

std::vector<std::uint8_t> receiveBytes(int fd, std::size_t n,
                                       std::chrono::steady_clock::time_point deadline) {
    std::vector<std::uint8_t> bytes(n);
    std::size_t done = 0;
    while (done < n && waitForDescriptor(fd, POLLIN, deadline)) {
        const ssize_t got = ::recv(fd, bytes.data() + done, n - done, MSG_DONTWAIT);
        // A zero return is the peer's end of stream. EAGAIN and EINTR only mean trying again after
        // the next wait.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
            break;
        }
        done += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    bytes.resize(done);
    return bytes;
}

bool sendBytes(int fd, const std::vector<std::uint8_t>& bytes,
               std::chrono::steady_clock::time_point deadline) {
    std::size_t done = 0;
    while (done < bytes.size() && waitForDescriptor(fd, POLLOUT, deadline)) {
        const ssize_t sent =
            ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        done += sent > 0 ? static_cast<std::size_t>(sent) : 0;
    }
    return done == bytes.size();
}

} // namespace testsupport

#include "ToolSide.h"

#include <cerrno>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

ToolSide::ToolSide() {
    listener_ = testsupport::bindLoopback(port_);
    if (::listen(listener_, 4) != 0) {
        fail("listen");
    }
}

ToolSide::~ToolSide() {
    closeConnection();
    ::close(listener_);
}

void ToolSide::waitFor(int fd, short events) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            throw std::runtime_error("the tool side waited in vain");
        }
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n > 0) {
            return;
        }
        if (n < 0 && errno != EINTR) {
            fail("poll");
        }
    }
}

void ToolSide::accept() {
    waitFor(listener_, POLLIN);
    connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection_ < 0) {
        fail("accept");
    }
}

void ToolSide::send(const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        waitFor(connection_, POLLOUT);
        const ssize_t n =
            ::send(connection_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            fail("send");
        }
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

Bytes ToolSide::receive(std::size_t count) {
    Bytes bytes(count);
    std::size_t done = 0;
    while (done < count) {
        waitFor(connection_, POLLIN);
        const ssize_t n = ::recv(connection_, bytes.data() + done, count - done, MSG_DONTWAIT);
        if (n == 0) {
            throw std::runtime_error("the client closed after " + std::to_string(done) + " of " +
                                     std::to_string(count) + " bytes");
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            fail("recv");
        }
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    return bytes;
}

void ToolSide::finishSending() {
    ::shutdown(connection_, SHUT_WR);
}

bool ToolSide::peerClosed() {
    waitFor(connection_, POLLIN);
    std::uint8_t byte = 0;
    return ::recv(connection_, &byte, 1, MSG_DONTWAIT) == 0;
}

void ToolSide::closeConnection() {
    if (connection_ >= 0) {
        ::close(connection_);
        connection_ = -1;
    }
}

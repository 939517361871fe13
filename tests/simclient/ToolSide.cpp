/*
 * Implements the tool's end as plain socket calls, each wait bounded by patience. The constructor
 * listens on a loopback port, and accept takes the one connection. send, receive, finishSending
 * and peerClosed then act on that connection until closeConnection or the destructor closes it.
 */
#include "ToolSide.h"

#include "support/SocketBytes.h"
#include "support/Wait.h"

#include <cerrno>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace {

// Reads errno when it throws, so it must be called directly after the failing call.
[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

// Concatenates two byte vectors, used to build wire messages from keyMessage and frames.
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
    if (!testsupport::waitForDescriptor(fd, events, std::chrono::steady_clock::now() + patience)) {
        throw std::runtime_error("the tool side waited in vain");
    }
}

void ToolSide::accept() {
    waitFor(listener_, POLLIN);
    // SOCK_CLOEXEC keeps client processes started later from inheriting the connection and holding
    // it open.
    connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection_ < 0) {
        fail("accept");
    }
}

void ToolSide::send(const Bytes& bytes) {
    if (!testsupport::sendBytes(connection_, bytes, std::chrono::steady_clock::now() + patience)) {
        throw std::runtime_error("the tool side could not send " + std::to_string(bytes.size()) + " bytes");
    }
}

Bytes ToolSide::receive(std::size_t count) {
    Bytes bytes = testsupport::receiveBytes(connection_, count, std::chrono::steady_clock::now() + patience);
    // A short read, whether from the deadline or from the peer closing, is an error, so callers
    // always get exactly count bytes.
    if (bytes.size() < count) {
        throw std::runtime_error("the tool side got " + std::to_string(bytes.size()) + " of " +
                                 std::to_string(count) + " bytes");
    }
    return bytes;
}

void ToolSide::finishSending() {
    ::shutdown(connection_, SHUT_WR);
}

bool ToolSide::peerClosed() {
    waitFor(connection_, POLLIN);
    std::uint8_t byte = 0;
    // recv gives 0 only at the end of the stream; a byte of data makes this return false, and that
    // byte is consumed.
    return ::recv(connection_, &byte, 1, MSG_DONTWAIT) == 0;
}

void ToolSide::closeConnection() {
    if (connection_ >= 0) {
        ::close(connection_);
        // Setting -1 makes later calls, the destructor's included, skip the close.
        connection_ = -1;
    }
}

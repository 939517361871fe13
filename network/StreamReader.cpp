#include "network/StreamReader.h"

#include "network/Socket.h"

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <system_error>

StreamReader::StreamReader(std::shared_ptr<Socket> s) : socket(std::move(s)) {}

bool StreamReader::fill() {
    for (;;) {
        const ssize_t n = ::recv(socket->fd(), buffer.data(), buffer.size(), 0);
        if (n > 0) {
            head = 0;
            tail = static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) {
            return false;
        }
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "read from client");
        }
    }
}

sbyte StreamReader::readSByte() {
    if (head == tail && !fill()) {
        throw EndOfStreamError();
    }
    return static_cast<sbyte>(buffer[head++]);
}

std::vector<std::uint8_t> StreamReader::read(std::size_t n) {
    std::vector<std::uint8_t> out;
    out.reserve(n);
    while (out.size() < n) {
        if (head == tail && !fill()) {
            break;
        }
        const std::size_t take = std::min(n - out.size(), tail - head);
        out.insert(out.end(), buffer.begin() + static_cast<std::ptrdiff_t>(head),
                   buffer.begin() + static_cast<std::ptrdiff_t>(head + take));
        head += take;
    }
    return out;
}

void StreamReader::close() {
    socket->shutdown();
}

#include "network/StreamWriter.h"

#include "network/Socket.h"

#include <cerrno>
#include <sys/socket.h>
#include <system_error>

StreamWriter::StreamWriter(std::shared_ptr<Socket> s) : socket(std::move(s)) {}

void StreamWriter::writeByte(sbyte value) {
    pending.push_back(value);
}

void StreamWriter::writeShort(std::int16_t value) {
    pending.push_back(static_cast<sbyte>((value >> 8) & 0xFF));
    pending.push_back(static_cast<sbyte>(value & 0xFF));
}

void StreamWriter::write(std::span<const sbyte> bytes) {
    pending.insert(pending.end(), bytes.begin(), bytes.end());
}

void StreamWriter::flush() {
    ByteArray frame;
    frame.swap(pending);
    std::size_t sent = 0;
    while (sent < frame.size()) {
        // MSG_NOSIGNAL: a client that went away must cost an error, not the process.
        const ssize_t n = ::send(socket->fd(), frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "write to client");
        }
        sent += static_cast<std::size_t>(n);
    }
}

void StreamWriter::close() {
    socket->shutdown();
}

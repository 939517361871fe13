#include "network/StreamWriter.h"

#include "network/Socket.h"

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <sys/uio.h>
#include <system_error>

StreamWriter::StreamWriter(std::shared_ptr<Socket> s) : socket(std::move(s)) {}

void StreamWriter::writeByte(sbyte value) {
    (body.empty() ? head : body).push_back(value);
}

void StreamWriter::writeShort(std::int16_t value) {
    writeByte(static_cast<sbyte>((value >> 8) & 0xFF));
    writeByte(static_cast<sbyte>(value & 0xFF));
}

void StreamWriter::write(ByteArray&& bytes) {
    if (body.empty()) {
        body = std::move(bytes);
    } else {
        body.insert(body.end(), bytes.begin(), bytes.end());
    }
}

void StreamWriter::flush() {
    ByteArray first;
    ByteArray second;
    first.swap(head);
    second.swap(body);
    iovec parts[2] = {{first.data(), first.size()}, {second.data(), second.size()}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    std::size_t left = first.size() + second.size();
    while (left > 0) {
        // MSG_NOSIGNAL: a client that went away must cost an error, not the process.
        const ssize_t n = ::sendmsg(socket->fd(), &message, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "write to client");
        }
        left -= static_cast<std::size_t>(n);
        // Skips what went out, over both parts.
        for (auto sent = static_cast<std::size_t>(n); sent > 0;) {
            iovec& part = message.msg_iov[0];
            const std::size_t step = std::min(sent, part.iov_len);
            part.iov_base = static_cast<char*>(part.iov_base) + step;
            part.iov_len -= step;
            sent -= step;
            if (part.iov_len == 0 && message.msg_iovlen > 1) {
                ++message.msg_iov;
                --message.msg_iovlen;
            }
        }
    }
}

void StreamWriter::discard() {
    head.clear();
    body.clear();
}

void StreamWriter::close() {
    socket->shutdown();
}

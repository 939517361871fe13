/*
 * Carries game frames over a blocking TCP connection; each frame is a 3-byte header (signed
 * command byte, then the payload length big-endian) followed by the payload. Traffic is in clear
 * until awaitKey succeeds. After that, two RollingKey copies of the same key XOR every sent and
 * every received byte, each advancing its own position, so both ends must process the same bytes
 * in the same order. The key exchange is requestKey followed by awaitKey. A moved-from link holds
 * descriptor -1, which close skips.
 */
#include "sim-client/GameLink.h"

#include <array>
#include <cerrno>
#include <memory>
#include <netdb.h>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace simclient {

namespace {

constexpr std::size_t headerSize = 3;

int openConnection(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // AF_UNSPEC lets the name resolve to IPv4 and IPv6 addresses, which are tried in the order
    // getaddrinfo returns them.
    const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (rc != 0) {
        throw std::runtime_error("cannot resolve " + host + ": " + ::gai_strerror(rc));
    }
    // The list is freed on every exit path, both the return of a connected descriptor and the
    // final throw.
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    int error = 0;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            return fd;
        }
        error = errno;
        ::close(fd);
    }
    // error holds the errno of the last address tried.
    throw std::system_error(error, std::generic_category(),
                            "cannot connect to " + host + " port " + std::to_string(port));
}

} // namespace

GameLink::GameLink(const std::string& host, std::uint16_t port) : fd_(openConnection(host, port)) {}

GameLink GameLink::connectRetrying(const std::string& host, std::uint16_t port,
                                   std::chrono::milliseconds timeout, const std::function<bool()>& giveUp) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        try {
            return GameLink(host, port);
        } catch (const std::runtime_error&) {
            if (std::chrono::steady_clock::now() >= deadline || (giveUp && giveUp())) {
                throw;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

GameLink::GameLink(GameLink&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), sendKey_(std::move(other.sendKey_)),
      receiveKey_(std::move(other.receiveKey_)) {}

GameLink& GameLink::operator=(GameLink&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        sendKey_ = std::move(other.sendKey_);
        receiveKey_ = std::move(other.receiveKey_);
    }
    return *this;
}

GameLink::~GameLink() {
    close();
}

void GameLink::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void GameLink::requestKey(std::span<const std::uint8_t> payload) {
    sendFrame(keyCommand, payload);
}

std::vector<std::uint8_t> GameLink::awaitKey() {
    const std::optional<Frame> frame = readFrame();
    if (!frame) {
        throw std::runtime_error("connection closed before the key message");
    }
    if (frame->command != keyCommand) {
        throw std::runtime_error("expected the key message, got command " + std::to_string(frame->command));
    }
    std::vector<std::uint8_t> key = keyFromKeyMessage(frame->payload);
    // Both directions start from the same key at position 0. The key frame itself was read in
    // clear, since receiveKey_ was still empty.
    sendKey_.emplace(key);
    receiveKey_.emplace(key);
    return key;
}

std::optional<Frame> GameLink::readFrame() {
    std::array<std::uint8_t, headerSize> header{};
    if (!readExact(header, true)) {
        return std::nullopt;
    }
    Frame frame;
    if (receiveKey_) {
        // The command byte is unscrambled first and alone, because a delete-data frame carries its
        // two length bytes in clear and they must not consume key bytes.
        header[0] ^= receiveKey_->next();
    }
    frame.command = static_cast<std::int8_t>(header[0]);
    if (receiveKey_ && frame.command == deleteDataCommand) {
        if (header[1] != 0 || header[2] != 0) {
            throw std::runtime_error("delete-data frame with clear length bytes " +
                                     std::to_string(header[1]) + " " + std::to_string(header[2]));
        }
        return frame;
    }
    if (receiveKey_) {
        receiveKey_->apply(std::span(header).subspan(1));
    }
    // Example: length bytes 0x01 0x2C give a 300-byte payload.
    frame.payload.resize(static_cast<std::size_t>(header[1] << 8 | header[2]));
    // A zero length reads nothing. An end of stream here throws rather than returning false.
    readExact(frame.payload, false);
    if (receiveKey_) {
        receiveKey_->apply(frame.payload);
    }
    return frame;
}

void GameLink::sendFrame(std::int8_t command, std::span<const std::uint8_t> payload) {
    if (payload.size() > maxPayload) {
        throw std::invalid_argument("payload of " + std::to_string(payload.size()) +
                                    " bytes cannot be framed");
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(headerSize + payload.size());
    bytes.push_back(static_cast<std::uint8_t>(command));
    bytes.push_back(static_cast<std::uint8_t>(payload.size() >> 8));
    bytes.push_back(static_cast<std::uint8_t>(payload.size() & 0xFF));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    if (sendKey_) {
        // The whole frame, header included, is scrambled in one pass, so key bytes are consumed in
        // the order command, length, payload.
        sendKey_->apply(bytes);
    }
    sendAll(bytes);
}

bool GameLink::readExact(std::span<std::uint8_t> bytes, bool atFrameStart) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::recv(fd_, bytes.data() + done, bytes.size() - done, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "receive");
        }
        if (n == 0) {
            // Only an end of stream before the first header byte is a clean close; anywhere later,
            // a frame was cut.
            if (atFrameStart && done == 0) {
                return false;
            }
            throw std::runtime_error("connection ended inside a frame");
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void GameLink::sendAll(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "send");
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace simclient

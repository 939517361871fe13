#pragma once

#include "sim-client/RollingKey.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace simclient {

struct Frame {
    std::int8_t command = 0;
    std::vector<std::uint8_t> payload;

    bool operator==(const Frame&) const = default;
};

// The wire side of one game client: framing, the key exchange it asks for, and the rolling-XOR
// scrambling that follows it. Blocking, for one thread at a time.
class GameLink {
public:
    static constexpr std::int8_t keyCommand = -27;
    // The one command the tool sends without payload; its zero length travels in clear.
    static constexpr std::int8_t deleteDataCommand = 4;
    static constexpr std::size_t maxPayload = 0xFFFF;

    // Throws std::runtime_error when no connection can be made.
    GameLink(const std::string& host, std::uint16_t port);
    // Tries again until the timeout has passed or giveUp returns true, then throws the last error.
    static GameLink connectRetrying(const std::string& host, std::uint16_t port,
                                    std::chrono::milliseconds timeout,
                                    const std::function<bool()>& giveUp = {});

    GameLink(GameLink&& other) noexcept;
    GameLink& operator=(GameLink&& other) noexcept;
    GameLink(const GameLink&) = delete;
    GameLink& operator=(const GameLink&) = delete;
    ~GameLink();

    // A frame with command -27; in clear as long as no key has been taken.
    void requestKey(std::span<const std::uint8_t> payload = {});
    // Reads the key message in clear, returns the key and scrambles all traffic from then on.
    // Throws std::runtime_error when the next frame is not a well-formed key message.
    std::vector<std::uint8_t> awaitKey();

    // Empty at a clean end of stream before a frame; throws std::runtime_error on an end of stream
    // inside a frame, a socket error, or a delete-data frame whose clear length is not zero.
    std::optional<Frame> readFrame();
    // Throws std::invalid_argument for a payload beyond 65535 bytes, std::runtime_error when the
    // socket fails.
    void sendFrame(std::int8_t command, std::span<const std::uint8_t> payload = {});

    void close();
    int fd() const { return fd_; }

private:
    bool readExact(std::span<std::uint8_t> bytes, bool atFrameStart);
    void sendAll(std::span<const std::uint8_t> bytes);

    int fd_ = -1;
    std::optional<RollingKey> sendKey_;
    std::optional<RollingKey> receiveKey_;
};

} // namespace simclient

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace simclient {

// One direction's share of the session key: each byte that passes takes the next key byte, and the
// position runs on across frames for the life of the connection.
class RollingKey {
public:
    explicit RollingKey(std::vector<std::uint8_t> key);

    std::uint8_t next();
    void apply(std::span<std::uint8_t> bytes);

private:
    std::vector<std::uint8_t> key_;
    std::size_t index_ = 0;
};

// The key carried by the payload of a key message: n, key[0], then key[i] XOR key[i-1].
// Throws std::runtime_error when the payload is not such a message for a key of 1 to 127 bytes.
std::vector<std::uint8_t> keyFromKeyMessage(std::span<const std::uint8_t> payload);

} // namespace simclient

/*
 * Holds an XOR key whose position wraps around its length, and recovers a key from the payload of
 * the key message.
 */
#include "sim-client/RollingKey.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace simclient {

RollingKey::RollingKey(std::vector<std::uint8_t> key) : key_(std::move(key)) {
    if (key_.empty()) {
        throw std::invalid_argument("empty key");
    }
}

std::uint8_t RollingKey::next() {
    const std::uint8_t k = key_[index_];
    // Example: a 3-byte key yields its bytes at positions 0, 1, 2, 0, 1 and so on; the position
    // carries over from one apply call to the next.
    index_ = (index_ + 1) % key_.size();
    return k;
}

void RollingKey::apply(std::span<std::uint8_t> bytes) {
    for (std::uint8_t& b : bytes) {
        b ^= next();
    }
}

std::vector<std::uint8_t> keyFromKeyMessage(std::span<const std::uint8_t> payload) {
    if (payload.empty()) {
        throw std::runtime_error("key message without payload");
    }
    const std::size_t n = payload[0];
    // The tool indexes its key with a signed byte, so a longer key cannot be its own.
    if (n < 1 || n > 127) {
        throw std::runtime_error("key message gives key length " + std::to_string(n));
    }
    if (payload.size() != n + 1) {
        throw std::runtime_error("key message for " + std::to_string(n) + " key bytes has " +
                                 std::to_string(payload.size()) + " payload bytes");
    }
    // Key bytes after the first are chained: each payload byte is XORed with the key byte just
    // recovered. Example: payload 03 10 22 33 gives key 10, 32, 01.
    std::vector<std::uint8_t> key(n);
    key[0] = payload[1];
    for (std::size_t i = 1; i < n; ++i) {
        key[i] = static_cast<std::uint8_t>(payload[1 + i] ^ key[i - 1]);
    }
    return key;
}

} // namespace simclient

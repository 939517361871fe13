/*
 * Connects, sends a three-byte key request, and reads a header whose last two bytes give a
 * big-endian payload length, followed by the payload. The payload's first byte must equal the
 * number of key bytes after it. The key is unchained once, and unscramble XORs each byte with the
 * key byte at a position that wraps and carries over between calls.
 */
#include "KeyedClient.h"

#include "Loopback.h"

#include <array>
#include <stdexcept>

namespace {
constexpr std::uint8_t keyCommand = 0xE5;
}

KeyedClient::KeyedClient(int fd, std::vector<std::uint8_t> k) : descriptor(fd), key(std::move(k)) {}

KeyedClient KeyedClient::connect(std::uint16_t port) {
    const int fd = loopback::connectTo(port);
    const std::array<std::uint8_t, 3> request{keyCommand, 0, 0};
    loopback::sendAll(fd, request);

    std::array<std::uint8_t, 3> header{};
    loopback::readExact(fd, header);
    std::vector<std::uint8_t> payload(static_cast<std::size_t>(header[1] << 8 | header[2]));
    loopback::readExact(fd, payload);
    if (header[0] != keyCommand || payload.size() < 2 || payload[0] != payload.size() - 1)
        throw std::runtime_error("malformed key message");

    // The key arrives chained: each byte after the first is XORed with the one before it.
    std::vector<std::uint8_t> key(payload.begin() + 1, payload.end());
    // For example, chained bytes 0x05 and 0x03 become the key 0x05 and 0x06.
    for (std::size_t i = 1; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(key[i] ^ key[i - 1]);
    return KeyedClient(fd, std::move(key));
}

void KeyedClient::unscramble(std::span<std::uint8_t> bytes) {
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(b ^ key[position]);
        if (++position == key.size())
            position = 0;
    }
}

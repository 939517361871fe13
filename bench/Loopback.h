#pragma once

#include <cstdint>
#include <span>

// Blocking helpers over 127.0.0.1 TCP; each throws std::system_error on failure.
namespace loopback {

// Both ends of one connection. The sending end is the accepted one with TCP_NODELAY, as the
// listener sets it on its sessions.
struct Pair {
    int sending = -1;
    int receiving = -1;
};

std::uint16_t freePort();
int connectTo(std::uint16_t port);
Pair makePair();
void sendAll(int fd, std::span<const std::uint8_t> bytes);
void readExact(int fd, std::span<std::uint8_t> bytes);

} // namespace loopback

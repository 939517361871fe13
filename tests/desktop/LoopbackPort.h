#pragma once

#include <cstdint>

// A TCP socket bound to a free loopback port; listening or not is the caller's choice. Throws
// std::system_error on failure.
int bindLoopback(std::uint16_t& port);

// A loopback port that refuses connections: bound, so no one else takes it, but not listening. A
// simulated client pointed at it stays away from any tool that listens on this machine.
class RefusingPort {
public:
    RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    ~RefusingPort();

    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

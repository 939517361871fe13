#pragma once

#include <cstdint>

namespace testsupport {

// A TCP socket bound to a free loopback port; listening or not is the caller's choice. Throws
// std::system_error on failure.
int bindLoopback(std::uint16_t& port);

// A loopback port that nothing listens on right now; nothing holds it either, so the code under test
// can take it.
std::uint16_t freePort();

// A loopback port that refuses connections: bound, so no one else takes it, but not listening. A
// simulated client pointed at it stays away from any tool that listens on this machine.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::uint16_t port() const { return number; }

private:
    int fd = -1;
    std::uint16_t number = 0;
};

// True when a connection to this loopback port is accepted.
bool somethingListensOn(std::uint16_t port);

} // namespace testsupport

/*
 * Two deadline-bounded waits for tests: waitFor polls a predicate every 2 ms, and
 * waitForDescriptor sleeps in poll for at most the time left.
 */
#include "support/Wait.h"

#include <cerrno>
#include <poll.h>
#include <thread>

namespace testsupport {

bool waitFor(const std::function<bool()>& predicate, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // Asks once more after the deadline, so a condition that turned true during the last
            // sleep still counts.
            return predicate();
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

bool waitForDescriptor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd wanted{fd, events, 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(left.count()));
        if (ready > 0) {
            return true;
        }
        // An interrupted poll starts over with the time then left.
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

} // namespace testsupport

#include "sim-client/Stopping.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace simclient {
namespace {

std::atomic<bool> stopping{false};
std::atomic<int> linkFd{-1};
// A pipe whose read end becomes readable at the stop request; its write end is written from the
// signal handler, which may do little else.
int wakePipe[2] = {-1, -1};

void onStopSignal(int) {
    requestStop();
}

} // namespace

void installStopHandlers() {
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
    }
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

void requestStop() {
    const int savedErrno = errno;
    stopping.store(true);
    if (const int fd = linkFd.load(); fd >= 0) {
        ::shutdown(fd, SHUT_RDWR);
    }
    if (wakePipe[1] >= 0) {
        const char byte = 0;
        static_cast<void>(::write(wakePipe[1], &byte, 1));
    }
    errno = savedErrno;
}

bool stopRequested() {
    return stopping.load();
}

int stopWakeDescriptor() {
    return wakePipe[0];
}

bool waitForStop(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!stopping.load()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // A second at most, so that the flag is seen also where the pipe could not be made.
        pollfd wake{wakePipe[0], POLLIN, 0};
        ::poll(&wake, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    }
    return true;
}

void waitForStop() {
    while (!waitForStop(std::chrono::hours(1))) {
    }
}

PublishedLink::PublishedLink(int fd) {
    linkFd.store(fd);
}

PublishedLink::~PublishedLink() {
    linkFd.store(-1);
}

} // namespace simclient

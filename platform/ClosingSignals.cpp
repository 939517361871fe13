#include "platform/ClosingSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

std::atomic<int> writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

void onClosingSignal(int) {
    const int savedErrno = errno;
    const char byte = 0;
    // A full pipe already says that a signal came: the byte may be dropped, the handler never waits.
    static_cast<void>(::write(writeEnd.load(), &byte, 1));
    errno = savedErrno;
}

} // namespace

int catchClosingSignals() {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return -1;
    }
    writeEnd.store(ends[1]);
    struct sigaction action {};
    action.sa_handler = onClosingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        ::sigaction(number, &action, nullptr);
    }
    return ends[0];
}

} // namespace platform

/*
 * Runs one background thread that reaps the children handed to watch, and frees their descriptors
 * once they end. The thread polls an eventfd plus one pidfd per child. On any wake it runs waitpid
 * with WNOHANG over the whole list, under the mutex that watch also takes. watch and the
 * destructor write the eventfd, so the thread rebuilds its poll set or sees stopping_. Where the
 * eventfd or a pidfd could not be made, poll times out every periodicLookMs instead of waiting
 * without limit.
 */
#include "platform/ChildReaper.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// The timeout used while anything lacks a descriptor, so such a child is still looked at ten times
// a second.
constexpr int periodicLookMs = 100;

int processDescriptor(int pid) {
    // Gives -1 when the kernel provides no process descriptor; that -1 is stored as is and marks
    // the child for the periodic look.
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

} // namespace

ChildReaper& ChildReaper::instance() {
    static ChildReaper reaper;
    return reaper;
}

ChildReaper::ChildReaper()
    : wakeDescriptor_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), thread_([this] { run(); }) {}

ChildReaper::~ChildReaper() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    thread_.join();
    for (const Child& child : children_) {
        if (child.descriptor >= 0) {
            ::close(child.descriptor);
        }
    }
    if (wakeDescriptor_ >= 0) {
        ::close(wakeDescriptor_);
    }
}

void ChildReaper::watch(int pid) {
    {
        const std::lock_guard lock(mutex_);
        children_.push_back({pid, processDescriptor(pid)});
    }
    wake();
}

void ChildReaper::wake() {
    const std::uint64_t one = 1;
    static_cast<void>(::write(wakeDescriptor_, &one, sizeof one));
}

void ChildReaper::run() {
    for (;;) {
        std::vector<pollfd> waits{{wakeDescriptor_, POLLIN, 0}};
        // poll ignores entries whose descriptor is negative, so a missing eventfd or pidfd could
        // never wake it; the timeout stands in for them.
        bool periodic = wakeDescriptor_ < 0;
        {
            const std::lock_guard lock(mutex_);
            if (stopping_) {
                return;
            }
            for (const Child& child : children_) {
                waits.push_back({child.descriptor, POLLIN, 0});
                periodic = periodic || child.descriptor < 0;
            }
        }
        ::poll(waits.data(), waits.size(), periodic ? periodicLookMs : -1);
        std::uint64_t count = 0;
        // Reading resets the eventfd counter; being non-blocking, it returns at once when the wake
        // came from a child instead.
        static_cast<void>(::read(wakeDescriptor_, &count, sizeof count));
        reapEnded();
    }
}

void ChildReaper::reapEnded() {
    const std::lock_guard lock(mutex_);
    std::erase_if(children_, [](const Child& child) {
        int status = 0;
        const pid_t result = ::waitpid(child.pid, &status, WNOHANG);
        // A result of 0 means the child still runs. ECHILD means this pid can no longer be waited
        // for here, so it is dropped rather than kept in the list.
        const bool gone = result == child.pid || (result < 0 && errno == ECHILD);
        if (gone && child.descriptor >= 0) {
            ::close(child.descriptor);
        }
        return gone;
    });
}

} // namespace platform

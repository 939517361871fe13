/*
 * Registers every socket with one epoll instance, tagged by its index, and reads them without
 * blocking into one buffer with frameBytes per socket until each holds exactly one frame. received
 * counts bytes per socket and is reset at each round; drained then polls with no wait to find
 * anything beyond the frames.
 */
#include "FrameReceiver.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace {
// Far beyond any round: only a lost frame gets here, and then the run must still end.
constexpr int roundTimeoutMs = 5000;
} // namespace

FrameReceiver::FrameReceiver(std::vector<int> sockets, std::size_t bytes)
    : poller(::epoll_create1(EPOLL_CLOEXEC)), fds(std::move(sockets)), frameBytes(bytes),
      buffers(fds.size() * bytes), received(fds.size()), events(fds.size()) {
    if (poller < 0)
        throw std::system_error(errno, std::generic_category(), "epoll_create1");
    for (std::size_t i = 0; i < fds.size(); ++i) {
        epoll_event interest{};
        interest.events = EPOLLIN;
        // The index travels in the event, so each ready event maps straight back to its socket and
        // buffer slot.
        interest.data.u64 = i;
        if (::epoll_ctl(poller, EPOLL_CTL_ADD, fds[i], &interest) != 0)
            throw std::system_error(errno, std::generic_category(), "epoll_ctl");
    }
}

FrameReceiver::~FrameReceiver() {
    ::close(poller);
}

void FrameReceiver::receiveRound() {
    std::fill(received.begin(), received.end(), 0);
    std::size_t complete = 0;
    while (complete < fds.size()) {
        const int ready =
            ::epoll_wait(poller, events.data(), static_cast<int>(events.size()), roundTimeoutMs);
        if (ready == 0)
            throw std::runtime_error("a frame did not arrive in time");
        // On EINTR ready is negative, so the event loop does not run and the wait simply repeats.
        if (ready < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "epoll_wait");
        for (int e = 0; e < ready; ++e) {
            const std::size_t i = events[static_cast<std::size_t>(e)].data.u64;
            const std::size_t missing = frameBytes - received[i];
            // A socket that is still readable after its frame is full has sent more than one
            // frame.
            if (missing == 0)
                throw std::runtime_error("more bytes than one frame arrived");
            const ssize_t n =
                ::recv(fds[i], buffers.data() + i * frameBytes + received[i], missing, MSG_DONTWAIT);
            if (n == 0)
                throw std::runtime_error("connection closed");
            if (n < 0) {
                // A wake-up with nothing to read is skipped; the socket stays registered and is
                // polled again.
                if (errno == EAGAIN || errno == EINTR)
                    continue;
                throw std::system_error(errno, std::generic_category(), "recv");
            }
            received[i] += static_cast<std::size_t>(n);
            if (received[i] == frameBytes)
                ++complete;
        }
    }
}

bool FrameReceiver::drained() {
    // With a zero timeout this returns at once; it is true only when no socket is readable and the
    // wait did not fail.
    return ::epoll_wait(poller, events.data(), static_cast<int>(events.size()), 0) == 0;
}

std::span<std::uint8_t> FrameReceiver::frame(std::size_t socket) {
    // For example, with 4-byte frames, socket 2 owns bytes 8 to 11.
    return {buffers.data() + socket * frameBytes, frameBytes};
}

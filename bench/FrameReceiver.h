#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <sys/epoll.h>
#include <vector>

// The client side of a round, the same for the tool and for its floor: one thread waits in epoll on
// every socket and reads each one until it holds a whole frame of the expected length.
class FrameReceiver {
public:
    FrameReceiver(std::vector<int> fds, std::size_t frameBytes);
    ~FrameReceiver();
    FrameReceiver(const FrameReceiver&) = delete;
    FrameReceiver& operator=(const FrameReceiver&) = delete;

    // Returns once every socket has delivered exactly one frame. Throws on a timeout, a socket error,
    // or a byte beyond the frame.
    void receiveRound();
    // Whether no socket has anything left to read.
    bool drained();
    std::span<std::uint8_t> frame(std::size_t socket);
    std::size_t size() const { return fds.size(); }

private:
    int poller;
    std::vector<int> fds;
    std::size_t frameBytes;
    std::vector<std::uint8_t> buffers;
    std::vector<std::size_t> received;
    std::vector<epoll_event> events;
};

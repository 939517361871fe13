#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

class FrameReceiver;

// The client side on a thread of its own: when a round starts it is already asleep in epoll, as a
// separate game client process would be, so the tool and its floor both pay for waking it.
class ClientThread {
public:
    using Clock = std::chrono::steady_clock;

    ClientThread();
    ~ClientThread();
    ClientThread(const ClientThread&) = delete;
    ClientThread& operator=(const ClientThread&) = delete;

    // Starts waiting for one frame on every socket of the receiver; returns at once.
    void arm(FrameReceiver& receiver);
    // Blocks until the armed round is complete and returns when its last byte was read; rethrows what
    // the round raised.
    Clock::time_point awaitRound();

private:
    void run();

    std::mutex lock;
    std::condition_variable change;
    FrameReceiver* armed = nullptr;
    bool done = false;
    bool stopping = false;
    Clock::time_point finished;
    std::exception_ptr failure;
    std::thread thread;
};

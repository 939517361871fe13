/*
 * Runs one background thread that sleeps on the condition variable until arm hands it a
 * FrameReceiver. It reads that round with the lock released, then records the finish time or the
 * exception and wakes awaitRound. arm must come before every awaitRound, since only a completed
 * round sets done.
 */
#include "ClientThread.h"

#include "FrameReceiver.h"

#include <utility>

ClientThread::ClientThread() : thread([this] { run(); }) {}

// stopping is set under the lock, so the waiting thread cannot miss it; an armed round that has
// not started is then dropped.
ClientThread::~ClientThread() {
    {
        std::lock_guard guard(lock);
        stopping = true;
    }
    change.notify_all();
    thread.join();
}

void ClientThread::arm(FrameReceiver& receiver) {
    {
        std::lock_guard guard(lock);
        armed = &receiver;
        done = false;
    }
    change.notify_all();
}

ClientThread::Clock::time_point ClientThread::awaitRound() {
    std::unique_lock guard(lock);
    change.wait(guard, [this] { return done; });
    if (failure)
        std::rethrow_exception(std::exchange(failure, nullptr));
    return finished;
}

void ClientThread::run() {
    std::unique_lock guard(lock);
    for (;;) {
        change.wait(guard, [this] { return stopping || armed != nullptr; });
        if (stopping)
            return;
        // Clearing armed keeps the same round from being read twice.
        FrameReceiver* receiver = std::exchange(armed, nullptr);
        // Releasing the lock lets the caller enter awaitRound and sleep while the sockets are
        // read.
        guard.unlock();
        Clock::time_point end;
        std::exception_ptr error;
        try {
            receiver->receiveRound();
            end = Clock::now();
        } catch (...) {
            error = std::current_exception();
        }
        guard.lock();
        finished = end;
        failure = error;
        done = true;
        change.notify_all();
    }
}

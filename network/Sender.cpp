#include "network/Sender.h"

#include "network/ConsoleLog.h"
#include "network/IMessageSendCollect.h"
#include "network/RunFlag.h"
#include "network/Session.h"
#include "network/StreamWriter.h"

#include <chrono>

namespace {
// The thread is woken by every queued message and by the teardown; the bound only matters when the run
// flag is cleared without a teardown.
constexpr auto idleCheck = std::chrono::seconds(1);
} // namespace

Sender::Sender(const std::shared_ptr<Session>& owner, std::shared_ptr<StreamWriter> out)
    : session(owner), output(std::move(out)) {}

Sender::Links Sender::links() {
    std::lock_guard guard(lock);
    return {session.lock(), output, sendCollect};
}

void Sender::run() {
    try {
        std::unique_lock guard(lock);
        for (;;) {
            auto owner = session.lock();
            if (!RunFlag::isSet() || !owner || !owner->isConnected()) {
                return;
            }
            std::deque<std::shared_ptr<const Message>> batch;
            batch.swap(queue);
            auto out = output;
            auto codec = sendCollect;
            if (!out || !codec) {
                return;
            }
            guard.unlock();
            for (const auto& message : batch) {
                // Once the teardown has begun, the rest of the batch is dropped with the queue.
                if (!owner->writeFrame(*codec, *out, *message)) {
                    return;
                }
            }
            owner.reset();
            guard.lock();
            wake.wait_for(guard, idleCheck, [this] { return !queue.empty() || session.expired(); });
        }
    } catch (...) {
        // A failure outside the codec ends the thread; the collector or the shutdown tears the session down.
    }
}

void Sender::sendMessage(std::shared_ptr<const Message> message) {
    try {
        {
            std::lock_guard guard(lock);
            auto owner = session.lock();
            if (!owner || !owner->isConnected()) {
                return;
            }
            queue.push_back(std::move(message));
        }
        // Woken after the unlock, so the thread does not wake only to wait for the lock.
        wake.notify_one();
    } catch (const std::exception& error) {
        linklog::writeLine(linklog::errorText(error));
    }
}

void Sender::writeNow(const Message& message) {
    auto [owner, out, codec] = links();
    if (owner && out && codec) {
        owner->writeFrame(*codec, *out, message);
    }
}

void Sender::close() {
    std::shared_ptr<StreamWriter> out;
    {
        std::lock_guard guard(lock);
        queue.clear();
        out = output;
    }
    wake.notify_one();
    if (out) {
        out->close();
    }
}

void Sender::setSendCollect(std::shared_ptr<IMessageSendCollect> codec) {
    std::lock_guard guard(lock);
    sendCollect = std::move(codec);
}

void Sender::dispose() {
    {
        std::lock_guard guard(lock);
        session.reset();
        queue.clear();
        sendCollect.reset();
        output.reset();
    }
    wake.notify_one();
}

/*
 * Checks how SessionManager::disconnectAll tears sessions down and how a teardown stops a busy
 * sender. NotedSession wraps a real session in the manager's list and passes every call through.
 * It records disconnect and dispose in a shared log, so the first test can check the teardown
 * order and that a failing disconnect does not stop the rest. The second test fills the send queue
 * before the key. It then holds the list lock to pause a teardown after the session is marked
 * disconnected, and checks that every frame reaching the client is whole and in order.
 */
#include "LinkFixture.h"

#include "network/Service.h"
#include "network/SessionManager.h"

#include <future>
#include <stdexcept>
#include <thread>

using namespace testsupport;

namespace {

// Stands in the list for a real session, passes every call on and notes the teardown's calls in order.
// One that fails throws from its disconnect after passing it on.
class NotedSession : public ISession {
public:
    // notes refers to the test's log, which must outlive the wrapper.
    NotedSession(std::shared_ptr<ISession> session, std::string label, std::vector<std::string>& log,
                 bool failing)
        : inner(std::move(session)), name(std::move(label)), notes(log), fails(failing) {}

    ISession& setSendCollect(std::shared_ptr<IMessageSendCollect> codec) override {
        inner->setSendCollect(std::move(codec));
        return *this;
    }
    ISession& setMessageHandler(std::shared_ptr<IMessageHandler> handler) override {
        inner->setMessageHandler(std::move(handler));
        return *this;
    }
    ISession& setKeyHandler(std::shared_ptr<IKeySessionHandler> handler) override {
        inner->setKeyHandler(std::move(handler));
        return *this;
    }
    ISession& startCollect() override {
        inner->startCollect();
        return *this;
    }
    bool isConnected() const override { return inner->isConnected(); }
    void sendMessage(std::shared_ptr<const Message> message) override {
        inner->sendMessage(std::move(message));
    }
    void doSendMessage(std::shared_ptr<const Message> message) override {
        inner->doSendMessage(std::move(message));
    }
    // The note comes first and the real disconnect runs before any throw, so a failing session
    // still lets its client go.
    void disconnect() override {
        notes.push_back(name + " disconnect");
        inner->disconnect();
        if (fails) {
            throw std::runtime_error("disconnect failed");
        }
    }
    void dispose() override {
        notes.push_back(name + " dispose");
        inner->dispose();
    }
    void sendKey() override { inner->sendKey(); }
    const ByteArray& getKey() const override { return inner->getKey(); }
    bool sentKey() const override { return inner->sentKey(); }
    void setSentKey(bool sent) override { inner->setSentKey(sent); }

private:
    std::shared_ptr<ISession> inner;
    std::string name;
    std::vector<std::string>& notes;
    bool fails;
};

TEST_F(LinkTest, DisconnectAllTearsDownFromLastToFirstPastAFailure) {
    std::vector<simclient::GameLink> clients;
    // Each client is awaited before the next connects, so list positions 0, 1 and 2 hold first,
    // second and third.
    for (std::size_t n = 1; n <= 3; ++n) {
        clients.push_back(connectKeyed());
        ASSERT_TRUE(waitFor([n] { return sessionCount() == n; }));
    }
    std::vector<std::string> notes;
    {
        auto& manager = SessionManager::gI();
        std::lock_guard guard(manager.sessionsLock);
        const char* names[] = {"first", "second", "third"};
        // The entries are replaced in place under the list lock; only the second, where i == 1,
        // throws from disconnect.
        for (std::size_t i = 0; i < 3; ++i) {
            manager.sessions[i] =
                std::make_shared<NotedSession>(manager.sessions[i], names[i], notes, i == 1);
        }
    }

    SessionManager::disconnectAll();

    // Teardown runs last to first with each dispose right after its disconnect, and the second's
    // throw does not stop the first from being torn down.
    EXPECT_EQ(notes, (std::vector<std::string>{"third disconnect", "third dispose", "second disconnect",
                                               "second dispose", "first disconnect", "first dispose"}));
    for (auto& client : clients) {
        EXPECT_FALSE(client.readFrame()) << "every client is let go";
    }
    // A real session removes only itself from the list, not the stand-in that held it.
    std::lock_guard guard(SessionManager::gI().sessionsLock);
    // Clearing drops the wrappers that the real sessions could not remove.
    SessionManager::gI().sessions.clear();
}

// Each text starts with its number and a colon, then is filled with 'z' up to size, so every chat
// is distinct and has a known length.
std::string numberedText(int number, std::size_t size) {
    std::string text = std::to_string(number) + ":";
    text.resize(size, 'z');
    return text;
}

TEST_F(LinkTest, TeardownStopsTheSenderBetweenFramesAndNothingGoesOutInClear) {
    // 400 × 65000 = 26,000,000 bytes are queued in all.
    constexpr int chats = 400;
    constexpr std::size_t chatBytes = 65000;
    auto client = connect();
    ASSERT_TRUE(waitFor([] { return sessionCount() == 1; }));
    auto session = sessionsNow()[0];
    std::promise<void> readOn;
    std::vector<simclient::Frame> frames;
    std::string failure = "(none)";
    bool endedCleanly = false;
    bool senderStopped = false;
    std::string printed;
    {
        const CapturedStdout out;
        // Queued before the key, all of them wait for the sender's first batch: far more than the
        // connection holds, so with the client not reading, the sender stops in the middle of it.
        for (int i = 0; i < chats; ++i) {
            Service::gI().chat(numberedText(i, chatBytes));
        }
        client.requestKey();
        client.awaitKey();
        // The first chat is read here, before the reader starts, so the reader's frame i holds
        // chat i + 1.
        ASSERT_TRUE(client.readFrame());
        // The reader waits until the teardown has marked the session disconnected, so the frames
        // it collects arrive while the teardown is under way.
        std::thread reader([&, go = readOn.get_future()] {
            go.wait();
            try {
                while (auto frame = client.readFrame()) {
                    frames.push_back(std::move(*frame));
                }
                endedCleanly = true;
            } catch (const std::exception& error) {
                failure = error.what();
            }
        });
        {
            // The held list lock stops the teardown right after its first step, which marks the session
            // disconnected; the client reads on meanwhile.
            std::unique_lock listLock(SessionManager::gI().sessionsLock);
            std::thread teardown([&session] { session->disconnect(); });
            waitFor([&session] { return !session->isConnected(); });
            readOn.set_value();
            // While the lock is held, the sender must stop on its own, since the teardown cannot
            // go past its first step.
            senderStopped = waitFor([] { return threadsNamed("Sender") == 0; });
            listLock.unlock();
            teardown.join();
        }
        reader.join();
        printed = out.text();
    }

    EXPECT_TRUE(senderStopped) << "the sender goes on writing after the teardown has begun";
    EXPECT_TRUE(endedCleanly) << failure;
    // With the first chat already read, 399 could still arrive; fewer shows the rest of the queue
    // was dropped.
    EXPECT_LT(frames.size(), static_cast<std::size_t>(chats - 1)) << "what was still queued is dropped";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string text = numberedText(static_cast<int>(i) + 1, chatBytes);
        // 65000 is 0xFDE8, so each payload starts with FD E8, followed by the text.
        std::vector<std::uint8_t> payload = {static_cast<std::uint8_t>(chatBytes >> 8),
                                             static_cast<std::uint8_t>(chatBytes & 0xFF)};
        payload.insert(payload.end(), text.begin(), text.end());
        ASSERT_EQ(frames[i].command, 6) << "frame " << i << " arrived garbled";
        ASSERT_TRUE(frames[i].payload == payload) << "frame " << i << " arrived garbled";
    }
    EXPECT_EQ(printed, "") << "no frame failed against a closed connection";
}

} // namespace

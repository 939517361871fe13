/*
 * Drives sessions end to end through the LinkTest fixture's listener and simulated clients. It
 * covers the key exchange, the frame each Service command produces, the printing of received
 * commands, the ways a session ends, and broadcasts. Service calls reach only sessions the manager
 * has listed, so most tests wait for sessionCount before sending. u8 and frame build the expected
 * frames from plain ints.
 */
#include "LinkFixture.h"

#include "network/Controller.h"
#include "network/KeyHandler.h"
#include "network/MessageSendCollect.h"
#include "network/Service.h"
#include "network/Session.h"
#include "network/SessionManager.h"
#include "network/Socket.h"
#include "support/CaseName.h"

#include <algorithm>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace testsupport;
using simclient::Frame;

namespace {

// Keeps only the low 8 bits of each value, so 0xFF and -1 give the same byte.
std::vector<std::uint8_t> u8(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

Frame frame(int command, std::initializer_list<int> payload = {}) {
    return {static_cast<std::int8_t>(command), u8(payload)};
}

TEST_F(LinkTest, KeyExchangeThenEveryCommandArrivesScrambled) {
    auto client = connect();
    client.requestKey();
    const auto key = client.awaitKey();
    EXPECT_EQ(std::string(key.begin(), key.end()), Session::defaultKeyText);
    // Commands reach only listed sessions, and the key can arrive before the session is listed.
    ASSERT_TRUE(waitFor([] { return sessionCount() == 1; }));

    auto& service = Service::gI();
    // Each call yields one frame, in call order. goMap(-1) arrives as the byte 0xFF and
    // useItem(1152) as the int 0x00000480. useSkill(300) is cut to its low byte 0x2C.
    service.useSkill(3);
    service.changeZone(7);
    service.goMap(-1);
    service.delData();
    service.useItem(1152);
    service.chat("Ch\xC3\xA0o");
    service.useSkill(300);

    const std::vector<Frame> expected = {frame(1, {0x03}),
                                         frame(2, {0x07}),
                                         frame(3, {0xFF}),
                                         frame(4),
                                         frame(5, {0x00, 0x00, 0x04, 0x80}),
                                         frame(6, {0x00, 0x05, 0x43, 0x68, 0xC3, 0xA0, 0x6F}),
                                         frame(1, {0x2C})};
    for (const auto& want : expected) {
        const auto got = client.readFrame();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->command, want.command);
        EXPECT_EQ(got->payload, want.payload) << "command " << int(want.command);
    }
}

TEST_F(LinkTest, ChatTextIsRepairedThenCutToFitItsFrame) {
    auto client = connectKeyed();
    ASSERT_TRUE(waitFor([] { return sessionCount() == 1; }));

    // 0xC3 opens a two-byte sequence that '(' cannot continue, so 0xC3 alone becomes U+FFFD: 1 + 3
    // + 2 = 6 bytes.
    Service::gI().chat("a\xC3(b");
    EXPECT_EQ(client.readFrame(), frame(6, {0x00, 0x06, 'a', 0xEF, 0xBF, 0xBD, '(', 'b'}));

    // Repaired, the last byte takes three and the text no longer fits: the cut drops its U+FFFD whole.
    Service::gI().chat(std::string(Service::maxChatBytes - 1, 'q') + "\xFF");
    const auto got = client.readFrame();
    ASSERT_TRUE(got);
    // The prefix 0xFFFC is 65532, the length left after the cut, which must equal maxChatBytes - 1
    // for the expected bytes to match.
    std::vector<std::uint8_t> expected = {0xFF, 0xFC};
    expected.insert(expected.end(), Service::maxChatBytes - 1, 'q');
    EXPECT_EQ(got->payload, expected);
}

TEST_F(LinkTest, CommandQueuedBeforeTheKeyGoesOutRightAfterTheKeyMessage) {
    auto client = connect();
    ASSERT_TRUE(waitFor([] { return sessionCount() == 1; }));
    // Sent while the session is listed but not yet keyed; the test expects both to be held back
    // and delivered in order right after the key.
    Service::gI().goMap(45);
    Service::gI().delData();

    client.requestKey();
    client.awaitKey();
    EXPECT_EQ(client.readFrame(), frame(3, {0x2D}));
    EXPECT_EQ(client.readFrame(), frame(4));
}

TEST_F(LinkTest, ReceivedCommandsArePrintedTwiceAndTheKeyRequestNotAtAll) {
    CapturedStdout out;
    auto client = connectKeyed();
    // The key request itself prints nothing, while each of these two commands prints its number
    // twice.
    client.sendFrame(5, u8({1, 2}));
    client.sendFrame(-3);
    ASSERT_TRUE(waitFor([&] { return out.lines().size() >= 4; }));
    // Waiting for the Collector thread to end ensures nothing more is printed before the captured
    // text is compared.
    client.close();
    ASSERT_TRUE(waitFor([] { return threadsNamed("Collector") == 0; }));
    EXPECT_EQ(out.lines(), (std::vector<std::string>{"5", "5", "-3", "-3"}));
}

TEST_F(LinkTest, RepeatedKeyRequestIsIgnored) {
    auto client = connectKeyed();
    // A repeated key request, then another command; the session must not answer either with a
    // second key.
    client.sendFrame(-27);
    client.sendFrame(8);
    ASSERT_TRUE(waitFor([] { return sessionCount() == 1; }));
    Service::gI().useSkill(9);
    // A second key message would arrive here, scrambled, and desynchronise the stream.
    EXPECT_EQ(client.readFrame(), frame(1, {9}));
}

struct Ending : NamedCase {
    std::function<void(simclient::GameLink&)> end;
};

// One ending per test, so the fixture's final check tells which ending leaves something behind.
class SessionEnding : public LinkTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(SessionEnding, LeavesTheListAndThreadsClean) {
    auto client = connectKeyed();
    ASSERT_TRUE(waitFor([] { return sessionCount() == 1; }));
    // Held weakly, so the test's own reference does not keep the session alive; its expiry shows
    // every owner let it go.
    std::weak_ptr<ISession> session = sessionsNow()[0];
    Service::gI().useSkill(1);
    ASSERT_TRUE(client.readFrame());

    GetParam().end(client);
    EXPECT_TRUE(waitFor([] { return sessionCount() == 0; }));
    EXPECT_TRUE(waitFor([] { return threadsNamed("Collector") == 0 && threadsNamed("Sender") == 0; }));
    EXPECT_TRUE(waitFor([&] { return session.expired(); }));
    // Only endings that left the client's end open can still read, to see the tool close the
    // connection.
    if (client.fd() >= 0) {
        EXPECT_FALSE(client.readFrame()) << "the tool closes its end";
    }
}

INSTANTIATE_TEST_SUITE_P(
    LinkTest, SessionEnding,
    ::testing::Values(Ending{"client_closes", [](simclient::GameLink& c) { c.close(); }},
                      Ending{"connection_reset",
                             [](simclient::GameLink& c) {
                                 // A zero linger time makes close reset the connection instead of
                                 // ending it normally.
                                 linger hard{1, 0};
                                 ::setsockopt(c.fd(), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                                 c.close();
                             }},
                      Ending{"shutdown_disconnects_it",
                             [](simclient::GameLink&) { SessionManager::disconnectAll(); }},
                      Ending{"disconnect_from_two_threads_at_once",
                             [](simclient::GameLink&) {
                                 auto victims = sessionsNow();
                                 ASSERT_EQ(victims.size(), 1u);
                                 // Two threads call disconnect on the same session at once; both
                                 // calls must return and the checks after the ending must still
                                 // pass.
                                 std::thread other([s = victims[0]] { s->disconnect(); });
                                 victims[0]->disconnect();
                                 other.join();
                             }}),
    byCaseName);

TEST_F(LinkTest, KeyRequestWithoutKeyHandlerEndsTheSession) {
    // Sets the session up without a key handler, so a key request has nothing to answer it.
    handler->initAction = [](const std::shared_ptr<ISession>& s) {
        s->setMessageHandler(Controller::gI())
            .setSendCollect(std::make_shared<MessageSendCollect>())
            .startCollect();
    };
    auto client = connect();
    client.requestKey();
    EXPECT_FALSE(client.readFrame()) << "the tool closes the connection without answering";
    EXPECT_TRUE(waitFor([] { return sessionCount() == 0; }));
}

TEST_F(LinkTest, RunFlagClearAtStartEndsTheSessionAtOnce) {
    // running is the fixture's flag; cleared before connecting, it ends the new session's reading
    // at once.
    running = false;
    auto client = connect();
    EXPECT_FALSE(client.readFrame());
    EXPECT_TRUE(waitFor([] { return sessionCount() == 0 && threadsNamed("Collector") == 0; }));
}

TEST_F(LinkTest, SessionEndingBeforeItIsListedIsNeverListed) {
    // A slow set-up for the first session: its reading ends and tears it down before the listener
    // gets to list it.
    std::atomic<bool> first{true};
    // The first session waits inside its own set-up until its reading has torn it down, so the
    // listener, still in this set-up, has not listed it yet.
    handler->initAction = [&first](const std::shared_ptr<ISession>& s) {
        SessionAcceptHandler::onSessionInit(s);
        if (first.exchange(false)) {
            waitFor([&] { return !s->isConnected(); });
        }
    };
    // Closing at once ends the first session's reading, which disconnects it during the wait
    // above.
    connect().close();
    // The listener handles connections in order: once this one is listed, the first was handled.
    auto keyed = connectKeyed();
    ASSERT_TRUE(waitFor([] {
        const auto listed = sessionsNow();
        return std::any_of(listed.begin(), listed.end(), [](const auto& s) { return s->sentKey(); });
    }));
    // Only the keyed session is listed; the first, torn down before the listener could add it,
    // never was.
    EXPECT_EQ(sessionCount(), 1u);
}

TEST_F(LinkTest, BroadcastReachesOnlyConnectedSessions) {
    auto first = connectKeyed();
    auto second = connectKeyed();
    auto third = connectKeyed();
    ASSERT_TRUE(waitFor([] { return sessionCount() == 3; }));

    // A session torn down but still listed, as when its collector ends before the listener adds it.
    auto gone = sessionsNow()[1];
    // The test expects the disconnect to remove it from the list, so the push below brings the
    // count back to 3.
    gone->disconnect();
    {
        auto& manager = SessionManager::gI();
        std::lock_guard guard(manager.sessionsLock);
        manager.sessions.push_back(gone);
    }
    // useItem(-1) goes out as 0xFFFFFFFF; the disconnected entry is skipped but not removed, so
    // three stay listed.
    Service::gI().useItem(-1);

    EXPECT_EQ(first.readFrame(), frame(5, {0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(third.readFrame(), frame(5, {0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(second.readFrame());
    EXPECT_EQ(sessionCount(), 3u);
}

TEST_F(LinkTest, SendingOnADisconnectedSessionDoesNothing) {
    auto client = connectKeyed();
    ASSERT_TRUE(waitFor([] { return sessionCount() == 1; }));
    auto session = sessionsNow()[0];
    session->disconnect();
    // A real message, a null message and a second dispose all come after the disconnect; none may
    // throw or reach the client.
    EXPECT_NO_THROW(session->sendMessage(std::make_shared<Message>(1)));
    EXPECT_NO_THROW(session->doSendMessage(std::make_shared<Message>(1)));
    EXPECT_NO_THROW(session->sendMessage(nullptr));
    EXPECT_NO_THROW(session->dispose());
    EXPECT_FALSE(client.readFrame());
}

TEST_F(LinkTest, ClientsConnectingAtOnceAllBecomeSessions) {
    constexpr int clients = 16;
    std::vector<simclient::GameLink> links;
    std::vector<std::thread> threads;
    std::mutex lock;
    // Sixteen clients connect from their own threads at once; links are pushed under a lock
    // because the vector is shared.
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&] {
            auto link = connectKeyed();
            std::lock_guard guard(lock);
            links.push_back(std::move(link));
        });
    for (auto& t : threads) {
        t.join();
    }
    ASSERT_TRUE(waitFor([] { return sessionCount() == clients; }));
    Service::gI().chat("xin ch\xC3\xA0o");
    for (auto& link : links) {
        // Each of the 16 clients must get the chat, so none of the simultaneous connections was
        // lost.
        EXPECT_EQ(link.readFrame()->command, 6);
    }
}

} // namespace

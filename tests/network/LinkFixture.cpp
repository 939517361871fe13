/*
 * Starts the process's listener once, on a free port, and brackets each test. Before a test, it
 * binds the run flag, gives the network a fresh accept handler and counts open descriptors. After
 * a test, it disconnects every session and waits until no session threads, no sessions and no
 * extra descriptors are left.
 */
#include "LinkFixture.h"

#include "network/Network.h"
#include "network/RunFlag.h"
#include "network/SessionManager.h"

using namespace testsupport;

std::atomic<bool> LinkTest::running{false};

std::uint16_t LinkTest::port() {
    // A function-local static, so the listener starts on the first call only and every later call
    // returns the same port.
    static const std::uint16_t listening = [] {
        const std::uint16_t p = freePort();
        Network::gI().init().start(p);
        return p;
    }();
    return listening;
}

void LinkTest::SetUp() {
    running = true;
    RunFlag::bind(running);
    // Each test gets its own handler, which it may change; the listener starts with the first.
    handler = SessionAcceptHandler::makeToolHandler();
    Network::gI().setAcceptHandler(handler);
    // Starts the listener before the count below, so its socket is part of the baseline and not
    // counted as a leak.
    port();
    descriptorsAtStart = openDescriptors();
}

void LinkTest::TearDown() {
    // Kept as weak pointers before disconnecting, so the test can check afterwards that each
    // session was freed.
    for (const auto& s : sessionsNow()) {
        seen.push_back(s);
    }
    SessionManager::disconnectAll();
    // The Collector and Sender threads are the sessions' own; they must all end before the session
    // count is checked.
    EXPECT_TRUE(waitFor([] { return threadsNamed("Collector") == 0 && threadsNamed("Sender") == 0; }))
        << threadsNamed("Collector") << " collectors, " << threadsNamed("Sender") << " senders left";
    EXPECT_EQ(sessionCount(), 0u);
    for (const auto& s : seen) {
        EXPECT_TRUE(waitFor([&] { return s.expired(); })) << "a session outlived its teardown";
    }
    EXPECT_TRUE(waitFor([&] { return openDescriptors() == descriptorsAtStart; }))
        << openDescriptors() << " descriptors open, " << descriptorsAtStart << " at the start";
}

simclient::GameLink LinkTest::connect() {
    return simclient::GameLink("127.0.0.1", port());
}

simclient::GameLink LinkTest::connectKeyed() {
    auto link = connect();
    // The link is handed back only after the key has come back.
    link.requestKey();
    link.awaitKey();
    return link;
}

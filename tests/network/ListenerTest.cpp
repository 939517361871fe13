/*
 * Exercises the process-wide listener reached through Network::gI(). It checks the refusals when
 * the port, the accept handler or init is missing, the refusal to start twice, the process exit
 * when the port is already taken, and a full run on port 2002 with a simulated game client.
 * raisedBy turns a thrown exception into its message, so each refusal is compared as text. The
 * port-in-use case runs in a forked child because its failure ends the process. Once a start
 * succeeds it cannot be undone, so each refusal test expects nothing to be listening on its port.
 */
#include "LinkSupport.h"
#include "network/ISession.h"
#include "network/Network.h"
#include "network/RunFlag.h"
#include "network/Service.h"
#include "network/SessionAcceptHandler.h"
#include "network/SessionManager.h"
#include "sim-client/GameLink.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/Forked.h"
#include "support/LoopbackPort.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

using namespace testsupport;

// These tests share the process's one listener: the refusals come first, the start last.
namespace {

// Returns the message of any std::exception the call throws, or a fixed marker when it returns
// normally, so a missing refusal shows up as a text mismatch rather than an escaped exception.
std::string raisedBy(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(nothing raised)";
}

TEST(Listener, RefusesToStartWithoutPortOrHandler) {
    const std::uint16_t port = freePort();
    // With no handler set yet, a negative port is refused first; a valid port then runs into the
    // missing handler.
    EXPECT_EQ(raisedBy([] { Network::gI().start(-1); }), "Please initialize the server port!");
    EXPECT_EQ(raisedBy([&] { Network::gI().start(port); }), "AcceptHandler has not been initialized!");
    EXPECT_EQ(raisedBy([] { Network::gI().getAcceptHandler(); }), "AcceptHandler has not been initialized!");
    EXPECT_FALSE(somethingListensOn(port));

    // The port is checked before the handler.
    Network::gI().setAcceptHandler(SessionAcceptHandler::makeToolHandler());
    EXPECT_EQ(raisedBy([] { Network::gI().start(-1); }), "Please initialize the server port!");
    EXPECT_FALSE(somethingListensOn(port));
}

TEST(Listener, StartBeforeInitIsRefusedAndListensNowhere) {
    const std::uint16_t port = freePort();
    std::string raised;
    std::string printed;
    int descriptorsBefore = 0;
    int descriptorsAfter = 0;
    {
        // Stdout is captured and descriptors are counted around the failed start, to show the
        // refusal opens nothing and prints nothing.
        const CapturedStdout out;
        descriptorsBefore = openDescriptors();
        // A handler is set but init is skipped, so start must fail for the missing accept thread.
        Network::gI().setAcceptHandler(SessionAcceptHandler::makeToolHandler());
        raised = raisedBy([&] { Network::gI().start(port); });
        descriptorsAfter = openDescriptors();
        printed = out.text();
    }

    EXPECT_EQ(raised, "Network::start: there is no accept thread; init must come first");
    EXPECT_FALSE(somethingListensOn(port));
    EXPECT_EQ(descriptorsAfter, descriptorsBefore);
    EXPECT_EQ(printed, "");
}

// The listener starts once; what start has already used can no longer change.
TEST(Listener, SecondStartAndLateListenAddressAreRefused) {
    // Static storage keeps the bound flag valid after the test returns.
    static std::atomic<bool> running{true};
    RunFlag::bind(running);
    const std::uint16_t first = freePort();
    const std::uint16_t second = freePort();
    Network::gI()
        .setListenAddress("127.0.0.1")
        .init()
        .setAcceptHandler(SessionAcceptHandler::makeToolHandler());
    Network::gI().start(first);
    // Counted after the first start, so any socket opened by the refused second start or address
    // change would raise the count.
    const int descriptors = openDescriptors();

    EXPECT_EQ(raisedBy([&] { Network::gI().start(second); }),
              "Network::start: the listener has already started");
    EXPECT_THROW(Network::gI().setListenAddress("0.0.0.0"), std::logic_error);
    EXPECT_FALSE(somethingListensOn(second));
    EXPECT_EQ(openDescriptors(), descriptors);

    simclient::GameLink client("127.0.0.1", first);
    client.requestKey();
    EXPECT_EQ(client.awaitKey().size(), 8u) << "the first listener still serves";
    // The key can come before the listener lists the session, and only listed sessions are let go.
    ASSERT_TRUE(waitFor([] { return sessionCount() == 1; }));
    // Ending the listed session lets its Collector and Sender threads finish, which the wait below
    // checks.
    SessionManager::disconnectAll();
    EXPECT_TRUE(waitFor([] { return threadsNamed("Collector") == 0 && threadsNamed("Sender") == 0; }));
}

TEST(Listener, PortInUseEndsTheProcessWithExitCodeZero) {
    std::uint16_t port = 0;
    // bindLoopback fills in the port it bound; listening on it makes that port taken when the
    // child tries to start there.
    const int taken = bindLoopback(port);
    ASSERT_EQ(::listen(taken, 1), 0);

    // The child sets up fully and starts on the taken port; the test expects the failure to end
    // the child with status 0, printing the message followed by a blank line.
    const auto run = runForked([port] {
        Network::gI().init().setAcceptHandler(SessionAcceptHandler::makeToolHandler());
        Network::gI().start(port);
        std::_Exit(3); // not reached when the failure ends the process as it should
    });
    ::close(taken);

    EXPECT_TRUE(run.exitedWith(0)) << "wait status " << run.status;
    EXPECT_EQ(run.output, "Error initializing server at port " + std::to_string(port) + "\n\n");
}

// The whole road on the real port: the listener, a simulated game client program and the command set.
TEST(Listener, StartsOnTheGamePortAndServesASimulatedClient) {
    static std::atomic<bool> running{true};
    RunFlag::bind(running);
    CapturedStdout out;
    Network::gI().init().setAcceptHandler(SessionAcceptHandler::makeToolHandler());
    // The expected text ends in a blank line, which is why the console count below starts at 2.
    Network::gI().start(2002);
    EXPECT_EQ(out.text(), "Server initialized and listening on port 2002\n\n");

    // A client that connects and leaves at once costs only its own session.
    { simclient::GameLink passing("127.0.0.1", 2002); }

    const ScratchFolder folder;
    const auto log = folder.path() / "client.log";
    auto sim = startSimClient({{"QM_SIM_LOG", log.string()}, {"QM_SIM_SEND", "5:0102,-3:"}});

    auto logLines = [&] { return fileLines(log); };
    // The log's first line is the key; a count of 1 also shows the passing client's session is
    // already gone.
    ASSERT_TRUE(waitFor([&] { return logLines().size() == 1 && sessionCount() == 1; }));
    // Two start-up lines plus four: each of the two commands the simulated client sends is printed
    // twice.
    ASSERT_TRUE(waitFor([&] { return out.lines().size() == 2 + 4; })) << out.text();
    const auto console = out.lines();
    EXPECT_EQ(std::vector<std::string>(console.begin() + 2, console.end()),
              (std::vector<std::string>{"5", "5", "-3", "-3"}));

    // Each call reaches the one listed session, and the client logs one line per command after the
    // key line: useItem(382) as command 5 with the int 0x0000017E, delData as command 4 with no
    // payload, and chat("abc") as command 6 with length 3 and then the three letters.
    Service::gI().useItem(382);
    Service::gI().delData();
    Service::gI().chat("abc");
    ASSERT_TRUE(waitFor([&] { return logLines().size() == 4; }));
    const auto lines = logLines();
    EXPECT_EQ(lines[0], "key 4b7737705a723278"); // the default key text, Kw7pZr2x
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
              (std::vector<std::string>{"5 0000017e", "4 -", "6 0003616263"}));

    SessionManager::disconnectAll();
    EXPECT_EQ(sim.exitCode(), 0) << "the client ends when the tool closes";
    EXPECT_TRUE(waitFor([] { return threadsNamed("Collector") == 0 && threadsNamed("Sender") == 0; }));
}

} // namespace

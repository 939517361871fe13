#include "HttpsServer.h"
#include "NamedClients.h"
#include "support/CaseName.h"
#include "support/ChildProcess.h"
#include "support/Sandbox.h"
#include "support/Wait.h"

#include "store/CorvaneRMS.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using testsupport::byCaseName;
using testsupport::NamedCase;
using testsupport::waitFor;

// The tool's own executable, so that the signal meets everything the process sets up from its start.
testsupport::ChildProcess startTool() {
    return testsupport::ChildProcess({QM_TOOL_PATH});
}

struct SignalCase : NamedCase {
    int number;
};

// The ways the system and the terminal ask a program to end: a logout or shutdown, a closed terminal,
// Ctrl+C.
const auto closingSignals = ::testing::Values(SignalCase{"SIGTERM", SIGTERM}, SignalCase{"SIGHUP", SIGHUP},
                                              SignalCase{"SIGINT", SIGINT});

class ClosingSignal : public ::testing::TestWithParam<SignalCase> {
protected:
    testsupport::Sandbox sandbox;
};

} // namespace

TEST_P(ClosingSignal, KillsTheClientsAndEndsWithExitCodeZero) {
    // A stored list, even an empty one, spares the load its download.
    CorvaneRMS::SaveData("serverList", "");
    NamedClients clients(sandbox.root());
    testsupport::ChildProcess tool = startTool();
    ASSERT_TRUE(waitFor([&] { return clients.allKeyed(); })) << "the clients never connected";

    tool.signal(GetParam().number);

    EXPECT_EQ(tool.exitCode(), 0);
    // Killed, not let go: a client whose session ends first leaves by itself with exit code 0.
    EXPECT_EQ(clients.endings(), (std::vector<int>{SIGKILL, SIGKILL, SIGKILL}));
}

// The load's error box about a failed download holds the load, before the event loop of the window
// runs: the signal waits for the box's own loop and closes the tool from there.
TEST_P(ClosingSignal, DuringTheLoadEndsTheToolWithExitCodeZero) {
    const HttpsServer server; // serves nothing: every request fails with status 404
    sandbox.writeSettings("[serverList]\nhost=" + server.host() + "\ncaFile=" + server.certificate().string() +
                          "\n");
    testsupport::ChildProcess tool = startTool();
    ASSERT_TRUE(waitFor([&] { return !server.requests().empty(); })) << "the load never asked for the list";

    tool.signal(GetParam().number);

    EXPECT_EQ(tool.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, ClosingSignal, closingSignals, byCaseName);

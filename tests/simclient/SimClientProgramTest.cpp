/*
 * Runs the sim-client program as a child process against an in-test ToolSide and checks the bytes
 * it exchanges, its exit code and the lines it leaves in its log. The client opens with the
 * unencrypted key request E5 00 00, and the tool answers with keyMessage; frames after that are
 * XORed with K. A frame is a command byte read as signed, a two-byte big-endian length and the
 * payload. The client logs each frame as the command in decimal and the payload in lowercase hex,
 * or "-" when the payload is empty.
 */
#include "Printing.h"
#include "ToolSide.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <string>

namespace {

using testsupport::byCaseName;
using testsupport::Environment;
using testsupport::fileLines;
using testsupport::NamedCase;
using testsupport::startSimClient;

class SimClientProgram : public ::testing::Test {
protected:
    // Points the client at this fixture's tool and log; the default empty send list gives the
    // client no frames of its own.
    Environment environment(const std::string& sends = "") const {
        return {{"QM_SIM_PORT", std::to_string(tool.port())},
                {"QM_SIM_LOG", logPath.string()},
                {"QM_SIM_SEND", sends}};
    }

    // As the tool starts the game client, here without a window, so that no display is needed.
    testsupport::ChildProcess gameClient(const char* windowMode, const char* delayMs = "0") const {
        Environment variables = environment();
        variables["QM_SIM_WINDOW"] = windowMode;
        variables["QM_SIM_WINDOW_DELAY_MS"] = delayMs;
        return startSimClient(variables, clientArguments);
    }

    // These values are awkward on purpose: a backslash, an empty password, non-ASCII text with
    // quotes and a negative width. The log shows each as its name without dashes and its value in
    // hex, with an empty value shown as "-".
    static inline const std::vector<std::string> clientArguments = {
        "--username", "op\\", "--password", "", "--server", "Máy chủ \"1\"", "--w", "-1", "--h", "600"};
    static inline const std::vector<std::string> clientArgumentLog = {
        "arg username 6f705c", "arg password -", "arg server 4dc3a179206368e1bba720223122", "arg w 2d31",
        "arg h 363030"};

    std::vector<std::string> logLines() const { return fileLines(logPath); }

    // The client's exchange up to the key, in the tool's bytes.
    void handOverKey(const Bytes& behindKeyMessage = {}) {
        // A failing ASSERT here ends only this helper, not the calling test.
        tool.accept();
        ASSERT_EQ(tool.receive(3), (Bytes{0xE5, 0x00, 0x00}));
        // Any extra bytes go out in the same send as the key, so the client has to handle a frame
        // that arrives right behind the key.
        tool.send(keyMessage + behindKeyMessage);
    }

    ToolSide tool;
    testsupport::ScratchFolder folder;
    // Declared after folder, whose path it takes, so the order of members matters.
    std::filesystem::path logPath = folder.path() / "client.log";
};

TEST_F(SimClientProgram, LogsEveryFrameAndSendsItsOwnUntilToolCloses) {
    // The line already in the log is still there afterwards, so the client adds to the file rather
    // than replacing it.
    std::ofstream(logPath) << "earlier run\n";
    auto client = startSimClient(environment("5:,7:0102"));

    handOverKey({0x03 ^ K[0], 0x00 ^ K[1], 0x01 ^ K[2], 0x2D ^ K[3]});
    // The client's two frames, 05 with no payload and 07 with 01 02, use K from K[0], with the
    // position running on into the second frame.
    EXPECT_EQ(tool.receive(8), (Bytes{0x05 ^ K[0], 0x00 ^ K[1], 0x00 ^ K[2], //
                                      0x07 ^ K[3], 0x00 ^ K[4], 0x02 ^ K[5], 0x01 ^ K[6], 0x02 ^ K[7]}));
    const Bytes deleteData{0x04 ^ K[4], 0x00, 0x00};
    // Command 6, length 5 and payload 00 03 61 62 63, logged as "6 0003616263".
    const Bytes chatAbc{0x06 ^ K[5], 0x00 ^ K[6], 0x05 ^ K[7], 0x00 ^ K[0],
                        0x03 ^ K[1], 0x61 ^ K[2], 0x62 ^ K[3], 0x63 ^ K[4]};
    const Bytes itemMinusOne{0x05 ^ K[5], 0x00 ^ K[6], 0x04 ^ K[7], 0xFF ^ K[0],
                             0xFF ^ K[1], 0xFF ^ K[2], 0xFF ^ K[3]};
    // 0x9C read as a signed byte is -100.
    const Bytes emptyNegativeCommand{0x9C ^ K[4], 0x00 ^ K[5], 0x00 ^ K[6]};
    tool.send(deleteData + chatAbc + itemMinusOne + emptyNegativeCommand);
    // The connection closes straight after the send, yet the client still logs all four frames and
    // exits with 0.
    tool.closeConnection();

    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"earlier run", "key 516d37237a4b3270", "3 2d", "4 -",
                                                    "6 0003616263", "5 ffffffff", "-100 -"}));
}

class SimClientStopSignal : public SimClientProgram, public ::testing::WithParamInterface<int> {};

TEST_P(SimClientStopSignal, EndsCleanlyAndClosesConnection) {
    auto client = startSimClient(environment("5:"));
    handOverKey();
    // The client's own frame comes after the key, so it is reading the tool from here on.
    ASSERT_EQ(tool.receive(3), (Bytes{0x05 ^ K[0], 0x00 ^ K[1], 0x00 ^ K[2]}));

    client.signal(GetParam());
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_TRUE(tool.peerClosed());
}

INSTANTIATE_TEST_SUITE_P(SimClientProgram, SimClientStopSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& testCase) {
                             return testCase.param == SIGTERM ? "SIGTERM" : "SIGINT";
                         });

struct BrokenToolCase : NamedCase {
    Bytes wire; // sent after the key request, then the tool closes
    // The lines expected in the log, which is empty when no key was accepted.
    std::vector<std::string> log;
};

class SimClientBrokenTool : public SimClientProgram, public ::testing::WithParamInterface<BrokenToolCase> {};

TEST_P(SimClientBrokenTool, FailsTheRun) {
    auto client = startSimClient(environment());
    tool.accept();
    ASSERT_EQ(tool.receive(3), (Bytes{0xE5, 0x00, 0x00}));
    tool.send(GetParam().wire);
    tool.closeConnection();

    const std::optional<int> code = client.exitCode();
    ASSERT_TRUE(code.has_value());
    EXPECT_NE(*code, 0);
    EXPECT_EQ(logLines(), GetParam().log);
}

// The three cases are a frame that declares five payload bytes but brings one, after a valid key;
// no reply at all; and a key frame of length 1 whose only byte, the key length, is 0.
INSTANTIATE_TEST_SUITE_P(
    SimClientProgram, SimClientBrokenTool,
    ::testing::Values(BrokenToolCase{"frame_cut_short",
                                     keyMessage + Bytes{0x01 ^ K[0], 0x00 ^ K[1], 0x05 ^ K[2], 0x07 ^ K[3]},
                                     {"key 516d37237a4b3270"}},
                      BrokenToolCase{"no_key_message", {}, {}},
                      BrokenToolCase{"malformed_key_message", {0xE5, 0x00, 0x01, 0x00}, {}}),
    byCaseName);

TEST_F(SimClientProgram, AsTheGameClientLogsItsArgumentsAndRunsOnAfterTheSessionUntilStopped) {
    // With window mode never, the client outlives the session: it closes its end once the tool
    // stops sending, but it exits only on SIGTERM.
    auto client = gameClient("never");
    handOverKey({0x03 ^ K[0], 0x00 ^ K[1], 0x01 ^ K[2], 0x2D ^ K[3]});
    tool.finishSending();
    ASSERT_TRUE(tool.peerClosed());

    EXPECT_FALSE(client.waitForExit(std::chrono::milliseconds(0))) << "still running";
    client.signal(SIGTERM);
    EXPECT_EQ(client.exitCode(), 0);
    std::vector<std::string> expected = clientArgumentLog;
    expected.insert(expected.end(), {"key 516d37237a4b3270", "3 2d"});
    EXPECT_EQ(logLines(), expected);
}

TEST_F(SimClientProgram, AsTheGameClientEndsWithoutWindowWhenToldToExit) {
    // The tool never accepts here; with mode exit and a 50 ms delay, the client still ends on its
    // own with 0.
    auto client = gameClient("exit", "50");
    EXPECT_EQ(client.exitCode(), 0);
    const std::vector<std::string> lines = logLines();
    ASSERT_GE(lines.size(), clientArgumentLog.size());
    // Only the five argument lines are compared; whatever follows them is not checked.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), clientArgumentLog);
}

TEST_F(SimClientProgram, RefusesArgumentsTheToolNeverSends) {
    // An unknown option, an option with no value and a width that is not a number each end the
    // client with exit code 2.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--user", "a"}, {"--w"}, {"--w", "wide"}}) {
        auto client = startSimClient(environment(), arguments);
        EXPECT_EQ(client.exitCode(), 2) << arguments.front();
    }
}

TEST_F(SimClientProgram, FailsWhenNothingListensOrSettingsAreMalformed) {
    const testsupport::RefusingPort refusing;
    // 150 ms keeps the failed connect short; the second run fails on the send list "5", which has
    // no colon.
    const std::string deadPort = std::to_string(refusing.port());

    for (const Environment& variables :
         {Environment{{"QM_SIM_PORT", deadPort}, {"QM_SIM_CONNECT_TIMEOUT_MS", "150"}},
          Environment{{"QM_SIM_PORT", deadPort}, {"QM_SIM_SEND", "5"}}}) {
        auto client = startSimClient(variables);
        const std::optional<int> code = client.exitCode();
        ASSERT_TRUE(code.has_value());
        EXPECT_NE(*code, 0);
    }
}

} // namespace

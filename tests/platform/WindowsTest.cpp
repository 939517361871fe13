/*
 * Tests the X window functions against a private X server, once with openbox and once without a
 * window manager: finding a process's main window, visibility, titles, moves, screen width, and
 * calls from several threads at once. Members are built in declaration order, so the server comes
 * first and TestDisplay last, and TestDisplay is used to create and inspect windows directly.
 * Simulated clients are started as child processes, and their windows are found through
 * mainWindowOf.
 */
#include "XServer.h"
#include "XWindows.h"
#include "support/ChildProcess.h"
#include "support/EnvGuard.h"
#include "support/LoopbackPort.h"
#include "support/Wait.h"

#include "platform/Windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <unistd.h>

using testsupport::waitFor;

namespace {

using platform::WindowId;
using testsupport::ChildProcess;
using testsupport::helperProgram;
using testsupport::simClientPath;

// A private X server of 2560 x 1440, with openbox when the parameter says so, and simulated clients
// that show their window at once and stay away from any tool listening on this machine.
class Windows : public ::testing::TestWithParam<bool> {
protected:
    // This body runs after every member, display included, has been built, so the window manager
    // starts last.
    Windows() {
        if (GetParam()) {
            windowManager.emplace();
        }
    }

    // A simulated client's main window, once it is there.
    WindowId clientWindow(const ChildProcess& client) const {
        std::optional<WindowId> window;
        // waitFor's result is ignored because the optional itself says whether a window came.
        waitFor([&] { return (window = platform::mainWindowOf(client.pid())).has_value(); });
        if (!window) {
            throw std::runtime_error("the simulated client showed no window");
        }
        return *window;
    }

    // Declared first, so it is built before everything that uses the display and destroyed after
    // it.
    XServer server;
    testsupport::RefusingPort refusing;
    testsupport::EnvGuard environment{
        {{"QM_SIM_PORT", std::to_string(refusing.port())}, {"QM_SIM_CONNECT_TIMEOUT_MS", "0"}}};
    // Engaged only when the parameter asks for openbox.
    std::optional<WindowManager> windowManager;
    TestDisplay display;
};

std::string withOrWithoutWindowManager(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "openbox" : "no_window_manager";
}

// Every window made before main differs from it in one of the arguments. The one made after it is
// made the same way as main, so main wins only by coming first.
TEST_P(Windows, MainWindowIsTheFirstViewableOneWithoutOwnerOfTheProcess) {
    const long self = ::getpid();
    const auto other = display.createWindow(300, 200, 1);
    display.createWindow(300, 200, self, std::nullopt, false);
    display.createWindow(300, 200, self, other);
    display.createWindow(300, 200);
    const auto main = display.createWindow(300, 200, self);
    display.createWindow(300, 200, self);

    EXPECT_TRUE(waitFor([&] { return platform::mainWindowOf(::getpid()) == main; }));
    EXPECT_TRUE(platform::isWindowVisible(main));

    // Visibility must be false both for an unmapped window and for one that no longer exists.
    display.unmapWindow(main);
    EXPECT_FALSE(platform::isWindowVisible(main));
    display.destroyWindow(main);
    EXPECT_FALSE(platform::isWindowVisible(main));
}

TEST_P(Windows, ASimulatedClientHasAMainWindowOfTheAskedSizeUnlessItNeverShowsOne) {
    const ChildProcess shown({simClientPath(), "--w", "800", "--h", "-1"}, helperProgram);
    // Set only between the two starts, so only the second client sees QM_SIM_WINDOW=never.
    const testsupport::EnvGuard never("QM_SIM_WINDOW", "never");
    const ChildProcess hidden({simClientPath(), "--w", "800", "--h", "-1"}, helperProgram);

    const WindowId window = clientWindow(shown);
    // The asked width of 800 is kept, and a height of -1 falls back to 600.
    EXPECT_EQ(display.size(window), std::make_pair(800, 600));
    EXPECT_EQ(platform::mainWindowOf(hidden.pid()), std::nullopt);
}

TEST_P(Windows, TitleIsStoredAsUtf8AndAsTheWindowName) {
    const ChildProcess client({simClientPath(), "--w", "-1", "--h", "-1"}, helperProgram);
    const WindowId window = clientWindow(client);

    // Plain ASCII, Latin-1 (stored as STRING in WM_NAME), and beyond.
    for (const std::string title :
         {"ID: 0 - Jorra01 - CorvaneDev", "ID: 7 - Lân Hà - CorvaneDev",
          "ID: 3 - Máy chủ Hà Nội - CorvaneDev", "ID: 12 - Ngọc Lân 🐉 - CorvaneDev"}) {
        EXPECT_TRUE(platform::setWindowTitle(window, title));
        EXPECT_EQ(display.netWmName(window), title);
        EXPECT_EQ(display.wmName(window), title);
    }
    // An id offset from a real window is taken as naming none, and setting its title must give
    // false.
    EXPECT_FALSE(platform::setWindowTitle(window + 12345, "ID: 0 - s - CorvaneDev"));
}

// With openbox, the frame must exist before moving, since it is the frame's corner that must reach
// the point.
TEST_P(Windows, MoveBringsTheFramesCornerToThePointAndKeepsTheSize) {
    const ChildProcess client({simClientPath(), "--w", "640", "--h", "480"}, helperProgram);
    const WindowId window = clientWindow(client);
    if (GetParam()) {
        ASSERT_TRUE(waitFor([&] { return display.isFramed(window); }));
    }

    for (const auto& [x, y] : {std::pair{1024, 600}, {0, 0}, {1920, 960}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        EXPECT_TRUE(platform::moveWindow(window, x, y));
        // Polled, because with a window manager the move may take effect after the call returns.
        EXPECT_TRUE(waitFor([&] { return display.frameOrigin(window) == std::make_pair(x, y); }))
            << "frame at " << display.frameOrigin(window).first << ", " << display.frameOrigin(window).second;
        EXPECT_EQ(display.size(window), std::make_pair(640, 480));
    }
}

// X carries a position in 16 signed bits: a farther one would wrap round, so the move refuses it.
TEST_P(Windows, MoveRefusesAPositionBeyondTheRangeOfXAndLeavesTheWindow) {
    const ChildProcess client({simClientPath(), "--w", "640", "--h", "480"}, helperProgram);
    const WindowId window = clientWindow(client);
    if (GetParam()) {
        ASSERT_TRUE(waitFor([&] { return display.isFramed(window); }));
    }
    ASSERT_TRUE(platform::moveWindow(window, 100, 200));
    ASSERT_TRUE(waitFor([&] { return display.frameOrigin(window) == std::make_pair(100, 200); }));

    // The limits are 32767 and -32768, so each pair lies just beyond one of them or farther.
    for (const auto& [x, y] : {std::pair{0, 33000}, {0, 32768}, {0, -32769}, {32768, 0}, {-32769, 0}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        EXPECT_FALSE(platform::moveWindow(window, x, y));
    }
    // Without a window manager a move is done when the call returns, so this also shows nothing moved.
    EXPECT_EQ(display.frameOrigin(window), std::make_pair(100, 200));
}

// Eight threads make 25 rounds of four calls each. Every wrong answer is counted instead of
// failing inside a thread, and the test expects a count of zero.
TEST_P(Windows, CallsFromSeveralThreadsAtOnceAgree) {
    const auto main = display.createWindow(300, 200, ::getpid());
    ASSERT_TRUE(waitFor([&] { return platform::mainWindowOf(::getpid()) == main; }));

    std::atomic<int> disagreements{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                if (platform::mainWindowOf(::getpid()) != main || !platform::isWindowVisible(main) ||
                    platform::primaryScreenWidth() != 2560 ||
                    !platform::setWindowTitle(main, "ID: 1 - s - CorvaneDev")) {
                    ++disagreements;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(disagreements.load(), 0);
}

// Bool() runs each test with false and then true, and the name function labels the two runs.
INSTANTIATE_TEST_SUITE_P(Windows, Windows, ::testing::Bool(), withOrWithoutWindowManager);

class ScreenWidth : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ScreenWidth, IsTheWidthOfTheWholeScreen) {
    // Built inside the test with the case's size, so the width reported must follow that size.
    const XServer server(GetParam().first, GetParam().second);
    EXPECT_EQ(platform::primaryScreenWidth(), GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenWidth,
                         ::testing::Values(std::pair{2560, 1440}, std::pair{1920, 1080}),
                         [](const auto& testCase) {
                             return std::to_string(testCase.param.first) + "x" +
                                    std::to_string(testCase.param.second);
                         });

} // namespace

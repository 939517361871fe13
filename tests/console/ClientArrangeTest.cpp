// The arrange and "Close all" against simulated clients on a private X server, with and without openbox.
#include "ClientDesk.h"
#include "XWindows.h"
#include "support/CaseName.h"
#include "support/Wait.h"

#include "console/MessageBox.h"
#include "platform/Windows.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using testsupport::waitFor;

namespace {

using testsupport::NamedCase;

using Position = std::pair<int, int>;

struct ArrangeCase : NamedCase {
    int screenWidth;
    int screenHeight;
    std::int32_t clientWidth;
    std::int32_t clientHeight;
    std::vector<Position> expected; // one window per position
};

class Arrange : public ::testing::TestWithParam<std::tuple<ArrangeCase, bool>> {
protected:
    const ArrangeCase& arrangeCase() const { return std::get<0>(GetParam()); }

    ClientDesk desk{std::get<1>(GetParam()), arrangeCase().screenWidth, arrangeCase().screenHeight};
};

std::string arrangeCaseName(const ::testing::TestParamInfo<std::tuple<ArrangeCase, bool>>& testCase) {
    return std::string(std::get<0>(testCase.param).name) +
           (std::get<1>(testCase.param) ? "_openbox" : "_no_window_manager");
}

// Each window takes a cell of the chosen size, row after row, in the order of the process list; the
// screen's height plays no part.
TEST_P(Arrange, PutsTheFramesOfTheClientWindowsCellByCell) {
    const ArrangeCase& c = arrangeCase();
    Quillmarsh::clientWidth = c.clientWidth;
    Quillmarsh::clientHeight = c.clientHeight;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        desk.addRow("client" + std::to_string(i), "pw", "Sv");
        desk.window().Login(static_cast<std::int32_t>(i));
    }
    const auto clients = desk.runningClients();
    ASSERT_EQ(clients.size(), c.expected.size());

    QTest::mouseClick(desk.window().btnSapXep, Qt::LeftButton);

    const TestDisplay display;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const auto window = platform::mainWindowOf(clients[i].pid);
        ASSERT_TRUE(window.has_value());
        EXPECT_TRUE(waitFor([&] { return display.frameOrigin(*window) == c.expected[i]; }))
            << "window " << i << " at " << display.frameOrigin(*window).first << ", "
            << display.frameOrigin(*window).second;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ClientControl, Arrange,
    ::testing::Combine(
        ::testing::Values(
            ArrangeCase{"size_not_set_on_2560", 2560, 1440, -1, -1, {{0, 0}, {1024, 0}, {0, 600}}},
            ArrangeCase{"size_not_set_on_1920", 1920, 2400, -1, -1, {{0, 0}, {0, 600}, {0, 1200}}},
            ArrangeCase{"width_640_on_1920", 1920, 1440, 640, -1, {{0, 0}, {640, 0}, {1280, 0}, {0, 600}}},
            // Rows as high as the height, not the width.
            ArrangeCase{"width_800_height_500_on_1920", 1920, 1440, 800, 500, {{0, 0}, {800, 0}, {0, 500}}}),
        ::testing::Bool()),
    arrangeCaseName);

// Without a window manager nothing keeps a window on the screen: a row beyond X's 16-bit positions
// (40000 here) stays at the farthest one instead of wrapping round to above the screen.
INSTANTIATE_TEST_SUITE_P(
    Unmanaged, Arrange,
    ::testing::Combine(
        ::testing::Values(ArrangeCase{
            "rows_beyond_the_range_of_x", 1920, 1080, -1, 20000, {{0, 0}, {0, 20000}, {0, 32767}}}),
        ::testing::Values(false)),
    arrangeCaseName);

class CloseAll : public ::testing::TestWithParam<bool> {
protected:
    ClientDesk desk;
};

TEST_P(CloseAll, AsksFirstAndOnYesKillsEveryClientLeavingNoZombie) {
    for (int i = 0; i < 2; ++i) {
        desk.addRow("client" + std::to_string(i), "pw", "Sv");
        desk.window().Login(i);
    }
    const auto clients = desk.runningClients();
    ASSERT_EQ(clients.size(), 2u);
    static_cast<void>(MessageBox::takeShown());
    MessageBox::setNextAnswer(GetParam());

    QTest::mouseClick(desk.window().btnClose, Qt::LeftButton);

    const auto shown = MessageBox::takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Bạn có chắc chắn muốn đóng tất cả client?");
    EXPECT_EQ(shown[0].caption, "Xác nhận");
    EXPECT_TRUE(shown[0].question);
    if (!GetParam()) {
        EXPECT_EQ(desk.runningClients().size(), 2u);
        return;
    }
    for (const auto& client : clients) {
        EXPECT_TRUE(waitFor([&] { return !std::filesystem::exists("/proc/" + std::to_string(client.pid)); }))
            << "client " << client.pid << " still there";
    }
}

INSTANTIATE_TEST_SUITE_P(ClientControl, CloseAll, ::testing::Bool(), [](const auto& testCase) {
    return testCase.param ? "answered_yes" : "answered_no";
});

} // namespace

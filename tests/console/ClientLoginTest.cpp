// Logins from the window against simulated clients on a private X server: what each client receives on
// its command line, the title its window gets, and how the loops walk the grid.
#include "ClientDesk.h"
#include "support/CaseName.h"
#include "support/EnvGuard.h"
#include "support/Wait.h"

#include "console/AccountTableModel.h"
#include "console/MessageBox.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using testsupport::waitFor;

namespace {

using testsupport::byCaseName;
using testsupport::NamedCase;

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

// The arguments in the order the window passes them, each text as one argument.
Strings arguments(const std::string& username, const std::string& password, const std::string& server,
                  const std::string& width, const std::string& height) {
    return {"--username", username, "--password", password, "--server", server, "--w", width, "--h", height};
}

// Every text of row 1 needs quoting; the user name holds a blank, a double quote, and a backslash at
// its end, which stands right before the closing quote.
const std::string awkwardUsername = R"(be "t a\)";

class Login : public ::testing::Test {
protected:
    // Row 1 needs quoting and row 2 has an empty password; the rows get IDs 0, 1 and 2.
    void SetUp() override {
        desk.addRow("alpha", "pw0", "Sv1");
        desk.addRow(awkwardUsername, R"(p"w d)", "Máy chủ Hà Nội");
        desk.addRow("gamma", "", "Sv3");
    }

    ClientDesk desk;
};

TEST_F(Login, OfTheCurrentRowPassesItsTextsAsOneArgumentEachAndTitlesItsWindow) {
    // button7 logs in the grid's current row, here row 1.
    desk.window().dataGridView1->setCurrentIndex(desk.window().accountBindingSource->index(1, 0));
    QTest::mouseClick(desk.window().button7, Qt::LeftButton);

    const auto clients = desk.runningClients();
    ASSERT_EQ(clients.size(), 1u);
    // No size was chosen, so the desk's -1 sizes go out as "-1".
    EXPECT_EQ(clients[0].arguments, arguments(awkwardUsername, R"(p"w d)", "Máy chủ Hà Nội", "-1", "-1"));
    EXPECT_EQ(desk.titleOf(clients[0].pid), "ID: 1 - Máy chủ Hà Nội - CorvaneDev");
}

TEST_F(Login, OfADoubleClickedRowTakesTheChosenSizeAndAnEmptyPassword) {
    Quillmarsh::clientWidth = 800;
    Quillmarsh::clientHeight = 500;
    // Row -1 is the header row, which starts nothing.
    desk.window().dataGridView1_CellDoubleClick(-1, 0);
    EXPECT_TRUE(desk.runningClients().empty()) << "the column headers are no row";

    // Column 4 shows that any cell of the row counts.
    desk.window().dataGridView1_CellDoubleClick(2, 4);

    const auto clients = desk.runningClients();
    ASSERT_EQ(clients.size(), 1u);
    EXPECT_EQ(clients[0].arguments, arguments("gamma", "", "Sv3", "800", "500"));
    EXPECT_EQ(desk.titleOf(clients[0].pid), "ID: 2 - Sv3 - CorvaneDev");
}

TEST_F(Login, AllStartsOneClientPerRowEachTitledWithItsRow) {
    QTest::mouseClick(desk.window().btnLoginAll, Qt::LeftButton);
    ASSERT_TRUE(desk.waitForLoginLoops());

    // The log gives the start order, while /proc order need not match it.
    EXPECT_EQ(desk.startedUsernames(), (Strings{"alpha", awkwardUsername, "gamma"}));
    const std::map<std::string, std::string> titles = {
        {"alpha", "ID: 0 - Sv1 - CorvaneDev"},
        {awkwardUsername, "ID: 1 - Máy chủ Hà Nội - CorvaneDev"},
        {"gamma", "ID: 2 - Sv3 - CorvaneDev"}};
    const auto clients = desk.runningClients();
    ASSERT_EQ(clients.size(), 3u);
    for (const auto& client : clients) {
        // arguments.at(1) is the user name, which follows "--username".
        EXPECT_EQ(desk.titleOf(client.pid), titles.at(client.arguments.at(1)));
    }
}

TEST_F(Login, WithTheClientMissingStartsNothingAndShowsNothing) {
    desk.removeClientProgram();
    static_cast<void>(MessageBox::takeShown());

    QTest::mouseClick(desk.window().btnLoginAll, Qt::LeftButton);
    ASSERT_TRUE(desk.waitForLoginLoops());
    // A single login, outside the all-login loop, is held to the same rule.
    desk.window().Login(0);

    EXPECT_TRUE(desk.startedUsernames().empty());
    EXPECT_TRUE(MessageBox::takeShown().empty());
}

// The texts of the first and last boxes, how many rows the grid has, and the user names expected
// to start.
struct RangeCase : NamedCase {
    const char* from;
    const char* to;
    int rows;
    Strings started;
};

class LoginRange : public ::testing::TestWithParam<RangeCase> {
protected:
    ClientDesk desk;
};

TEST_P(LoginRange, StartsTheRowsFromFirstToLastThatTheGridHas) {
    const RangeCase& c = GetParam();
    for (int i = 0; i < c.rows; ++i) {
        desk.addRow("row" + std::to_string(i), "pw", "Sv");
    }
    desk.window().fromLogin->setText(c.from);
    desk.window().toLogin->setText(c.to);

    QTest::mouseClick(desk.window().button20, Qt::LeftButton);
    ASSERT_TRUE(desk.waitForLoginLoops());

    EXPECT_EQ(desk.startedUsernames(), c.started);
}

// For example, 5 to 10 over seven rows starts only rows 5 and 6, as rows 7 to 10 do not exist. A
// first box above the last, or an empty last box, starts none.
INSTANTIATE_TEST_SUITE_P(Login, LoginRange,
                         ::testing::Values(RangeCase{"5_to_10_of_seven_rows", "5", "10", 7, {"row5", "row6"}},
                                           RangeCase{"1_to_1", "1", "1", 3, {"row1"}},
                                           RangeCase{"2_to_1", "2", "1", 3, {}},
                                           RangeCase{"empty_last_box", "1", "", 3, {}}),
                         byCaseName);

struct WindowlessCase : NamedCase {
    const char* windowMode;
};

class WindowlessClient : public ::testing::TestWithParam<WindowlessCase> {
protected:
    // The limit is a static; the destructor restores 60s for the tests that follow.
    WindowlessClient() { Quillmarsh::mainWindowWaitLimit = 2s; }
    ~WindowlessClient() override { Quillmarsh::mainWindowWaitLimit = 60s; }

    // Set before the desk, so every client the desk starts sees the window mode.
    testsupport::EnvGuard mode{"QM_SIM_WINDOW", GetParam().windowMode};
    ClientDesk desk;
};

// A client that exits is no longer waited for, whatever the limit; one that never shows a window is
// waited for until the limit, set short here.
TEST_P(WindowlessClient, DoesNotHoldTheLoopAndGetsNoTitle) {
    if (std::string(GetParam().windowMode) == "exit") {
        // With an hour's limit, only a loop that stops waiting once the client exits can finish
        // within the 20s below.
        Quillmarsh::mainWindowWaitLimit = 1h;
    }
    desk.addRow("first", "pw", "Sv");
    desk.addRow("second", "pw", "Sv");

    QTest::mouseClick(desk.window().btnLoginAll, Qt::LeftButton);

    ASSERT_TRUE(desk.waitForLoginLoops(20s));
    EXPECT_EQ(desk.startedUsernames(), (Strings{"first", "second"}));
    // A client that exited is not listed, and any other has no title.
    for (const auto& client : desk.runningClients()) {
        EXPECT_EQ(desk.titleOf(client.pid), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Login, WindowlessClient,
                         ::testing::Values(WindowlessCase{"exiting_early", "exit"},
                                           WindowlessCase{"never_showing_one", "never"}),
                         byCaseName);

TEST_F(Login, ClosingWhileALoopRunsStartsNoFurtherClient) {
    QTest::mouseClick(desk.window().btnLoginAll, Qt::LeftButton);
    // Waits, pumping events, until the first client has logged its start.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !desk.startedUsernames().empty();
    }));

    // The closing's steps before it ends the process.
    desk.window().closeClientThenStop();

    ASSERT_TRUE(desk.waitForLoginLoops());
    // Only the first row started, and closing killed it too.
    EXPECT_EQ(desk.startedUsernames(), Strings{"alpha"});
    EXPECT_TRUE(desk.runningClients().empty());
}

} // namespace

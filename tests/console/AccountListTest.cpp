#include "AccountListFixture.h"
#include "TestValues.h"
#include "support/CaseName.h"

#include "console/AccountTableModel.h"
#include "console/MessageBox.h"
#include "store/CorvaneRMS.h"

#include <QComboBox>
#include <QPushButton>

#include <stdexcept>

namespace {

using testsupport::byCaseName;
using testsupport::NamedCase;

TEST_F(AccountList, AddToAnEmptyGridGivesRowZeroAndARecordOfOneLine) {
    useServers("S1:1:2,S2:3:4");
    window.cboSv->setCurrentIndex(1);
    fillEditor("user", "pass", "note");

    click(window.btnAdd);

    EXPECT_EQ(rows(), std::vector<Account>{accountRow(0, "user", "pass", "S2", "note")});
    EXPECT_EQ(record(), "user|pass|S2|note");
    EXPECT_EQ(editor(), "user|pass|S2|note");
    EXPECT_TRUE(MessageBox::takeShown().empty());
}

TEST_F(AccountList, AddWithNoServerSelectedTakesTheFirst) {
    useServers("S1:1:2,S2:3:4");
    fillEditor("user", "pass", "");

    click(window.btnAdd);

    EXPECT_EQ(record(), "user|pass|S1|");
}

TEST_F(AccountList, BlanksAroundAUserNameAreStoredAndLoadedBack) {
    useServers("S1:1:2");
    fillEditor("  user ", " ", "");
    click(window.btnAdd);

    Quillmarsh restarted;
    restarted.loadAccounts();

    EXPECT_EQ(record(), "  user | |S1|");
    EXPECT_EQ(restarted.accountBindingSource->rows(),
              std::vector<Account>{accountRow(0, "  user ", " ", "S1", "")});
}

TEST_F(AccountList, LoadedRowsAreNumberedAndSaveBackToTheSameText) {
    const std::string text = "a|b|S1|x\nc|d|S2|";
    load(text);
    CorvaneRMS::DeleteAllData();

    window.saveAccount();

    EXPECT_EQ(rows(),
              (std::vector<Account>{accountRow(0, "a", "b", "S1", "x"), accountRow(1, "c", "d", "S2", "")}));
    EXPECT_EQ(record(), text);
}

TEST_F(AccountList, FifthFieldIsDroppedByTheNextSave) {
    load("a|b|S|n|extra");

    window.saveAccount();

    EXPECT_EQ(record(), "a|b|S|n");
}

TEST_F(AccountList, ShortLineFailsTheLoadAfterItsPartialRow) {
    EXPECT_THROW(load("a|b|S|n\nc|d\ne|f|S|n"), std::runtime_error);

    EXPECT_EQ(rows(), (std::vector<Account>{accountRow(0, "a", "b", "S", "n"),
                                            accountRow(1, "c", "d", std::nullopt, std::nullopt)}));
}

TEST_F(AccountList, EditOverwritesTheCurrentRowAndKeepsItsId) {
    useServers("S1:1:2,S2:3:4");
    load("a|b|S1|x\nc|d|S1|y");
    clickRow(1);
    fillEditor("e", "f", "z");
    window.cboSv->setCurrentIndex(1);

    click(window.btnEdit);

    EXPECT_EQ(rows()[1], accountRow(1, "e", "f", "S2", "z"));
    EXPECT_EQ(record(), "a|b|S1|x\ne|f|S2|z");
}

TEST_F(AccountList, RemovingTheMiddleRowRenumbersTheRest) {
    load("a|b|S|1\nc|d|S|2\ne|f|S|3");
    clickRow(1);

    click(window.btnRemove);

    EXPECT_EQ(rows(),
              (std::vector<Account>{accountRow(0, "a", "b", "S", "1"), accountRow(1, "e", "f", "S", "3")}));
    EXPECT_EQ(record(), "a|b|S|1\ne|f|S|3");
}

TEST_F(AccountList, RemovingTheOnlyRowStoresAnEmptyRecordThatLoadsAsNoRows) {
    load("a|b|S|n");
    clickRow(0);

    click(window.btnRemove);

    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(record(), "");
    Quillmarsh restarted;
    EXPECT_NO_THROW(restarted.loadAccounts());
    EXPECT_EQ(restarted.accountBindingSource->rowCount(), 0);
}

struct NoCurrentRowCase : NamedCase {
    QPushButton* Quillmarsh::*button;
    std::string stored;
};

class WithoutCurrentRow : public AccountList, public testing::WithParamInterface<NoCurrentRowCase> {};

TEST_P(WithoutCurrentRow, ButtonRewritesTheRecordFromTheUnchangedGrid) {
    useServers("S1:1:2");
    load(GetParam().stored);
    const std::vector<Account> before = rows();
    CorvaneRMS::DeleteAllData();
    fillEditor("x", "y", "z");

    click(window.*GetParam().button);

    EXPECT_EQ(rows(), before);
    EXPECT_EQ(record(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, WithoutCurrentRow,
    testing::Values(NoCurrentRowCase{{"editOnRows"}, &Quillmarsh::btnEdit, "a|b|S1|n\nc|d|S1|m"},
                    NoCurrentRowCase{{"removeOnRows"}, &Quillmarsh::btnRemove, "a|b|S1|n\nc|d|S1|m"},
                    NoCurrentRowCase{{"editOnEmptyGrid"}, &Quillmarsh::btnEdit, ""},
                    NoCurrentRowCase{{"removeOnEmptyGrid"}, &Quillmarsh::btnRemove, ""}),
    byCaseName);

} // namespace

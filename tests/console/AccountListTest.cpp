#include "ConsoleSandbox.h"
#include "TestValues.h"

#include "console/AccountTableModel.h"
#include "console/MessageBox.h"
#include "console/Quillmarsh.h"
#include "store/CorvaneRMS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class AccountList : public testing::Test {
protected:
    // Shown, so that the grid and its headers have their geometry, but without the load, which would
    // start the listener.
    AccountList() { window.QWidget::setVisible(true); }

    void useServers(const std::string& document) {
        window.ExtractServerInfo(document);
        window.LoadNameServer();
    }
    void load(const std::string& record) {
        CorvaneRMS::SaveData("account", record);
        window.loadAccounts();
    }
    static std::optional<std::string> record() { return CorvaneRMS::ReadData("account"); }
    std::vector<Account> rows() const { return window.accountBindingSource->rows(); }

    static void type(QLineEdit* box, const char* text) {
        box->clear();
        QTest::keyClicks(box, QString::fromUtf8(text));
    }
    static void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void clickRow(int row) {
        const QModelIndex cell = window.accountBindingSource->index(row, AccountTableModel::Username);
        QTest::mouseClick(window.dataGridView1->viewport(), Qt::LeftButton, {},
                          window.dataGridView1->visualRect(cell).center());
    }
    void clickHeader(int column) {
        QHeaderView* header = window.dataGridView1->horizontalHeader();
        const QPoint inside(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside);
    }
    void fillEditor(const char* user, const char* password, const char* note) {
        type(window.txtAcc, user);
        type(window.txtPass, password);
        type(window.txtNote, note);
    }
    std::string editor() const {
        return (window.txtAcc->text() + "|" + window.txtPass->text() + "|" + window.cboSv->currentText() +
                "|" + window.txtNote->text())
            .toStdString();
    }

    ConsoleSandbox sandbox;
    Quillmarsh window;
};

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
    CaseName());

TEST_F(AccountList, ClickOnARowCopiesItIntoTheEditor) {
    useServers("S1:1:2,S2:3:4");
    load("a|b|S1|x\nc|d|S2|y");

    clickRow(1);

    EXPECT_EQ(editor(), "c|d|S2|y");
}

TEST_F(AccountList, ClickSelectsTheFirstServerWhoseNameContainsTheRowsServer) {
    useServers("Alpha 10:1:2,Alpha 1:3:4");
    load("a|b|Alpha 1|x");

    clickRow(0);

    EXPECT_EQ(window.cboSv->currentIndex(), 0);
}

TEST_F(AccountList, ClickOnARowWithAnEmptyServerSelectsTheFirstServer) {
    useServers("S1:1:2,S2:3:4");
    window.cboSv->setCurrentIndex(1);
    load("a|b||x");

    clickRow(0);

    EXPECT_EQ(window.cboSv->currentIndex(), 0);
}

TEST_F(AccountList, ServerThatNoItemContainsKeepsTheSelectionForTheNextEdit) {
    useServers("S1:1:2,S2:3:4");
    window.cboSv->setCurrentIndex(1);
    load("a|b|Gone|x");

    clickRow(0);
    click(window.btnEdit);

    EXPECT_EQ(window.cboSv->currentIndex(), 1);
    EXPECT_EQ(record(), "a|b|S2|x");
}

TEST_F(AccountList, ClickInTheColumnHeadersClearsTheEditorAndSelectsTheFirstServer) {
    useServers("S1:1:2,S2:3:4");
    window.cboSv->setCurrentIndex(1);
    fillEditor("a", "b", "c");

    clickHeader(AccountTableModel::Username);

    EXPECT_EQ(editor(), "||S1|");
}

TEST_F(AccountList, ClickInTheColumnHeadersWithoutServersKeepsTheNote) {
    fillEditor("a", "b", "c");

    clickHeader(AccountTableModel::Username);

    EXPECT_EQ(editor(), "|||c");
}

TEST_F(AccountList, CheckBoxMasksAndUnmasksThePassword) {
    ASSERT_EQ(window.txtPass->echoMode(), QLineEdit::Password);

    click(window.hidePass);
    EXPECT_EQ(window.txtPass->echoMode(), QLineEdit::Normal);

    click(window.hidePass);
    EXPECT_EQ(window.txtPass->echoMode(), QLineEdit::Password);
}

TEST_F(AccountList, AddWithoutServersKeepsAPartialRowSavesNothingAndSaysSo) {
    fillEditor("user", "pass", "note");

    click(window.btnAdd);

    EXPECT_EQ(rows(), std::vector<Account>{accountRow(0, "user", "pass", std::nullopt, std::nullopt)});
    EXPECT_EQ(record(), std::nullopt);
    EXPECT_EQ(MessageBox::takeShown().size(), 1u);
}

struct RefusalCase : NamedCase {
    QLineEdit* Quillmarsh::*box;
    const char* value;
    QPushButton* Quillmarsh::*button;
};

class Refusal : public AccountList, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, ValueThatWouldBreakTheRecordIsRefusedAndNothingChanges) {
    useServers("S1:1:2");
    load("a|b|S1|n");
    clickRow(0);
    CorvaneRMS::DeleteAllData();
    // Pasted: a line break cannot be typed into a single-line box.
    (window.*GetParam().box)->setText(QString::fromUtf8(GetParam().value));

    click(window.*GetParam().button);

    const auto shown = MessageBox::takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.toStdString(), "Vui lòng kiểm tra lại!");
    EXPECT_EQ(shown[0].caption.toStdString(), "Lỗi");
    EXPECT_EQ(shown[0].icon, MessageBox::Icon::Error);
    EXPECT_EQ(rows(), std::vector<Account>{accountRow(0, "a", "b", "S1", "n")});
    EXPECT_EQ(record(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Refusal,
    testing::Values(RefusalCase{{"addBarInUser"}, &Quillmarsh::txtAcc, "a|b", &Quillmarsh::btnAdd},
                    RefusalCase{{"addLineFeedInPassword"}, &Quillmarsh::txtPass, "p\nq", &Quillmarsh::btnAdd},
                    RefusalCase{
                        {"addCarriageReturnInNote"}, &Quillmarsh::txtNote, "n\r", &Quillmarsh::btnAdd},
                    RefusalCase{{"editBarInNote"}, &Quillmarsh::txtNote, "|", &Quillmarsh::btnEdit},
                    RefusalCase{{"editLineFeedInUser"}, &Quillmarsh::txtAcc, "\nuser", &Quillmarsh::btnEdit},
                    RefusalCase{{"editBarInPassword"}, &Quillmarsh::txtPass, "p|q", &Quillmarsh::btnEdit}),
    CaseName());

TEST_F(AccountList, ServerNameWithALineBreakCanBeListedButNotStored) {
    useServers("S1:1:2,\nS2:3:4");
    window.cboSv->setCurrentIndex(1);
    fillEditor("user", "pass", "");

    click(window.btnAdd);

    EXPECT_EQ(MessageBox::takeShown().size(), 1u);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(record(), std::nullopt);
}

} // namespace

#include "AccountListFixture.h"
#include "TestValues.h"
#include "support/CaseName.h"

#include "console/AccountTableModel.h"
#include "console/MessageBox.h"
#include "store/CorvaneRMS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using testsupport::byCaseName;
using testsupport::NamedCase;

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
    byCaseName);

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

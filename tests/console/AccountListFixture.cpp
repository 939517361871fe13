#include "AccountListFixture.h"

#include "console/AccountTableModel.h"
#include "store/CorvaneRMS.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

AccountList::AccountList() {
    window.QWidget::setVisible(true);
}

void AccountList::useServers(const std::string& document) {
    window.ExtractServerInfo(document);
    window.LoadNameServer();
}

void AccountList::load(const std::string& record) {
    CorvaneRMS::SaveData("account", record);
    window.loadAccounts();
}

std::optional<std::string> AccountList::record() {
    return CorvaneRMS::ReadData("account");
}

std::vector<Account> AccountList::rows() const {
    return window.accountBindingSource->rows();
}

void AccountList::type(QLineEdit* box, const char* text) {
    box->clear();
    QTest::keyClicks(box, QString::fromUtf8(text));
}

void AccountList::click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void AccountList::clickRow(int row) {
    const QModelIndex cell = window.accountBindingSource->index(row, AccountTableModel::Username);
    QTest::mouseClick(window.dataGridView1->viewport(), Qt::LeftButton, {},
                      window.dataGridView1->visualRect(cell).center());
}

void AccountList::clickHeader(int column) {
    QHeaderView* header = window.dataGridView1->horizontalHeader();
    const QPoint inside(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside);
}

void AccountList::fillEditor(const char* user, const char* password, const char* note) {
    type(window.txtAcc, user);
    type(window.txtPass, password);
    type(window.txtNote, note);
}

std::string AccountList::editor() const {
    return (window.txtAcc->text() + "|" + window.txtPass->text() + "|" + window.cboSv->currentText() + "|" +
            window.txtNote->text())
        .toStdString();
}

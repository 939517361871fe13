/*
 * Account editor handlers of Quillmarsh. Add, edit and remove change rows of accountBindingSource
 * and then write the whole table back as the account record through CorvaneRMS. A cell click
 * copies a row into the editor, and loadAccounts fills the table from the record. Before a change,
 * every edited text and the chosen server must fit a record line; without any servers a row gets
 * neither server nor note.
 */
#include "console/Quillmarsh.h"

#include "console/AccountRecord.h"
#include "console/AccountTableModel.h"
#include "console/MessageBox.h"
#include "store/CorvaneRMS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include <stdexcept>

namespace {

const std::string accountRecord = "account";

std::string textOf(const QLineEdit* box) {
    return box->text().toStdString();
}

// The name of the selected server, or of the first when none is selected; none when there are no servers.
std::optional<std::string> chosenServer(const Quillmarsh& window) {
    if (window.servers.empty()) {
        return std::nullopt;
    }
    const int selected = window.cboSv->currentIndex();
    // A selection of -1, or one past the list, falls back to the first server.
    const bool inRange = selected >= 0 && static_cast<std::size_t>(selected) < window.servers.size();
    return window.servers[inRange ? static_cast<std::size_t>(selected) : 0].name;
}

// Whether everything the editor would write fits a line of the record.
bool editorFitsRecord(const Quillmarsh& window, const std::optional<std::string>& server) {
    // An absent server is checked as empty text.
    return fitsAccountRecord(textOf(window.txtAcc)) && fitsAccountRecord(textOf(window.txtPass)) &&
           fitsAccountRecord(server.value_or("")) && fitsAccountRecord(textOf(window.txtNote));
}

void showCheckInput() {
    MessageBox::show("Vui lòng kiểm tra lại!", "Lỗi", MessageBox::Icon::Error);
}

} // namespace

void Quillmarsh::btnAdd_Click() {
    const std::optional<std::string> server = chosenServer(*this);
    if (!editorFitsRecord(*this, server)) {
        showCheckInput();
        return;
    }
    Account account;
    // The new ID is the row count before the append, so IDs run 0 to n-1 in row order.
    account.ID = accountBindingSource->rowCount();
    account.Username = textOf(txtAcc);
    account.Password = textOf(txtPass);
    // Server and note are set only together, so a row without servers keeps neither.
    if (server) {
        account.Server = server;
        account.Note = textOf(txtNote);
    }
    // The row is appended even without servers; the error is shown after it.
    accountBindingSource->append(account);
    // Without servers the row stays, without server and note, and is written with the next save.
    if (!server) {
        showCheckInput();
        return;
    }
    saveAccount();
}

void Quillmarsh::btnEdit_Click() {
    const QModelIndex current = dataGridView1->currentIndex();
    if (current.isValid()) {
        const std::optional<std::string> server = chosenServer(*this);
        if (!editorFitsRecord(*this, server)) {
            showCheckInput();
            return;
        }
        // Starts from the stored row, so its ID, and without servers its old server and note, stay
        // as they were.
        Account account = accountBindingSource->row(current.row());
        account.Username = textOf(txtAcc);
        account.Password = textOf(txtPass);
        if (server) {
            account.Server = server;
            account.Note = textOf(txtNote);
        }
        accountBindingSource->replace(current.row(), account);
        // Without servers the changed row stays in the table unsaved, and no message is shown.
        if (!server) {
            return;
        }
    }
    // With no valid current row, the table is saved unchanged.
    saveAccount();
}

void Quillmarsh::btnRemove_Click() {
    const QModelIndex current = dataGridView1->currentIndex();
    if (current.isValid()) {
        accountBindingSource->remove(current.row());
        // Renumbers so IDs keep matching positions; removing row 1 of three turns IDs 0 and 2 into
        // 0 and 1.
        for (int i = 0; i < accountBindingSource->rowCount(); ++i) {
            Account account = accountBindingSource->row(i);
            account.ID = i;
            accountBindingSource->replace(i, account);
        }
    }
    saveAccount();
}

void Quillmarsh::saveAccount() {
    // Every save formats and writes the whole table, never a single row.
    CorvaneRMS::SaveData(accountRecord, formatAccountRecord(accountBindingSource->rows()));
}

void Quillmarsh::dataGridView1_CellClick(int rowIndex, int) {
    // A negative row index, such as a click outside the rows, clears the editor instead of
    // copying.
    if (rowIndex < 0) {
        txtAcc->clear();
        txtPass->clear();
        // With no server to select the copy ends here, and the note keeps its text.
        if (cboSv->count() == 0) {
            return;
        }
        cboSv->setCurrentIndex(0);
        txtNote->clear();
        return;
    }
    if (rowIndex >= accountBindingSource->rowCount()) {
        return;
    }
    // A row that a failed load or add left partly filled is copied up to its first absent value.
    const Account account = accountBindingSource->row(rowIndex);
    if (!account.Username) {
        return;
    }
    txtAcc->setText(QString::fromStdString(*account.Username));
    if (!account.Password) {
        return;
    }
    txtPass->setText(QString::fromStdString(*account.Password));
    if (!account.Server) {
        return;
    }
    const QString server = QString::fromStdString(*account.Server);
    for (int i = 0; i < cboSv->count(); ++i) {
        // The first combo item whose text contains the server name is selected; if none does, the
        // selection stays as it was.
        if (cboSv->itemText(i).contains(server)) {
            cboSv->setCurrentIndex(i);
            break;
        }
    }
    if (!account.Note) {
        return;
    }
    txtNote->setText(QString::fromStdString(*account.Note));
}

void Quillmarsh::hidePass_CheckedChanged() {
    txtPass->setEchoMode(hidePass->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
}

void Quillmarsh::loadAccounts() {
    // With no stored record the table stays empty.
    const std::optional<std::string> text = CorvaneRMS::ReadData(accountRecord);
    if (!text) {
        return;
    }
    const AccountRecordRows parsed = parseAccountRecord(*text);
    // Parsed rows are appended before the completeness check, so the table keeps them even when
    // this throws.
    accountBindingSource->appendAll(parsed.rows);
    if (!parsed.complete) {
        throw std::runtime_error("a line of the account record has fewer than four fields");
    }
}

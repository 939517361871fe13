/*
 * Holds the account rows behind a read-only five-column Qt table, and its members are the only
 * route by which those rows change. Reads lock rowsLock briefly and copy rows out. Each change
 * runs its locked edit between the view's begin and end insert or remove calls, or just before
 * dataChanged, so the view always learns of it.
 */
#include "console/AccountTableModel.h"

#include <QString>

#include <stdexcept>

// Indexed by the Column enum, so the entries must stay in ID, Username, Password, Server, Note
// order; only the password column is hidden.
const AccountTableModel::ColumnInfo AccountTableModel::columns[ColumnCount] = {
    {"iDDataGridViewTextBoxColumn", "ID", "ID", 50, true},
    {"usernameDataGridViewTextBoxColumn", "Username", "Tài khoản", 250, true},
    {"passwordDataGridViewTextBoxColumn", "Password", "Mật khẩu", 125, false},
    {"serverDataGridViewTextBoxColumn", "Server", "Server", 150, true},
    {"noteDataGridViewTextBoxColumn", "Note", "Ghi chú", 160, true},
};

namespace {

// An absent value gives an invalid QVariant, which the view shows as a blank cell.
QVariant shown(const std::optional<std::string>& value) {
    if (!value) {
        return {};
    }
    return QString::fromStdString(*value);
}

} // namespace

AccountTableModel::AccountTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int AccountTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    std::lock_guard guard(rowsLock);
    return static_cast<int>(accounts.size());
}

int AccountTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AccountTableModel::data(const QModelIndex& index, int role) const {
    // The edit and display roles give the same value; every other role gets nothing.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    // Copies the row under the lock; an index past the end throws std::out_of_range.
    const Account account = row(index.row());
    switch (index.column()) {
    case ID:
        return account.ID;
    case Username:
        return shown(account.Username);
    case Password:
        return shown(account.Password);
    case Server:
        return shown(account.Server);
    case Note:
        return shown(account.Note);
    default:
        return {};
    }
}

QVariant AccountTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) {
        return {};
    }
    return QString::fromUtf8(columns[section].header);
}

Qt::ItemFlags AccountTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // No ItemIsEditable: cells change only through replace.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

std::vector<Account> AccountTableModel::rows() const {
    std::lock_guard guard(rowsLock);
    return accounts;
}

Account AccountTableModel::row(int index) const {
    std::lock_guard guard(rowsLock);
    return accounts.at(static_cast<std::size_t>(index));
}

int AccountTableModel::append(const Account& account) {
    // The lock is taken inside rowCount and again for the push, but never across beginInsertRows
    // and endInsertRows, when a view may read the model and would block on the held lock.
    const int index = rowCount();
    beginInsertRows(QModelIndex(), index, index);
    {
        std::lock_guard guard(rowsLock);
        accounts.push_back(account);
    }
    endInsertRows();
    return index;
}

void AccountTableModel::appendAll(const std::vector<Account>& rows) {
    if (rows.empty()) {
        return;
    }
    const int first = rowCount();
    // Adding three rows to a list of five announces rows 5 to 7.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    {
        std::lock_guard guard(rowsLock);
        accounts.insert(accounts.end(), rows.begin(), rows.end());
    }
    endInsertRows();
}

void AccountTableModel::replace(int index, const Account& account) {
    {
        std::lock_guard guard(rowsLock);
        accounts.at(static_cast<std::size_t>(index)) = account;
    }
    // Comes after the lock is released; a bad index has already thrown from at(), so no signal
    // goes out for it.
    emit dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
}

void AccountTableModel::remove(int index) {
    // Checked before beginRemoveRows, so the view is never told of a removal that then fails.
    if (index < 0 || index >= rowCount()) {
        throw std::out_of_range("no such account row");
    }
    beginRemoveRows(QModelIndex(), index, index);
    {
        std::lock_guard guard(rowsLock);
        accounts.erase(accounts.begin() + index);
    }
    endRemoveRows();
}

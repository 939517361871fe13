#pragma once

#include "console/Account.h"

#include <QAbstractTableModel>

#include <mutex>
#include <vector>

// The account rows behind the grid: one guarded list with a thin table model over it. Only the
// user-interface thread changes the rows; the model tells the grid about every change.
class AccountTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { ID, Username, Password, Server, Note, ColumnCount };

    struct ColumnInfo {
        const char* name;
        const char* property;
        const char* header;
        int width;
        bool visible;
    };
    static const ColumnInfo columns[ColumnCount];

    explicit AccountTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A copy of every row, in grid order.
    std::vector<Account> rows() const;
    Account row(int index) const;
    // Appends a row and returns its index.
    int append(const Account& account);
    // Appends the rows in one step, which the grid takes far faster than one row at a time.
    void appendAll(const std::vector<Account>& rows);
    void replace(int index, const Account& account);
    void remove(int index);

private:
    mutable std::mutex rowsLock;
    std::vector<Account> accounts;
};

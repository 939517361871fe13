#pragma once

#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>

// A tab control whose tab headers all have one fixed size.
class FixedTabWidget : public QTabWidget {
public:
    FixedTabWidget(QSize tabSize, QWidget* parent);
};

// Gives every item of a list the same height.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int height, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int height;
};

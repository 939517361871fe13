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

// Draws a grid cell as one line of plain text, cut short with an ellipsis where it is too long. The
// style's own item painting lays out every cell as a rich text block, which made the first show of a
// long account list several milliseconds slower.
class PlainTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

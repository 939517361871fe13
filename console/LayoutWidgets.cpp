#include "console/LayoutWidgets.h"

namespace {

class FixedTabBar : public QTabBar {
public:
    explicit FixedTabBar(QSize tabSize) : size(tabSize) {}

protected:
    QSize tabSizeHint(int) const override { return size; }
    QSize minimumTabSizeHint(int) const override { return size; }

private:
    QSize size;
};

} // namespace

FixedTabWidget::FixedTabWidget(QSize tabSize, QWidget* parent) : QTabWidget(parent) {
    setTabBar(new FixedTabBar(tabSize));
}

FixedHeightDelegate::FixedHeightDelegate(int itemHeight, QObject* parent)
    : QStyledItemDelegate(parent), height(itemHeight) {}

QSize FixedHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height};
}

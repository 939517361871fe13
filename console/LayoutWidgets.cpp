/*
 * Fixed-size tab headers, fixed-height list items and a plain-text cell painter, each overriding
 * one toolkit hook.
 */
#include "console/LayoutWidgets.h"

#include <QPainter>

namespace {

class FixedTabBar : public QTabBar {
public:
    // Every tab, whatever its index, reports this one size.
    explicit FixedTabBar(QSize tabSize) : size(tabSize) {}

protected:
    QSize tabSizeHint(int) const override { return size; }
    // The minimum matches the preferred size, so the bar cannot shrink tabs to fit.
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
    // The style's width is kept; only the height is replaced.
    return {QStyledItemDelegate::sizeHint(option, index).width(), height};
}

void PlainTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    constexpr int padding = 3;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        // The highlight is filled first so the text is drawn on top of it.
        painter->fillRect(option.rect, option.palette.highlight());
    }
    const QRect area = option.rect.adjusted(padding, 0, -padding, 0);
    // The text is cut to the width left after 3 pixels of padding on each side.
    const QString text = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, area.width());
    // Saved and restored so the pen change does not carry over to the next cell.
    painter->save();
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft, text);
    painter->restore();
}

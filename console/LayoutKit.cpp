/*
 * Keeps two integer properties on widgets: a tab index and a front index. stackFrontToBack records
 * the front index and raises the widgets to match. applyTabOrder walks the widget tree, orders
 * each container's children by tab index with ties broken by front index, and chains focus through
 * those that accept Tab. markReach and fitHeightToFont make boxes tall enough for marks that reach
 * beyond the font's ascent or descent.
 */
#include "console/LayoutKit.h"

#include <QFontMetrics>
#include <QVariant>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

constexpr const char* frontIndexProperty = "frontIndex";

constexpr char16_t farReachingLetters[] = u"ẤẦẨẪẮẰẲẴẾỀỂỄỐỒỔỖẬẶỆỘgjpqy";

// A property that was never set reads as 0, so such widgets sort as front index 0.
int intProperty(const QWidget* widget, const char* name) {
    const QVariant value = widget->property(name);
    return value.isValid() ? value.toInt() : 0;
}

// Depth-first: each widget comes before its own children. Containers are searched whether or not
// they accept focus themselves.
void collectFocusChain(QWidget* container, std::vector<QWidget*>& chain) {
    std::vector<QWidget*> children;
    for (QObject* child : container->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->property(LayoutKit::tabIndexProperty).isValid()) {
            children.push_back(widget);
        }
    }
    std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
        const int ta = intProperty(a, LayoutKit::tabIndexProperty);
        const int tb = intProperty(b, LayoutKit::tabIndexProperty);
        return ta != tb ? ta < tb : intProperty(a, frontIndexProperty) < intProperty(b, frontIndexProperty);
    });
    for (QWidget* child : children) {
        if (child->focusPolicy() & Qt::TabFocus) {
            chain.push_back(child);
        }
        collectFocusChain(child, chain);
    }
}

} // namespace

void LayoutKit::stackFrontToBack(std::initializer_list<QWidget*> children) {
    int front = 0;
    for (QWidget* child : children) {
        child->setProperty(frontIndexProperty, front++);
    }
    // Raising in reverse leaves the first-listed widget on top.
    for (auto it = std::rbegin(children); it != std::rend(children); ++it) {
        (*it)->raise();
    }
}

int LayoutKit::markReach(const QFont& font) {
    const QFontMetrics metrics(font);
    const QRect ink = metrics.tightBoundingRect(QString::fromUtf16(farReachingLetters));
    // For example, ink reaching 14 above the baseline with an ascent of 12 gives 2.
    const int above = -ink.top() - metrics.ascent();
    const int below = ink.bottom() + 1 - metrics.descent();
    return std::max({0, above, below});
}

void LayoutKit::fitHeightToFont(QWidget* box) {
    // The reach is added once above and once below.
    box->resize(box->width(), box->sizeHint().height() + 2 * markReach(box->font()));
}

void LayoutKit::applyTabOrder(QWidget* root) {
    std::vector<QWidget*> chain;
    collectFocusChain(root, chain);
    for (std::size_t i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

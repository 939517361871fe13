#pragma once

#include "console/DesignScale.h"

#include <QWidget>

#include <initializer_list>
#include <utility>

// Places controls at their design positions and keeps what the layout says about stacking and tab
// order, which the toolkit would otherwise take from the order of creation.
class LayoutKit {
public:
    explicit LayoutKit(const DesignScale& designScale) : scale(designScale) {}

    // Makes the control inside its parent, which is cheaper than moving it there afterwards, and gives
    // it its name, scaled geometry and tab index. Further constructor arguments come before the parent.
    template <class Control, class... Arguments>
    Control* make(QWidget* parent, const char* name, QRect design, int tabIndex, Arguments&&... arguments) {
        auto* control = new Control(std::forward<Arguments>(arguments)..., parent);
        control->setObjectName(QString::fromUtf8(name));
        control->setGeometry(scale.rect(design.x(), design.y(), design.width(), design.height()));
        control->setProperty(tabIndexProperty, tabIndex);
        return control;
    }

    // Stacks the children as listed, the first one in front, and remembers that order for ties of the
    // tab index.
    static void stackFrontToBack(std::initializer_list<QWidget*> children);

    // How many pixels the ink of letters with far-reaching marks (Vietnamese capitals with two marks
    // stacked above, letters with a dot below) stands above the font's ascent or below its descent; 0
    // where the font's line holds them.
    static int markReach(const QFont& font);

    // A single-line text box or a drop-down keeps its design position and width and takes the height
    // its own font needs. The scaled design height follows the window's font, not the box's. The
    // toolkit's size hint centres the font's line in the field, so the field gets the marks' reach
    // more on both sides.
    static void fitHeightToFont(QWidget* box);

    // Chains the focus through every control under the root: each container's children by tab index,
    // ties by stacking from the front, depth first.
    static void applyTabOrder(QWidget* root);

    static constexpr const char* tabIndexProperty = "tabIndex";

private:
    const DesignScale& scale;
};

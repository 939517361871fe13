#pragma once

#include <QFont>
#include <QRect>

// The layout is drawn for a font whose average character is 8 x 20 pixels; the window scales every
// position and size by how its own font measures against that.
class DesignScale {
public:
    explicit DesignScale(const QFont& windowFont);

    QRect rect(int x, int y, int width, int height) const;
    QSize size(int width, int height) const;

    double x() const { return fx; }
    double y() const { return fy; }

private:
    double fx;
    double fy;
};

// The named family where the machine has it, else the toolkit's closest match.
QFont designFont(double points);

#include "console/DesignScale.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>

#include <cmath>

namespace {

constexpr double designCharWidth = 8.0;
// The average character is measured over the whole Latin alphabet, as the layout's design font was.
constexpr const char* alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr double alphabetLength = 52.0;
constexpr double designLineHeight = 20.0;

int scaled(int value, double factor) {
    return static_cast<int>(std::lround(value * factor));
}

} // namespace

DesignScale::DesignScale(const QFont& windowFont) {
    const QFontMetricsF metrics(windowFont);
    fx = metrics.horizontalAdvance(QString::fromLatin1(alphabet)) / alphabetLength / designCharWidth;
    fy = metrics.height() / designLineHeight;
}

QRect DesignScale::rect(int x, int y, int width, int height) const {
    return {scaled(x, fx), scaled(y, fy), scaled(width, fx), scaled(height, fy)};
}

QSize DesignScale::size(int width, int height) const {
    return {scaled(width, fx), scaled(height, fy)};
}

QFont designFont(double points) {
    static const QString family = QStringLiteral("Microsoft Sans Serif");
    // Asking the font configuration for a family it lacks costs a slow search for a substitute; the
    // toolkit's own sans-serif font is the closest match it would find anyway.
    static const bool present = QFontDatabase::hasFamily(family);
    QFont font = present ? QFont(family) : QApplication::font();
    font.setPointSizeF(points);
    return font;
}

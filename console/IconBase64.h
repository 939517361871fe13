#pragma once

#include <QIcon>

// The window icon, kept as the base64 text of one ICO file: one image, 128 x 128, 32 bits per pixel.
class IconBase64 {
public:
    IconBase64() = delete;

    static QIcon getIcon();
};

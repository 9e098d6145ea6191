// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QImage>

// How many pixels of the image have exactly this colour.
inline int CountPixels(const QImage& image, QRgb colour)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if ((rgb.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                ++count;
    return count;
}

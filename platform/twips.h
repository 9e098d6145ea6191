// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window layouts are designed in twips (1/1440 inch); widgets are placed in pixels at the
// screen's logical DPI (a widget's logicalDpiX()).
#include <QRect>
#include <cmath>

inline int TwipsToPixels(double twips, double dpi)
{
    return int(std::lround(twips * dpi / 1440.0));
}

inline QRect TwipsRect(double left, double top, double width, double height, double dpi)
{
    return QRect(TwipsToPixels(left, dpi), TwipsToPixels(top, dpi), TwipsToPixels(width, dpi),
                 TwipsToPixels(height, dpi));
}

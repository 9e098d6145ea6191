#pragma once
// Window layouts are given in twips (1/1440 inch); widgets want pixels at the logical DPI.
#include <QWidget>
#include <cmath>

inline int TwipsToPixels(const QWidget& widget, int twips)
{
    return static_cast<int>(std::lround(twips * widget.logicalDpiX() / 1440.0));
}

inline QRect TwipsRect(const QWidget& widget, int left, int top, int width, int height)
{
    return {TwipsToPixels(widget, left), TwipsToPixels(widget, top), TwipsToPixels(widget, width),
            TwipsToPixels(widget, height)};
}

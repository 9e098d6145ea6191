// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/picture_look.h"

namespace {
// Both looks take their font from here, so screen and paper pictures differ only in the background
// and label colours.
QFont CanvasFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(12);
    font.setBold(true);
    return font;
}
} // namespace

PictureLook ScreenLook()
{
    return {qRgb(0, 0, 0), qRgb(255, 255, 0), CanvasFont()};
}

PictureLook PaperLook()
{
    return {qRgb(255, 255, 255), qRgb(0, 0, 0), CanvasFont()};
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours and font of an exported picture: the canvas's own, or the same picture for
// paper, dark on white.
#include <QFont>
#include <QRgb>

struct PictureLook {
    QRgb background;
    QRgb fore;  // the labels
    QFont font; // point size as on the canvas
};

// Black, yellow labels in "MS Sans Serif" 12 point bold: the canvas.
PictureLook ScreenLook();
// White, black labels, the same font.
PictureLook PaperLook();

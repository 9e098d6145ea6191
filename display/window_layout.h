// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's layout at every resize: the canvas follows the window; the
// navigator is placed and sized once, at the first layout, which also paints the logo.
#include <QImage>

class Surface;

struct ControlGeometry {
    double left = 0, top = 0, width = 0, height = 0;   // twips
};

struct WindowLayout {
    ControlGeometry canvas;
    ControlGeometry navigator;
    bool paintLogo = false;
};

// Sizes in twips: the window's outer size, the status bar's height, and the canvas and
// navigator as they stand. A step that cannot be done (a negative size, a ratio of 0)
// leaves its value as it was and the next step runs.
WindowLayout LayoutWindow(double windowWidth, double windowHeight, double statusBarHeight,
                          const ControlGeometry& canvas, const ControlGeometry& navigator);

// The logo at its natural size in the middle of the canvas, into its persistent image.
void PaintLogo(Surface& canvas, const QImage& logo);

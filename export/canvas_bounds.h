// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a shape can show on the canvas at all. A file keeps only what the canvas would
// show: shapes wholly off it are left out, as the canvas's edge cuts them away.
#include <algorithm>

// Bounds in twips, in any order; pen: the width of the line drawing them.
inline bool OffCanvas(double x1, double y1, double x2, double y2, double W, double H, double pen)
{
    return std::max(x1, x2) < -pen || std::max(y1, y2) < -pen || std::min(x1, x2) > W + pen ||
           std::min(y1, y2) > H + pen;
}

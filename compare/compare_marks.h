// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The differences drawn over board A on the canvas: what B adds at its place on B seen
// through A's view as it is now, a cross on what B removes, and a line from where a moved
// nail or pin lies on A to its place on B. The other side's differences are drawn faded
// while the other side shows, and not at all otherwise.
#include "compare/board_compare.h"
#include "display/file_frame.h"
#include <QRgb>

class Surface;

struct CompareColours {
    static constexpr QRgb Added = qRgb(255, 160, 0);   // orange
    static constexpr QRgb Removed = qRgb(255, 0, 255); // magenta
    static constexpr QRgb Moved = qRgb(0, 200, 255);   // sky blue
};

void DrawCompareMarks(Surface& canvas, const BoardModel& a, const FileFrame& frame, const BoardModel& b,
                      const BoardDifferences& differences, bool showOtherSide);

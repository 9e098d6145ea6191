// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outline as the fixture check reads it, for whatever asks whether a place is on the
// board and how near its edge: the segments the canvas draws, and for the inside those
// and one closing each group's run left open, by the even-odd rule. A place on a segment
// is on the board; an outline of lone points stands for its extent box, and a board
// without an outline has every place on it and no edge.
#include "fixture_check/check_board.h"
#include "fixture_check/segment_tree.h"
#include <vector>

class BoardOutline
{
public:
    explicit BoardOutline(const std::vector<CheckOutlinePoint>& outline);

    bool OnBoard(double x, double y) const;
    // The distance to the nearest drawn segment, when below `bound`; otherwise `bound` or
    // more.
    double NearestEdge(double x, double y, double bound) const { return edges_.Nearest(x, y, bound); }

private:
    bool empty_ = true, boxOnly_ = false;
    double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
    double on_ = 0; // this near a segment is on it
    SegmentTree edges_, shape_;
};

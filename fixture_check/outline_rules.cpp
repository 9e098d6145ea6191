// SPDX-License-Identifier: GPL-3.0-or-later
// Nails off the board (outside the outline's extent box) and nails too near its outline,
// where the vacuum seal runs.
#include "fixture_check/rules.h"
#include "fixture_check/segment_tree.h"

#include <algorithm>

namespace {

// The outline as the canvas draws it: consecutive points of one group joined, inner
// cut-outs as much as the edge.
std::vector<Segment> OutlineSegments(const CheckBoard& board)
{
    std::vector<Segment> segments;
    for (size_t i = 1; i < board.outline.size(); ++i) {
        const CheckOutlinePoint &a = board.outline[i - 1], &b = board.outline[i];
        if (a.group == b.group)
            segments.push_back({a.x, a.y, b.x, b.y});
    }
    return segments;
}

} // namespace

void CheckOutline(const CheckBoard& board, double edge, std::vector<Finding>& outside, std::vector<Finding>& near)
{
    if (board.outline.empty())
        return;
    const auto [minX, maxX] = std::minmax_element(board.outline.begin(), board.outline.end(),
                                                  [](const auto& a, const auto& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(board.outline.begin(), board.outline.end(),
                                                  [](const auto& a, const auto& b) { return a.y < b.y; });
    const SegmentTree segments(OutlineSegments(board));
    std::vector<Finding> off, close;
    for (uint32_t i = 0; i < board.nails.size(); ++i) {
        const CheckNail& nail = board.nails[i];
        if (nail.x < minX->x || nail.x > maxX->x || nail.y < minY->y || nail.y > maxY->y)
            off.push_back({Rule::Outside, nail.top, i, 0, 0, 0});
        else if (const double nearest = segments.Nearest(nail.x, nail.y, edge); FallsShort(nearest, edge))
            close.push_back({Rule::Edge, nail.top, i, 0, nearest, edge});
    }
    ListInOrder(board, off, outside);
    ListInOrder(board, close, near);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Nails off the board (not inside its outline) and nails on the board too near its
// outline, where the vacuum seal runs.
#include "fixture_check/rules.h"
#include "fixture_check/segment_tree.h"

#include <algorithm>
#include <limits>

namespace {

// The outline as the canvas draws it: consecutive points of one group joined, inner
// cut-outs as much as the edge.
std::vector<Segment> DrawnSegments(const CheckBoard& board)
{
    std::vector<Segment> segments;
    for (size_t i = 1; i < board.outline.size(); ++i) {
        const CheckOutlinePoint &a = board.outline[i - 1], &b = board.outline[i];
        if (a.group == b.group)
            segments.push_back({a.x, a.y, b.x, b.y});
    }
    return segments;
}

// The segments that close each run of points of one group left open: a board drawn
// without its last side still has one.
std::vector<Segment> ClosingSegments(const CheckBoard& board)
{
    std::vector<Segment> segments;
    for (size_t first = 0, last = 0; first < board.outline.size(); first = ++last) {
        while (last + 1 < board.outline.size() && board.outline[last + 1].group == board.outline[first].group)
            ++last;
        const CheckOutlinePoint &a = board.outline[last], &b = board.outline[first];
        if (a.x != b.x || a.y != b.y)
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
    std::vector<Segment> drawn = DrawnSegments(board);
    std::vector<Segment> closed = drawn;
    const std::vector<Segment> closing = ClosingSegments(board);
    closed.insert(closed.end(), closing.begin(), closing.end());
    // An outline of lone points has no inside: its box stands for it.
    const bool boxOnly = closed.empty();
    const SegmentTree edges(std::move(drawn)), shape(std::move(closed));
    // A nail this near a segment is on it: a part in 10^9 of the board's size.
    const double on = std::max(1e-9 * std::max(maxX->x - minX->x, maxY->y - minY->y),
                               std::numeric_limits<double>::min());
    const auto onBoard = [&](double x, double y) {
        if (x < minX->x || x > maxX->x || y < minY->y || y > maxY->y)
            return false;
        // Inside by the even-odd rule, or on the outline itself. Every run being closed,
        // a ray either way crosses as often, but the shorter one meets fewer segments.
        const bool growing = maxX->x - x <= x - minX->x;
        return boxOnly || shape.Crossings(x, y, growing) % 2 == 1 || shape.Nearest(x, y, 2 * on) <= on;
    };
    std::vector<Finding> off, close;
    for (uint32_t i = 0; i < board.nails.size(); ++i) {
        const CheckNail& nail = board.nails[i];
        if (!onBoard(nail.x, nail.y))
            off.push_back({Rule::Outside, nail.top, i, 0, 0, 0});
        else if (const double nearest = edges.Nearest(nail.x, nail.y, edge); FallsShort(nearest, edge))
            close.push_back({Rule::Edge, nail.top, i, 0, nearest, edge});
    }
    ListInOrder(board, off, outside);
    ListInOrder(board, close, near);
}

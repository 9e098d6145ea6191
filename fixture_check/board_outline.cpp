// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/board_outline.h"

#include <algorithm>
#include <limits>

namespace {

// The outline as the canvas draws it: consecutive points of one group joined, inner
// cut-outs as much as the edge.
std::vector<Segment> DrawnSegments(const std::vector<CheckOutlinePoint>& outline)
{
    std::vector<Segment> segments;
    for (size_t i = 1; i < outline.size(); ++i) {
        const CheckOutlinePoint &a = outline[i - 1], &b = outline[i];
        if (a.group == b.group)
            segments.push_back({a.x, a.y, b.x, b.y});
    }
    return segments;
}

// The segments that close each run of points of one group left open: a board drawn
// without its last side still has one.
std::vector<Segment> ClosingSegments(const std::vector<CheckOutlinePoint>& outline)
{
    std::vector<Segment> segments;
    for (size_t first = 0, last = 0; first < outline.size(); first = ++last) {
        while (last + 1 < outline.size() && outline[last + 1].group == outline[first].group)
            ++last;
        const CheckOutlinePoint &a = outline[last], &b = outline[first];
        if (a.x != b.x || a.y != b.y)
            segments.push_back({a.x, a.y, b.x, b.y});
    }
    return segments;
}

std::vector<Segment> ShapeSegments(const std::vector<CheckOutlinePoint>& outline)
{
    std::vector<Segment> closed = DrawnSegments(outline);
    const std::vector<Segment> closing = ClosingSegments(outline);
    closed.insert(closed.end(), closing.begin(), closing.end());
    return closed;
}

} // namespace

BoardOutline::BoardOutline(const std::vector<CheckOutlinePoint>& outline)
    : edges_(DrawnSegments(outline)), shape_(ShapeSegments(outline))
{
    if (outline.empty())
        return;
    empty_ = false;
    const auto [minX, maxX] = std::minmax_element(outline.begin(), outline.end(),
                                                  [](const auto& a, const auto& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(outline.begin(), outline.end(),
                                                  [](const auto& a, const auto& b) { return a.y < b.y; });
    minX_ = minX->x, maxX_ = maxX->x, minY_ = minY->y, maxY_ = maxY->y;
    // An outline of lone points has no inside: its box stands for it.
    boxOnly_ = ShapeSegments(outline).empty();
    // A part in 10^9 of the board's size.
    on_ = std::max(1e-9 * std::max(maxX_ - minX_, maxY_ - minY_), std::numeric_limits<double>::min());
}

bool BoardOutline::OnBoard(double x, double y) const
{
    if (empty_)
        return true;
    // A place on the outline's extent, give or take what counts as on a segment, may be
    // on its edge.
    if (x < minX_ - on_ || x > maxX_ + on_ || y < minY_ - on_ || y > maxY_ + on_)
        return false;
    // Inside by the even-odd rule, or on the outline itself. Every run being closed, a ray
    // either way crosses as often, but the shorter one meets fewer segments.
    const bool growing = maxX_ - x <= x - minX_;
    return boxOnly_ || shape_.Crossings(x, y, growing) % 2 == 1 || shape_.Nearest(x, y, 2 * on_) <= on_;
}

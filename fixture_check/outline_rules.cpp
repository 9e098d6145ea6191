// SPDX-License-Identifier: GPL-3.0-or-later
// Nails off the board (outside the outline's extent box) and nails too near its outline,
// where the vacuum seal runs.
#include "fixture_check/rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Segment {
    double ax, ay, bx, by;
};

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

double DistanceToSegment(double px, double py, const Segment& s)
{
    const double dx = s.bx - s.ax, dy = s.by - s.ay;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - s.ax) * dx + (py - s.ay) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (s.ax + t * dx), py - (s.ay + t * dy));
}

// The segments by the square cells they come within one cell of, so a nail looks only at
// the segments listed under its own cell. The cell is at least the clearance, and wide
// enough that the whole outline covers about as many cells as there are segments and
// nails, however small the clearance.
class SegmentCells
{
public:
    SegmentCells(const std::vector<Segment>& segments, double clearance, size_t nails)
    {
        double length = 0;
        x0_ = y0_ = std::numeric_limits<double>::infinity();
        for (const Segment& s : segments) {
            length += std::hypot(s.bx - s.ax, s.by - s.ay);
            x0_ = std::min({x0_, s.ax, s.bx});
            y0_ = std::min({y0_, s.ay, s.by});
        }
        cell_ = std::max(clearance, length / double(2 * (segments.size() + nails + 1)));
        if (segments.empty() || !(clearance > 0) || !std::isfinite(cell_))
            return;
        for (uint32_t k = 0; k < segments.size(); ++k)
            Cover(segments[k], k);
        std::sort(entries_.begin(), entries_.end());
        entries_.erase(std::unique(entries_.begin(), entries_.end()), entries_.end());
    }

    template <typename Visit> void ForNear(double x, double y, Visit&& visit) const
    {
        if (entries_.empty())
            return;
        const uint64_t key = Key(Cell(x - x0_), Cell(y - y0_));
        auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair<uint64_t, uint32_t>(key, 0));
        for (; it != entries_.end() && it->first == key; ++it)
            visit(it->second);
    }

private:
    // The cell of a place given in cells; far places are held at the edge of the range,
    // where they still find their segments, only together with others.
    static int64_t CellAt(double cells)
    {
        const double c = std::floor(cells);
        return c < -1 ? -1 : c > double(MaxCell) ? MaxCell : int64_t(c);
    }
    int64_t Cell(double offset) const { return CellAt(offset / cell_); }
    static uint64_t Key(int64_t cx, int64_t cy) { return (uint64_t(cy + 2) << 32) | uint64_t(cx + 2); }

    // Every cell the segment passes through, row by row, with its eight neighbours.
    void Cover(const Segment& s, uint32_t k)
    {
        const double ax = (s.ax - x0_) / cell_, ay = (s.ay - y0_) / cell_;
        const double bx = (s.bx - x0_) / cell_, by = (s.by - y0_) / cell_;
        const int64_t firstRow = CellAt(std::min(ay, by)), lastRow = CellAt(std::max(ay, by));
        for (int64_t row = firstRow; row <= lastRow; ++row) {
            double x1 = ax, x2 = bx;
            if (ay != by) {
                // The part of the segment within the row.
                const double t1 = std::clamp((double(row) - ay) / (by - ay), 0.0, 1.0);
                const double t2 = std::clamp((double(row) + 1 - ay) / (by - ay), 0.0, 1.0);
                x1 = ax + t1 * (bx - ax);
                x2 = ax + t2 * (bx - ax);
            }
            const int64_t left = CellAt(std::min(x1, x2)), right = CellAt(std::max(x1, x2));
            for (int64_t r = row - 1; r <= row + 1; ++r)
                for (int64_t c = left - 1; c <= right + 1; ++c)
                    entries_.push_back({Key(c, r), k});
        }
    }

    static constexpr int64_t MaxCell = (int64_t(1) << 30);
    double cell_ = 0, x0_ = 0, y0_ = 0;
    std::vector<std::pair<uint64_t, uint32_t>> entries_; // (cell, segment), sorted
};

} // namespace

void CheckOutline(const CheckBoard& board, double edge, std::vector<Finding>& outside, std::vector<Finding>& near)
{
    if (board.outline.empty())
        return;
    const auto [minX, maxX] = std::minmax_element(board.outline.begin(), board.outline.end(),
                                                  [](const auto& a, const auto& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(board.outline.begin(), board.outline.end(),
                                                  [](const auto& a, const auto& b) { return a.y < b.y; });
    const std::vector<Segment> segments = OutlineSegments(board);
    const SegmentCells cells(segments, edge, board.nails.size());
    for (const uint32_t i : board.listed) {
        const CheckNail& nail = board.nails[i];
        if (nail.x < minX->x || nail.x > maxX->x || nail.y < minY->y || nail.y > maxY->y) {
            outside.push_back({Rule::Outside, nail.top, i, 0, 0, 0});
            continue;
        }
        double nearest = std::numeric_limits<double>::infinity();
        cells.ForNear(nail.x, nail.y,
                      [&](uint32_t k) { nearest = std::min(nearest, DistanceToSegment(nail.x, nail.y, segments[k])); });
        if (FallsShort(nearest, edge))
            near.push_back({Rule::Edge, nail.top, i, 0, nearest, edge});
    }
}

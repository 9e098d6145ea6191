// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Points sorted by the square cell they fall in, to find the points near a place without
// looking at all of them. A cell is as wide as the farthest distance asked for, so every
// point that near lies in the place's cell or one of its eight neighbours; only cells that
// hold points cost anything, however small the cell.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

class CellIndex
{
public:
    struct Point {
        double x = 0, y = 0;
        uint32_t id = 0;  // the caller's number for the point
        uint32_t tag = 0; // anything else the caller keeps with it
    };

    // `cell` > 0 and finite: no point is found otherwise.
    CellIndex(std::vector<Point> points, double cell);
    // The width of a cell that would hold about one of the points, spread over their box.
    static double ShareOf(const std::vector<Point>& points);
    // A cell as wide as `reach`, or wider, up to the width that holds about one point:
    // an index made once then serves every smaller reach. Never much wider than the reach,
    // so that a board whose box one far point stretches costs no more.
    static double CellFor(double reach, double share) { return std::max(reach, std::min(share, 8 * reach)); }

    double Cell() const { return cell_; }

    // The points by cell, row by row.
    const std::vector<Point>& Points() const { return points_; }

    // Calls visit(point) for every point in the 3 x 3 cells round (x, y): every point
    // closer than the cell, and some farther.
    template <typename Visit> void ForNear(double x, double y, Visit&& visit) const
    {
        if (points_.empty())
            return;
        const int64_t cx = Cell(x - x0_), cy = Cell(y - y0_);
        for (int64_t row = cy - 1; row <= cy + 1; ++row) {
            const auto [begin, end] = Row(row);
            const auto first = std::lower_bound(begin, end, Key(cx - 1, row));
            const auto last = std::upper_bound(first, end, Key(cx + 1, row));
            for (auto k = first; k != last; ++k)
                visit(points_[size_t(k - keys_.begin())]);
        }
    }

    // Calls visit(point) for every point in the cells that the square of half-width `reach`
    // round (x, y) touches: every point closer than `reach`, and some farther.
    template <typename Visit> void ForWithin(double x, double y, double reach, Visit&& visit) const
    {
        if (points_.empty())
            return;
        const int64_t cx0 = Cell(x - reach - x0_), cx1 = Cell(x + reach - x0_);
        // No row past the last point's.
        const int64_t cy0 = Cell(y - reach - y0_), cy1 = std::min(Cell(y + reach - y0_), int64_t(keys_.back() >> 32) - 2);
        for (int64_t row = cy0; row <= cy1; ++row) {
            const auto [begin, end] = Row(row);
            const auto first = std::lower_bound(begin, end, Key(cx0, row));
            const auto last = std::upper_bound(first, end, Key(cx1, row));
            for (auto k = first; k != last; ++k)
                visit(points_[size_t(k - keys_.begin())]);
        }
    }

private:
    using KeyIterator = std::vector<uint64_t>::const_iterator;
    // The keys of one row of cells: looked up where the rows are few enough to list.
    std::pair<KeyIterator, KeyIterator> Row(int64_t row) const
    {
        if (rowStarts_.empty())
            return {keys_.begin(), keys_.end()};
        const size_t r = size_t(std::clamp<int64_t>(row + 1, 0, int64_t(rowStarts_.size()) - 1));
        const size_t next = std::min(r + 1, rowStarts_.size() - 1);
        return {keys_.begin() + rowStarts_[r], keys_.begin() + rowStarts_[next]};
    }

    // Cells far out are held at the edge of the range: their points are still found, only
    // together with others.
    int64_t Cell(double offset) const
    {
        const double c = std::floor(offset / cell_);
        return c < 0 ? -1 : c > double(MaxCell) ? MaxCell : int64_t(c);
    }
    static uint64_t Key(int64_t cx, int64_t cy) { return (uint64_t(cy + 2) << 32) | uint64_t(cx + 2); }

    static constexpr int64_t MaxCell = (int64_t(1) << 30);
    double cell_ = 0, x0_ = 0, y0_ = 0;
    std::vector<uint64_t> keys_; // sorted; keys_[k] is the cell of points_[k]
    std::vector<Point> points_;
    // Where the keys of row r - 1 begin, for rows -1 to the last and one past it; empty
    // when there would be many more rows than points.
    std::vector<uint32_t> rowStarts_;
};

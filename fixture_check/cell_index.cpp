// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/cell_index.h"

#include "fixture_check/sort_by_key.h"

// Sorts points into square cells so that a query reads only short runs of keys. ShareOf proposes a
// cell width from the points' box, 0 when they lie on one line. The constructor sorts keys with
// the row in the high half, then moves the points into the same order.
double CellIndex::ShareOf(const std::vector<Point>& points)
{
    if (points.empty())
        return 0;
    double x0 = points.front().x, x1 = x0, y0 = points.front().y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const double share = std::sqrt((x1 - x0) * (y1 - y0) / double(points.size()));
    return std::isfinite(share) ? share : 0;
}

CellIndex::CellIndex(std::vector<Point> points, double cell) : cell_(cell)
{
    // Also turns away a NaN width; with no points kept, every query returns at once.
    if (points.empty() || !(cell > 0) || !std::isfinite(cell))
        return;
    x0_ = points.front().x;
    y0_ = points.front().y;
    for (const Point& p : points) {
        x0_ = std::min(x0_, p.x);
        y0_ = std::min(y0_, p.y);
    }
    std::vector<std::pair<uint64_t, uint32_t>> order(points.size());
    for (uint32_t i = 0; i < points.size(); ++i)
        order[i] = {Key(Cell(points[i].x - x0_), Cell(points[i].y - y0_)), i};
    SortByKey(order);
    keys_.resize(points.size());
    points_.resize(points.size());
    for (size_t k = 0; k < order.size(); ++k) {
        keys_[k] = order[k].first;
        points_[k] = points[order[k].second];
    }
    // Rows of the keys -1 (a query's neighbour) to the last point's and one more.
    const auto rowOf = [](uint64_t key) { return int64_t(key >> 32) - 2; };
    const int64_t lastRow = rowOf(keys_.back());
    // Without row starts, a query searches all the keys instead.
    if (lastRow > 4 * int64_t(points_.size()) + 64)
        return;
    rowStarts_.resize(size_t(lastRow + 4));
    size_t k = 0;
    // Points in rows 0, 0 and 1 give 0, 0, 2, 3, 3: the repeated end makes rows past the last
    // empty.
    for (int64_t row = -1; row <= lastRow + 2; ++row) {
        while (k < keys_.size() && rowOf(keys_[k]) < row)
            ++k;
        rowStarts_[size_t(row + 1)] = uint32_t(k);
    }
}

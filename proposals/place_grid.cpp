// SPDX-License-Identifier: GPL-3.0-or-later
#include "proposals/place_grid.h"

#include "fixture_check/fixture_check.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t MaxCell = int64_t(1) << 30;

int64_t CellOf(double v, double cell)
{
    // Far cells are held at the edge of the range: their probes are still found, only
    // together with others.
    const double c = std::floor(v / cell);
    return c < -double(MaxCell) ? -MaxCell : c > double(MaxCell) ? MaxCell : int64_t(c);
}

bool TooNear(double dx, double dy, double limit)
{
    return FallsShort(std::hypot(dx, dy), limit);
}

} // namespace

PlaceGrid::PlaceGrid(double cell) : cell_(cell > 0 && std::isfinite(cell) ? cell : 0) {}

uint64_t PlaceGrid::Key(double x, double y, int dx, int dy) const
{
    const int64_t cx = std::clamp<int64_t>(CellOf(x, cell_) + dx, -MaxCell - 1, MaxCell + 1);
    const int64_t cy = std::clamp<int64_t>(CellOf(y, cell_) + dy, -MaxCell - 1, MaxCell + 1);
    return (uint64_t(cy + MaxCell + 1) << 32) | uint64_t(cx + MaxCell + 1);
}

void PlaceGrid::Add(double x, double y, double size)
{
    if (cell_ > 0 && size <= cell_)
        cells_[Key(x, y)].push_back({x, y, size});
    else
        wide_.push_back({x, y, size});
}

bool PlaceGrid::Crowds(double x, double y, double size) const
{
    for (const Probe& p : wide_)
        if (TooNear(p.x - x, p.y - y, (p.size + size) / 2))
            return true;
    if (cells_.empty())
        return false;
    // Every probe in a cell reaches no farther than the cell, and neither does this one.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const auto found = cells_.find(Key(x, y, dx, dy));
            if (found == cells_.end())
                continue;
            for (const Probe& p : found->second)
                if (TooNear(p.x - x, p.y - y, (p.size + size) / 2))
                    return true;
        }
    return false;
}

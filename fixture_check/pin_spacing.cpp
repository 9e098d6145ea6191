// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/pin_spacing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numeric>

namespace {

// The places by square cell, cell after cell, row by row, counted into place: one pass
// over them, however they lie.
struct Grid {
    double x0 = 0, y0 = 0, cell = 1;
    int64_t columns = 1, rows = 1;
    std::vector<uint32_t> starts; // where each cell's places begin, and one past the last
    std::vector<FilePlace> places;

    // Cells at least `cell` wide over the box of width w and height h from (x0, y0), no more
    // than four for each of `count` places: a wide, thin box takes wider ones.
    Grid(double x, double y, double w, double h, double width, size_t count) : x0(x), y0(y), cell(width)
    {
        for (;; cell *= 2) {
            columns = int64_t(w / cell) + 1;
            rows = int64_t(h / cell) + 1;
            if (double(columns) * double(rows) <= 4 * double(count) + 64)
                break;
        }
    }

    int64_t Column(double x) const { return std::min(int64_t((x - x0) / cell), columns - 1); }
    int64_t Row(double y) const { return std::min(int64_t((y - y0) / cell), rows - 1); }

    void Fill(const std::vector<FilePlace>& given)
    {
        std::vector<uint32_t> cellOf(given.size());
        starts.assign(size_t(columns * rows) + 1, 0);
        for (size_t i = 0; i < given.size(); ++i) {
            cellOf[i] = uint32_t(Row(given[i].y) * columns + Column(given[i].x));
            ++starts[cellOf[i] + 1];
        }
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
        places.resize(given.size());
        for (size_t i = 0; i < given.size(); ++i)
            places[next[cellOf[i]]++] = given[i];
    }

    // Each place once: equal places share a cell.
    std::vector<FilePlace> Distinct()
    {
        const auto before = [](const FilePlace& a, const FilePlace& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
        const auto same = [](const FilePlace& a, const FilePlace& b) { return a.x == b.x && a.y == b.y; };
        std::vector<FilePlace> distinct;
        distinct.reserve(places.size());
        for (size_t c = 0; c + 1 < starts.size(); ++c) {
            const auto first = places.begin() + starts[c], last = places.begin() + starts[c + 1];
            std::sort(first, last, before);
            std::unique_copy(first, last, std::back_inserter(distinct), same);
        }
        return distinct;
    }

    // Calls visit(first, last) for the places of the 3 x 3 cells round a place, a row of
    // cells at a time.
    template <typename Visit> void ForNear(const FilePlace& p, Visit&& visit) const
    {
        const int64_t column = Column(p.x), row = Row(p.y);
        const int64_t left = std::max<int64_t>(column - 1, 0), right = std::min(column + 1, columns - 1);
        for (int64_t r = std::max<int64_t>(row - 1, 0); r <= std::min(row + 1, rows - 1); ++r)
            visit(places.data() + starts[size_t(r * columns + left)],
                  places.data() + starts[size_t(r * columns + right + 1)]);
    }
};

// A cell that would hold about one of `count` places spread over a box, or along a line.
double ShareOf(double w, double h, size_t count)
{
    return std::max(std::sqrt(w * h / double(count)), std::max(w, h) / double(count));
}

} // namespace

std::optional<double> PinSpacing(const std::vector<FilePlace>& given, double upTo)
{
    std::vector<FilePlace> finite;
    finite.reserve(given.size());
    std::copy_if(given.begin(), given.end(), std::back_inserter(finite),
                 [](const FilePlace& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
    if (finite.size() < 2)
        return std::nullopt;
    double x0 = finite.front().x, x1 = x0, y0 = finite.front().y, y1 = y0;
    for (const FilePlace& p : finite) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const double w = x1 - x0, h = y1 - y0;
    double cell = ShareOf(w, h, finite.size());
    if (!(cell > 0) || !std::isfinite(cell))
        return std::nullopt; // one place only, or a box beyond any number
    Grid byPlace(x0, y0, w, h, cell, finite.size());
    byPlace.Fill(finite);
    const std::vector<FilePlace> places = byPlace.Distinct();
    if (places.size() < 2)
        return std::nullopt;

    // Cells that would hold about one place each; where the median is farther, cells twice
    // as wide, for the places still without their distance. Every distance found is nearer
    // than every one still to find.
    cell = ShareOf(w, h, places.size());
    std::vector<uint32_t> open(places.size());
    std::iota(open.begin(), open.end(), 0u);
    std::vector<double> nearest; // squared
    nearest.reserve(places.size());
    const size_t median = (places.size() - 1) / 2;
    // A few visits a place is the rule; places crowded in a few cells would take many more.
    const uint64_t budget = 64 * uint64_t(places.size()) + (uint64_t(1) << 24);
    uint64_t visits = 0;
    for (;; cell *= 2) {
        Grid grid(x0, y0, w, h, cell, places.size());
        cell = grid.cell;
        grid.Fill(places);
        // A little short of the cell, so that whatever lies as near is in the cells round
        // however the division rounds.
        const double reach = 0.99 * cell;
        size_t kept = 0;
        for (const uint32_t id : open) {
            const FilePlace p = places[id];
            double best = INFINITY;
            grid.ForNear(p, [&](const FilePlace* q, const FilePlace* end) {
                visits += uint64_t(end - q);
                for (; q != end; ++q) {
                    const double dx = q->x - p.x, dy = q->y - p.y, d2 = dx * dx + dy * dy;
                    // The place itself is no other.
                    if (d2 > 0)
                        best = std::min(best, d2);
                }
            });
            if (visits > budget)
                return std::nullopt;
            if (best <= reach * reach)
                nearest.push_back(best);
            else
                open[kept++] = id;
        }
        open.resize(kept);
        if (median < nearest.size()) {
            std::nth_element(nearest.begin(), nearest.begin() + ptrdiff_t(median), nearest.end());
            const double spacing = std::sqrt(nearest[median]);
            return spacing <= upTo ? std::optional(spacing) : std::nullopt;
        }
        if (reach > upTo)
            return std::nullopt;
    }
}

BoardUnit GuessBoardUnit(const std::vector<FilePlace>& pinPlaces, double boardWidth, double boardHeight)
{
    constexpr struct {
        double from, to;
        BoardUnit unit;
    } Bands[] = {{0.012, 0.25, BoardUnit::Inch}, {0.3, 6.35, BoardUnit::Millimetre}, {12, 250, BoardUnit::Mil}};
    if (const std::optional<double> spacing = PinSpacing(pinPlaces, Bands[2].to))
        for (const auto& band : Bands)
            if (band.from <= *spacing && *spacing <= band.to)
                return band.unit;
    return GuessBoardUnit(boardWidth, boardHeight);
}

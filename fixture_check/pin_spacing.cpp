// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/pin_spacing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numeric>

namespace {

// The places by square cell, cell after cell, row by row, counted into place: one pass
// over them however they lie, and each cell's places side by side in memory.
struct Grid {
    double x0 = 0, y0 = 0, cell = 1, across = 1; // across: cells in one board unit
    int64_t columns = 1, rows = 1;
    std::vector<uint32_t> starts; // where each cell's places begin, and one past the last
    std::vector<FilePlace> places;

    // Cells at least `width` wide over the box of w by h from (x, y), no more than four for
    // each of `count` places: a wide, thin box takes wider ones.
    Grid(double x, double y, double w, double h, double width, size_t count) : x0(x), y0(y), cell(width)
    {
        for (;; cell *= 2) {
            columns = int64_t(w / cell) + 1;
            rows = int64_t(h / cell) + 1;
            if (double(columns) * double(rows) <= 4 * double(count) + 64)
                break;
        }
        across = 1 / cell;
    }

    int64_t Column(double x) const { return std::min(int64_t((x - x0) * across), columns - 1); }
    int64_t Row(double y) const { return std::min(int64_t((y - y0) * across), rows - 1); }
    size_t CellOf(const FilePlace& p) const { return size_t(Row(p.y) * columns + Column(p.x)); }

    void Fill(const std::vector<FilePlace>& given)
    {
        const size_t cells = size_t(columns * rows);
        starts.assign(cells + 1, 0);
        for (const FilePlace& p : given)
            ++starts[CellOf(p) + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        places.resize(given.size());
        for (const FilePlace& p : given)
            places[starts[CellOf(p)]++] = p;
        // Each cell's start has moved on to the next one's: back by one cell.
        std::copy_backward(starts.begin(), starts.begin() + ptrdiff_t(cells) - 1,
                           starts.begin() + ptrdiff_t(cells));
        starts[0] = 0;
    }

    // Each place once: equal places share a cell. The cells' starts are left behind.
    std::vector<FilePlace> Distinct() &&
    {
        const auto before = [](const FilePlace& a, const FilePlace& b) {
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        };
        const auto same = [](const FilePlace& a, const FilePlace& b) { return a.x == b.x && a.y == b.y; };
        auto kept = places.begin();
        for (size_t c = 0; c + 1 < starts.size(); ++c) {
            const auto first = places.begin() + starts[c], last = places.begin() + starts[c + 1];
            std::sort(first, last, before);
            kept = std::unique_copy(first, last, kept, same);
        }
        places.erase(kept, places.end());
        return std::move(places);
    }

    // Calls visit(place) for the places of the 3 x 3 cells round a place.
    template <typename Visit> void ForNear(const FilePlace& p, Visit&& visit) const
    {
        const int64_t column = Column(p.x), row = Row(p.y);
        const int64_t left = std::max<int64_t>(column - 1, 0), right = std::min(column + 1, columns - 1);
        for (int64_t r = std::max<int64_t>(row - 1, 0); r <= std::min(row + 1, rows - 1); ++r)
            for (uint32_t k = starts[size_t(r * columns + left)]; k < starts[size_t(r * columns + right + 1)];
                 ++k)
                visit(places[k]);
    }
};

// A cell that would hold about one of `count` places spread over a box, or along a line.
double ShareOf(double w, double h, size_t count)
{
    return std::max(std::sqrt(w * h / double(count)), std::max(w, h) / double(count));
}

bool Finite(const FilePlace& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

std::optional<double> PinSpacing(const std::vector<FilePlace>& given, double upTo)
{
    constexpr double Far = std::numeric_limits<double>::infinity();
    double x0 = Far, x1 = -Far, y0 = Far, y1 = -Far;
    double unfinite = 0; // stays 0 while every coordinate is a finite number
    for (const FilePlace& p : given) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        unfinite += (p.x - p.x) + (p.y - p.y);
    }
    // A place that is no number is nowhere. A load leaves none: they are looked for only
    // when the pass above shows one.
    if (unfinite != 0) {
        std::vector<FilePlace> finite;
        std::copy_if(given.begin(), given.end(), std::back_inserter(finite), Finite);
        return PinSpacing(finite, upTo);
    }
    const std::vector<FilePlace>& all = given;
    if (all.size() < 2)
        return std::nullopt;
    const double w = x1 - x0, h = y1 - y0;
    double cell = ShareOf(w, h, all.size());
    if (!(cell > 0) || !std::isfinite(cell))
        return std::nullopt; // one place only, or a box beyond any number

    Grid byPlace(x0, y0, w, h, cell, all.size());
    byPlace.Fill(all);
    const std::vector<FilePlace> places = std::move(byPlace).Distinct();
    if (places.size() < 2)
        return std::nullopt;

    // Cells that would hold about one place each; where the median is farther, cells twice
    // as wide, for the places still without their distance. Every distance found is nearer
    // than every one still to find.
    cell = ShareOf(w, h, places.size());
    // The places still without their distance, by number.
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
        // however the arithmetic rounds.
        const double reach = 0.99 * cell;
        size_t kept = 0;
        for (const uint32_t id : open) {
            const FilePlace p = places[id];
            double best = INFINITY;
            grid.ForNear(p, [&](const FilePlace& other) {
                const double dx = other.x - p.x, dy = other.y - p.y, d2 = dx * dx + dy * dy;
                // The place itself is no other.
                if (d2 > 0)
                    best = std::min(best, d2);
                ++visits;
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
    } Bands[] = {
        {0.012, 0.25, BoardUnit::Inch}, {0.3, 6.35, BoardUnit::Millimetre}, {12, 250, BoardUnit::Mil}};
    if (const std::optional<double> spacing = PinSpacing(pinPlaces, Bands[2].to))
        for (const auto& band : Bands)
            if (band.from <= *spacing && *spacing <= band.to)
                return band.unit;
    return GuessBoardUnit(boardWidth, boardHeight);
}

FoundUnit FindBoardUnit(const BoardModel& model)
{
    if (const std::optional<BoardUnit> stated = UnitNamed(model.FileUnit))
        return {*stated, true};
    // The places of a load's pins; a placeholder in an empty array, or a model made
    // otherwise than by a load, gives none. A pin of both sides stands in both arrays at
    // one place, which the spacing counts once.
    std::vector<FilePlace> places;
    const auto take = [&](const std::vector<PinRecord>& pins, const std::vector<FilePlace>& inFile, bool empty) {
        if (!empty && inFile.size() == pins.size())
            places.insert(places.end(), inFile.begin(), inFile.end());
    };
    take(model.TopPins, model.TopPinsInFile, model.LoadedEmpty.TopPins);
    take(model.BottomPins, model.BottomPinsInFile, model.LoadedEmpty.BottomPins);
    return {GuessBoardUnit(places, model.BoardWidth, model.BoardHeight), false};
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "proposals/part_boxes.h"

#include <algorithm>
#include <cmath>

namespace {

// Far cells are held at the edge of the range: their boxes are still found.
constexpr int64_t MaxCell = int64_t(1) << 30;

uint64_t Key(int64_t cx, int64_t cy)
{
    return (uint64_t(cy + 1) << 32) | uint64_t(cx + 1);
}

} // namespace

PartBoxIndex::PartBoxIndex(const BoardModel& model, bool top)
{
    const std::vector<PartBox>& boxes = top ? model.TopParts : model.BottomParts;
    const std::vector<FileBox>& places = top ? model.TopPartsInFile : model.BottomPartsInFile;
    const bool empty = top ? model.LoadedEmpty.TopParts : model.LoadedEmpty.BottomParts;
    if (empty || places.size() != boxes.size() || places.empty())
        return;
    boxes_ = &boxes;
    places_ = places;
    // Cells as wide as the boxes mostly are, and no more in number than the boxes over
    // the area they spread: a box meets a few cells, and the rare wide one many.
    std::vector<double> extents;
    extents.reserve(places_.size());
    double x1 = places_[0].x1, y1 = places_[0].y1, x2 = places_[0].x2, y2 = places_[0].y2;
    for (const FileBox& b : places_) {
        extents.push_back(std::max(b.x2 - b.x1, b.y2 - b.y1));
        x1 = std::min(x1, b.x1), y1 = std::min(y1, b.y1), x2 = std::max(x2, b.x2), y2 = std::max(y2, b.y2);
    }
    std::nth_element(extents.begin(), extents.begin() + ptrdiff_t(extents.size() / 2), extents.end());
    const double share = std::sqrt((x2 - x1) * (y2 - y1) / double(places_.size()));
    cell_ = std::max(extents[extents.size() / 2], share);
    if (!(cell_ > 0) || !std::isfinite(cell_))
        cell_ = std::max({x2 - x1, y2 - y1, 1.0});
    x0_ = x1, y0_ = y1;
    for (uint32_t k = 0; k < places_.size(); ++k) {
        const FileBox& b = places_[k];
        const int64_t cx1 = Cell(b.x1, x0_), cx2 = Cell(b.x2, x0_), cy1 = Cell(b.y1, y0_), cy2 = Cell(b.y2, y0_);
        for (int64_t cy = cy1; cy <= cy2; ++cy)
            for (int64_t cx = cx1; cx <= cx2; ++cx)
                cells_[Key(cx, cy)].push_back(k);
    }
}

int64_t PartBoxIndex::Cell(double v, double origin) const
{
    const double c = std::floor((v - origin) / cell_);
    return c < 0 ? -1 : c > double(MaxCell) ? MaxCell : int64_t(c);
}

bool PartBoxIndex::UnderOther(double x, double y, const QString& part) const
{
    if (!boxes_)
        return false;
    const auto found = cells_.find(Key(Cell(x, x0_), Cell(y, y0_)));
    if (found == cells_.end())
        return false;
    for (uint32_t k : found->second) {
        const FileBox& b = places_[k];
        if (b.x1 < x && x < b.x2 && b.y1 < y && y < b.y2 &&
            (*boxes_)[k].name.compare(part, Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

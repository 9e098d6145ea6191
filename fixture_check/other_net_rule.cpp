// SPDX-License-Identifier: GPL-3.0-or-later
// A nail on a net that lands on a pin of its side on another net: it would test the wrong
// net, or short two.
#include "fixture_check/cell_index.h"
#include "fixture_check/rules.h"

#include <algorithm>

bool CheckOtherNet(const CheckBoard& board, double touch, const SideIndexes& pinsOnNets, size_t cap,
                   std::vector<Finding>& out)
{
    return ListNailByNail(board, cap, [&](uint32_t i, std::vector<Finding>& found) {
        const CheckNail& nail = board.nails[i];
        const CellIndex* index = pinsOnNets[nail.top ? 0 : 1];
        if (!index || nail.net == 0)
            return;
        const size_t first = found.size();
        index->ForNear(nail.x, nail.y, [&](const CellIndex::Point& pin) {
            const double distance = Distance(nail.x - pin.x, nail.y - pin.y, touch);
            if (FallsShort(distance, touch) && pin.tag != nail.net)
                found.push_back({Rule::OtherNet, nail.top, i, pin.id, distance, touch});
        });
        // A nail's pins nearest first, pins at one distance (stacked) as the file keeps them.
        std::sort(found.begin() + ptrdiff_t(first), found.end(), [](const Finding& a, const Finding& b) {
            return std::tie(a.distance, a.other) < std::tie(b.distance, b.other);
        });
    }, out);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// A nail on a net that lands on a pin of its side on another net: it would test the wrong
// net, or short two.
#include "fixture_check/cell_index.h"
#include "fixture_check/rules.h"

#include <algorithm>

bool CheckOtherNet(const CheckBoard& board, double touch, const SideIndexes& pinsOnNets, std::vector<Finding>& out)
{
    std::vector<Finding> found;
    for (bool top : {true, false}) {
        if (!pinsOnNets[top ? 0 : 1])
            continue;
        const CellIndex& index = *pinsOnNets[top ? 0 : 1];
        for (const uint32_t i : board.nearby) {
            const CheckNail& nail = board.nails[i];
            if (nail.top != top || nail.net == 0)
                continue;
            const size_t first = found.size();
            index.ForNear(nail.x, nail.y, [&](const CellIndex::Point& pin) {
                const double distance = Distance(nail.x - pin.x, nail.y - pin.y, touch);
                if (FallsShort(distance, touch) && pin.tag != nail.net)
                    found.push_back({Rule::OtherNet, top, i, pin.id, distance, touch});
            });
            if (found.size() > MaxFindingsPerRule)
                return false;
            // A nail's pins nearest first, pins at one distance (stacked) as the file keeps them.
            std::sort(found.begin() + first, found.end(), [](const Finding& a, const Finding& b) {
                return std::tie(a.distance, a.other) < std::tie(b.distance, b.other);
            });
        }
    }
    ListInOrder(board, found, out);
    return true;
}

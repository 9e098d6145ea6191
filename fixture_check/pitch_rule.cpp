// SPDX-License-Identifier: GPL-3.0-or-later
// Two nails of a side closer than the mean of their probe sizes.
#include "fixture_check/cell_index.h"
#include "fixture_check/rules.h"

#include <algorithm>

bool CheckPitch(const CheckBoard& board, const std::vector<double>& probeSize, const SideIndexes& nails,
                std::vector<Finding>& out)
{
    const auto before = [&board](uint32_t a, uint32_t b) {
        return std::pair(board.nails[a].nameRank, a) < std::pair(board.nails[b].nameRank, b);
    };
    std::vector<Finding> found;
    for (bool top : {true, false}) {
        if (!nails[top ? 0 : 1])
            continue;
        const CellIndex& index = *nails[top ? 0 : 1];
        for (const uint32_t a : board.nearby) {
            const CheckNail& nail = board.nails[a];
            if (nail.top != top)
                continue;
            // Each pair once, from its first nail by name.
            const size_t first = found.size();
            index.ForNear(nail.x, nail.y, [&](const CellIndex::Point& b) {
                if (!before(a, b.id))
                    return;
                const double limit = (probeSize[a] + probeSize[b.id]) / 2;
                const double distance = Distance(nail.x - b.x, nail.y - b.y, limit);
                if (FallsShort(distance, limit))
                    found.push_back({Rule::Pitch, top, a, b.id, distance, limit});
            });
            std::sort(found.begin() + first, found.end(),
                      [&](const Finding& p, const Finding& q) { return before(p.other, q.other); });
            if (found.size() > MaxFindingsPerRule)
                return false;
        }
    }
    ListInOrder(board, found, out);
    return true;
}

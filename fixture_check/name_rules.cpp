// SPDX-License-Identifier: GPL-3.0-or-later
// A nail name held by more than one nail, and nails whose type gives no probe size.
#include "fixture_check/rules.h"

void CheckDuplicateNames(const CheckBoard& board, std::vector<Finding>& out)
{
    // Equal names share a rank: the nails of a name are counted by it.
    std::vector<uint32_t> holders(board.nails.size(), 0), firstHolder(board.nails.size(), 0);
    for (const uint32_t i : board.listed) {
        const uint32_t rank = board.nails[i].nameRank;
        if (holders[rank]++ == 0)
            firstHolder[rank] = i;
    }
    for (uint32_t rank = 0; rank < holders.size(); ++rank) {
        const uint32_t i = firstHolder[rank];
        if (holders[rank] > 1 && !board.Nail(board.nails[i]).nail.isEmpty())
            out.push_back({Rule::DuplicateName, board.nails[i].top, i, holders[rank], 0, 0});
    }
}

void CheckUnknownTypes(const CheckBoard& board, const std::vector<bool>& sized, std::vector<Finding>& out)
{
    for (const uint32_t i : board.listed)
        if (!sized[board.nails[i].type])
            out.push_back({Rule::UnknownType, board.nails[i].top, i, 0, 0, 0});
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Two nails of a side closer than the mean of their probe sizes.
#include "fixture_check/cell_index.h"
#include "fixture_check/rules.h"

#include <algorithm>

double PitchReach(const std::vector<double>& probeSize)
{
    if (probeSize.empty())
        return 0;
    // One nail in a hundred and more may be larger; a board of a few is checked as one.
    std::vector<double> sizes = probeSize;
    const auto at = sizes.end() - 1 - ptrdiff_t(sizes.size() / 128);
    std::nth_element(sizes.begin(), at, sizes.end());
    if (*at > 0)
        return *at;
    // Nails of no size reach nowhere, but a larger one still needs an index to reach into.
    double smallest = 0;
    for (const double size : sizes)
        if (size > 0 && (smallest == 0 || size < smallest))
            smallest = size;
    return smallest;
}

bool CheckPitch(const CheckBoard& board, const std::vector<double>& probeSize, double reach, const SideIndexes& nails,
                size_t cap, std::vector<Finding>& out)
{
    const auto before = [&board](uint32_t a, uint32_t b) {
        return std::pair(board.nails[a].nameRank, a) < std::pair(board.nails[b].nameRank, b);
    };
    const auto large = [&](uint32_t i) { return probeSize[i] > reach; };
    const auto pair = [&](uint32_t a, uint32_t b, std::vector<Finding>& found) {
        const CheckNail &n = board.nails[a], &m = board.nails[b];
        const double limit = (probeSize[a] + probeSize[b]) / 2;
        const double distance = Distance(n.x - m.x, n.y - m.y, limit);
        if (FallsShort(distance, limit))
            found.push_back({Rule::Pitch, n.top, a, b, distance, limit});
    };

    // The pairs of a larger nail, looked for round it alone, each from its first nail by
    // name: among the larger nails by their own index, with the rest as far as they reach.
    std::vector<Finding> ofLarge;
    for (bool top : {true, false}) {
        const CellIndex* index = nails[top ? 0 : 1];
        std::vector<CellIndex::Point> larger;
        double largest = 0;
        for (uint32_t i = 0; i < board.nails.size(); ++i)
            if (board.nails[i].top == top && large(i)) {
                larger.push_back({board.nails[i].x, board.nails[i].y, i});
                largest = std::max(largest, probeSize[i]);
            }
        if (!index || larger.empty())
            continue;
        const CellIndex amongLarger(larger, largest);
        for (const CellIndex::Point& a : larger) {
            index->ForWithin(a.x, a.y, (probeSize[a.id] + reach) / 2, [&](const CellIndex::Point& b) {
                if (!large(b.id))
                    before(a.id, b.id) ? pair(a.id, b.id, ofLarge) : pair(b.id, a.id, ofLarge);
            });
            amongLarger.ForNear(a.x, a.y, [&](const CellIndex::Point& b) {
                if (before(a.id, b.id))
                    pair(a.id, b.id, ofLarge);
            });
        }
    }
    // By their first nail in listed order, to be found with that nail's own.
    std::sort(ofLarge.begin(), ofLarge.end(), [&](const Finding& p, const Finding& q) {
        return board.listedAt[p.nail] < board.listedAt[q.nail];
    });

    return ListNailByNail(board, cap, [&](uint32_t a, std::vector<Finding>& found) {
        const CheckNail& nail = board.nails[a];
        const CellIndex* index = nails[nail.top ? 0 : 1];
        const size_t first = found.size();
        // Each pair once, from its first nail by name.
        if (index && !large(a))
            index->ForNear(nail.x, nail.y, [&](const CellIndex::Point& b) {
                if (!large(b.id) && before(a, b.id))
                    pair(a, b.id, found);
            });
        const auto [from, to] = std::equal_range(ofLarge.begin(), ofLarge.end(), Finding{.nail = a},
                                                 [&](const Finding& p, const Finding& q) {
                                                     return board.listedAt[p.nail] < board.listedAt[q.nail];
                                                 });
        found.insert(found.end(), from, to);
        std::sort(found.begin() + ptrdiff_t(first), found.end(),
                  [&](const Finding& p, const Finding& q) { return before(p.other, q.other); });
    }, out);
}

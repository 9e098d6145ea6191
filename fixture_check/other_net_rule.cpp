// SPDX-License-Identifier: GPL-3.0-or-later
// A nail on a net that lands on a pin of its side on another net: it would test the wrong
// net, or short two.
#include "fixture_check/cell_index.h"
#include "fixture_check/rules.h"

#include <algorithm>

bool CheckOtherNet(const CheckBoard& board, double touch, std::vector<Finding>& out)
{
    std::vector<Finding> found;
    std::vector<std::pair<QString, Finding>> labelled;
    for (bool top : {true, false}) {
        const std::vector<CheckPin>& pins = top ? board.topPins : board.bottomPins;
        // A pin without a net is on no other net.
        std::vector<CellIndex::Point> points;
        points.reserve(pins.size());
        for (uint32_t k = 0; k < pins.size(); ++k)
            if (pins[k].net != 0)
                points.push_back({pins[k].x, pins[k].y, k, pins[k].net});
        const CellIndex index(std::move(points), touch);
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
            if (found.size() - first > 1) {
                // By the pins' names, made only here: few nails touch two pins.
                labelled.clear();
                for (size_t f = first; f < found.size(); ++f)
                    labelled.emplace_back(PinLabel(FindingPin(board, found[f])), found[f]);
                std::sort(labelled.begin(), labelled.end(), [&board](const auto& a, const auto& b) {
                    const int c = board.order(a.first, b.first);
                    return c != 0 ? c < 0
                                  : std::tie(a.second.distance, a.second.other) <
                                        std::tie(b.second.distance, b.second.other);
                });
                for (size_t f = first; f < found.size(); ++f)
                    found[f] = labelled[f - first].second;
            }
        }
    }
    ListInOrder(board, found, out);
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "proposals/force_balance.h"

#include "proposals/probe_forces.h"
#include <algorithm>

// Adds up the spring forces of the existing nails and the proposed ones for each side, and finds
// how far their force-weighted centre lies from the middle of the board outline's extents. Both
// sources go through one helper, which keeps the count, force and moments by side, top at index 0
// and bottom at 1. The moments become centroids only once every nail is in.
std::array<SideBalance, 2> ForceBalance(const CheckBoard& board, const CheckSettings& settings,
                                        const Proposals& proposals)
{
    double centreX = 0, centreY = 0;
    // Without an outline there is no extreme point to dereference; the centre stays at 0, 0.
    if (!board.outline.empty()) {
        const auto [minX, maxX] = std::minmax_element(board.outline.begin(), board.outline.end(),
                                                      [](const auto& a, const auto& b) { return a.x < b.x; });
        const auto [minY, maxY] = std::minmax_element(board.outline.begin(), board.outline.end(),
                                                      [](const auto& a, const auto& b) { return a.y < b.y; });
        centreX = (minX->x + maxX->x) / 2;
        centreY = (minY->y + maxY->y) / 2;
    }
    std::array<SideBalance, 2> sides;
    std::array<double, 2> momentX{}, momentY{};
    const auto push = [&](bool top, double x, double y, double size) {
        SideBalance& side = sides[top ? 0 : 1];
        const double force = SpringForceOz(size, settings.unit);
        ++side.nails;
        side.forceOz += force;
        momentX[top ? 0 : 1] += force * x;
        momentY[top ? 0 : 1] += force * y;
    };
    const std::vector<double> sizes = NailProbeSizes(board, settings);
    for (size_t i = 0; i < board.nails.size(); ++i)
        push(board.nails[i].top, board.nails[i].x, board.nails[i].y, sizes[i]);
    for (const Proposal& p : proposals.proposed)
        push(p.top, p.x, p.y, proposals.probeTypes[p.probe].size);
    for (size_t s = 0; s < 2; ++s) {
        SideBalance& side = sides[s];
        side.top = s == 0;
        // Forces of 2 at x 10 and 6 at x 30 give 200 / 8 = 25. A side without nails takes the
        // board's centre, which avoids dividing by zero and makes its offset 0.
        side.centroidX = side.nails ? momentX[s] / side.forceOz : centreX;
        side.centroidY = side.nails ? momentY[s] / side.forceOz : centreY;
        side.offsetX = side.centroidX - centreX;
        side.offsetY = side.centroidY - centreY;
    }
    return sides;
}

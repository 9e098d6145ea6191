// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the springs of a probe plate push: the total force of a side's probes (the
// fixture's nails and the proposals) and where it centres, against the centre of the
// outline's extent box. In the file's units.
#include "proposals/nail_proposals.h"
#include <array>

struct SideBalance {
    bool top = true;
    int nails = 0;
    double forceOz = 0;
    double centroidX = 0, centroidY = 0; // the centre itself for a side with no nail
    double offsetX = 0, offsetY = 0;     // from the centre
};

// The top side, then the bottom side.
std::array<SideBalance, 2> ForceBalance(const CheckBoard& board, const CheckSettings& settings,
                                        const Proposals& proposals);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Proposals told in a line, for people.
#include "proposals/force_balance.h"
#include <QString>

// "96 nets to reach: 90 proposed, 6 unreachable; bottom 1,204 oz, centroid 0.31 inch right
// of centre, 0.02 inch above": the sides in force, each with its force and how far its
// centroid lies right or left of the centre, and above or below it.
QString ProposalSummaryLine(const Proposals& proposals, const std::array<SideBalance, 2>& balance, BoardUnit unit);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drill file of one side's probe plate, as drilling machines read it (Excellon): a
// tool for each receptacle drill, smallest first, and a hole at every nail of the side,
// in millimetres, at the board's coordinates as the file has them, not mirrored.
#include "proposals/nail_proposals.h"
#include <QByteArray>

// The fixture's nails of the side, and the proposals of that side when given.
QByteArray DrillFile(const CheckBoard& board, const CheckSettings& settings, bool top,
                     const Proposals* proposals = nullptr);

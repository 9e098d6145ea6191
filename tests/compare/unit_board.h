// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A board in millimetres that reads as millimetres by its size (100 by 80) and by its pins
// (on a 2.54 mm pitch) alike; scaled by MilPerMm it reads as mils, by 1 / 25.4 as inches.
#include "tests/board/board_plan.h"

inline constexpr double MilPerMm = 1000 / 25.4;

inline BoardPlan MillimetreBoard()
{
    BoardPlan b;
    b.outline = {{0, 0, 1}, {100, 0, 1}, {100, 80, 1}, {0, 80, 1}, {0, 0, 1}};
    for (int k = 0; k < 8; ++k)
        for (int row = 0; row < 2; ++row)
            b.pins.push_back({20 + 2.54 * k, 30 + 2.54 * row, 1, QStringLiteral("U1"), QString::number(2 * k + row + 1),
                              QStringLiteral("N%1").arg(k)});
    b.nails = {{20, 30, "T1", "100MIL", "N0"}, {60, 50, "T2", "100MIL", "N1"}};
    return b;
}

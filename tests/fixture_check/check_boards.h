// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Boards for the fixture check, written at run time: each rule met just inside and just
// outside its limit, on a board of 5 by 3 inches that can be written in inches,
// millimetres or mils.
#include "tests/board/board_plan.h"

// In inches. The outline runs round 0..5 by 0..3 with a square cut-out 2..3 by 1..2.
// With the defaults (edge 0.1, touch 0.01, probe 0.1 inch) it finds, in listed order:
//   pitch    top     K1 K2    0.0499 < 0.05   (1.27 mm probes)
//   pitch    top     M1 M2    0.0749 < 0.075  (100 and 50 mil)
//   pitch    top     P1 P2    0.0999 < 0.1
//   pitch    bottom  BB1 BB2  0.05 < 0.1
//   outside  top     O1
//   edge     top     C1 (the cut-out), E1, O2 (on the extent box, so not outside)
//   other-net top    N1 GND on U1.1 VCC; N3 gnd on R1.1 GND
//   other-net bottom B1 GND on J1.1 SIG (a pin of both sides)
//   duplicate-name   DUP, 2 (one on each side)
//   unknown-type top U1 SPRING
// and nothing for the pairs and nails just outside each limit (P3 P4, M3 M4, E2, C2, N7)
// nor for empty nets (N4 on an unnamed pin, N5 on none) and a nail on its pin's net (N6).
// Its pins stand mostly 0.1 inch apart: the unit guessed is the one it is written in.
inline BoardPlan RuleBoard()
{
    BoardPlan b;
    b.outline = {{0, 0, 1}, {5, 0, 1}, {5, 3, 1}, {0, 3, 1}, {0, 0, 1},
                 {2, 1, 2}, {3, 1, 2}, {3, 2, 2}, {2, 2, 2}, {2, 1, 2}};
    b.pins = {{1.0, 1.5, 1, "U1", "1", "VCC"},  {3.5, 0.5, 0, "J1", "1", "SIG"}, {4.0, 2.0, 1, "R1", "1", "GND"},
              {0.5, 2.5, 1, "R2", "1", ""},     {0.5, 0.5, 1, "R3", "1", "VCC"}, {2.0, 0.5, 1, "R4", "1", "GND"},
              {4.5, 1.5, 1, "Q1", "1", "A"}};
    // A connector at 0.1 inch on no net, whose pins tell the board's unit in each.
    for (int k = 0; k < 8; ++k)
        b.pins.push_back({0.3 + 0.1 * k, 2.8, 1, "J9", QString::number(k + 1), ""});
    const QString mil100 = QStringLiteral("100MIL");
    b.nails = {
        {1.0, 0.5, "P1", mil100, ""},          {1.0999, 0.5, "P2", mil100, ""},
        {1.0, 2.5, "P3", mil100, ""},          {1.1, 2.5, "P4", mil100, ""},
        {4.0, 0.5, "M1", mil100, ""},          {4.0, 0.5749, "M2", "50MIL", ""},
        {4.5, 0.5, "M3", mil100, ""},          {4.5, 0.5751, "M4", "50MIL", ""},
        {1.5, 0.5, "K1", "1.27MM", ""},        {1.5, 0.5499, "K2", "P1.27 mm", ""},
        {0.0999, 1.5, "E1", mil100, ""},       {0.1001, 1.2, "E2", mil100, ""},
        {2.5, 0.9001, "C1", mil100, ""},       {2.5, 2.1001, "C2", mil100, ""},
        {5.2, 1.5, "O1", mil100, ""},          {5.0, 2.6, "O2", mil100, ""},
        {3.5, 2.5, "U1", "SPRING", ""},        {1.0, 1.5099, "N1", mil100, "GND"},
        {4.0, 2.005, "N3", mil100, "gnd"},     {0.5, 2.505, "N4", mil100, "VCC"},
        {0.5, 0.505, "N5", mil100, ""},        {2.0, 0.505, "N6", mil100, "GND"},
        {4.5, 1.51, "N7", mil100, "B"},        {3.0, 2.7, "DUP", mil100, ""},
        {3.5, 0.505, "B1", mil100, "GND", false}, {3.0, 2.7, "DUP", mil100, "", false},
        {0.5, 1.5, "BB1", mil100, "", false},  {0.55, 1.5, "BB2", mil100, "", false},
    };
    return b;
}

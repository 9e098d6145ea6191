// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small board files written at run time for the main window's tests.
#include <QString>

// A 10 x 5 board: U1 (pins 1 and 2) on top, R1 on the bottom, a nail on each side.
void WriteSmallBoard(const QString& path);
// A square 20 x 20 board with one part and one nail on top.
void WriteSquareBoard(const QString& path);
// A board whose layout table has no rows.
void WriteBoardWithoutOutline(const QString& path);
// The small board's outline and pins, without nails.
void WriteBoardWithoutNails(const QString& path);
// A 2 x 1.25 board for measuring: pins U1.1 (0.5, 0.25) and U1.2 (1.25, 0.75) and nail A1
// (1.5625, 0.3125) on top; pin R1.1 (1.75, 1) and nail A2 (0.25, 1.125) on the bottom.
void WriteMeasureBoard(const QString& path);

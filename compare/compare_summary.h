// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The differences of two boards in words, for the window and the command line alike.
#include "compare/board_compare.h"
#include <QString>

// "B: 12 nails added, 3 removed, 41 moved, 2 on another net; coverage 93.4 % → 92.8 %,
// 5 nets no longer reached"
QString CompareSummaryLine(const BoardDifferences& differences);


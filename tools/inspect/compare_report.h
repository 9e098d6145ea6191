// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quillon-inspect --compare: what changed from board A to board B, for people, as JSON
// and as CSV.
#include "compare/board_compare.h"
#include <QByteArray>

struct CompareRun {
    const BoardModel& a;
    const BoardModel& b;
    const BoardDifferences& differences;
};

QByteArray CompareSummary(const CompareRun& run);
QByteArray CompareJson(const CompareRun& run);
QByteArray CompareCsv(const CompareRun& run);

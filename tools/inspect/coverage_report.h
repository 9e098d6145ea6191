// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quillon-inspect --coverage: which nets the fixture's nails reach, for people, as JSON
// and as CSV.
#include "lists/board_lists.h"
#include <QByteArray>

class BoardDatabase;

struct CoverageFigures {
    const BoardModel& model;
    const BoardLists& lists;
    qsizetype pinsOnNeitherSide = 0; // rows of the pin table neither side's statement holds
};

// Rows of the pin table that neither the top-side nor the bottom-side statement returns.
qsizetype CountPinsOnNeitherSide(BoardDatabase& db);

QByteArray CoverageSummary(const CoverageFigures& figures);
QByteArray CoverageJson(const CoverageFigures& figures);
QByteArray CoverageCsv(const CoverageFigures& figures);

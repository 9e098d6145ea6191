// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether two boards are in one unit, as the fixture check finds each board's: the
// comparison works on the places as the files store them and cannot tell a move from a
// change of unit, so it says when the units differ.
#include "board/board_model.h"
#include "fixture_check/board_unit.h"
#include <QString>
#include <QStringList>

// "B seems to be in mil, A in mm: places are compared as stored"; "is" for a unit the
// file gives rather than one guessed.
QString UnitWarning(BoardUnit a, bool aGuessed, BoardUnit b, bool bGuessed);

// The warning above when the boards' units differ; none when they agree.
QStringList UnitWarnings(const BoardModel& a, const BoardModel& b);

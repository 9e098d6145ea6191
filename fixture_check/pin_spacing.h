// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How far apart a board's pins stand: 0.1 of an inch, 2.54 mm and 100 mils look alike in
// none of the three units, so it tells the unit of a file that does not say it.
#include "board/board_model.h"
#include "fixture_check/board_unit.h"
#include <optional>
#include <vector>

// The lower median (element (n - 1) / 2 of the sorted list), over the n distinct places,
// of the distance from each place to the nearest other. None with fewer than two places,
// when it is over `upTo`, or when the places crowd so that it cannot be told in a few
// passes over them (a board far from any real one).
std::optional<double> PinSpacing(const std::vector<FilePlace>& places, double upTo);

// The unit the pins' places read as: a spacing of 0.012 to 0.25 is inches, of 0.3 to 6.35
// millimetres, of 12 to 250 mils; any other, or fewer than two places, leaves it to the
// board's size.
BoardUnit GuessBoardUnit(const std::vector<FilePlace>& pinPlaces, double boardWidth, double boardHeight);

struct FoundUnit {
    BoardUnit unit = BoardUnit::Inch;
    bool stated = false; // the file states it; otherwise it is guessed
};
// The unit a loaded board's file states, or else the one its pins (of the top, the bottom
// or both sides) or its size read as.
FoundUnit FindBoardUnit(const BoardModel& model);

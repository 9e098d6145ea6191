// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The side not shown, faded beneath the side shown, as if seen through the board.
struct Viewer;

// Turns the faded other side on or off and redraws; the choice stays across loads,
// turns and rotations.
void ShowOtherSide(Viewer& viewer, bool on);

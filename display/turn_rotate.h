// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
struct Viewer;

// Mirrors every record of both sides about the canvas's vertical centre line and
// switches the side shown; the file frame counts the turn. Never draws.
void TurnBoard(Viewer& viewer);
// A quarter turn about the canvas origin, preparing the spans for the fit. Never draws.
void RotateBoard(Viewer& viewer);
// The menu commands: TurnBoard then RedrawBoard; RotateBoard then ZoomToFit.
void TurnCommand(Viewer& viewer);
void RotateCommand(Viewer& viewer);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Zoom and pan rewrite every stored coordinate of both sides in place, with the centre.
#include "board/board_model.h"

struct Viewer;

// The exact twips per board unit of the picture, which BoardScale follows only to within
// the rounding of each zoom.
double PictureScale(const BoardModel& model);
// Scales the picture by factor about (x0, y0); refused (nothing changes) when the new
// scale would not lie strictly between 30 and 256000, except that a board that fits at 30
// or less may come down to its ZoomFloor. Never draws.
void ZoomAbout(Viewer& viewer, float factor, float x0, float y0);
// Shifts the picture, then RedrawBoard.
void PanBy(Viewer& viewer, float dx, float dy);
void ZoomIn(Viewer& viewer);
void ZoomOut(Viewer& viewer);
void ZoomToFit(Viewer& viewer);

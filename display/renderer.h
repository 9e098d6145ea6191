// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "board/board_model.h"
#include <vector>

struct Viewer;
class Surface;

// Clears the canvas and draws the outline, the pins, part boxes and nails of the side
// shown, and what the viewer's drawOver adds, then the navigator, then sets the side
// label. Changes nothing in the model. A drawing that fails (memory runs out) is told in a
// message box and leaves the picture that was shown.
void RedrawBoard(Viewer& viewer);
// The board as the canvas shows it, without the navigator: the layers of the side shown
// in drawing order, each announced with BeginLayer, onto a surface that is not cleared.
// Every picture of the board, on the screen or in a file, is drawn by this. With
// showOtherSide the side not shown comes first, faded, as the layer "other-side".
void DrawBoard(Surface& canvas, const BoardModel& model, bool showPartNames, bool showOtherSide = false);

// The half-size of a nail's diamond and the radius of a pin's circle, in twips.
float MarkerSize(const BoardModel& model);

// The layers, each onto the canvas without clearing it.
// Red segments between consecutive points of equal group, every coordinate divided by
// divisor (the navigator draws the outline scaled down).
void DrawOutline(Surface& canvas, const std::vector<OutlinePoint>& outline, double divisor = 1);
// Circles of the side's pins strictly inside the canvas; marked pins labelled part.name.
void DrawPins(Surface& canvas, const BoardModel& model);
// Boxes of the side's parts; names on marked boxes, or on all while showPartNames.
void DrawParts(Surface& canvas, const BoardModel& model, bool showPartNames);
// Diamonds of the side's nails; marked nails labelled with their name.
void DrawNails(Surface& canvas, const BoardModel& model);
// The pins, boxes and nails of the side not shown, in their colours faded, without names;
// pins of both sides are left to the side shown.
void DrawOtherSide(Surface& canvas, const BoardModel& model);

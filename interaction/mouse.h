// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The canvas's pointer handlers. Buttons: 1 left, 2 right, 4 middle; a move carries the
// sum of the buttons held. Positions are canvas twips.
struct Viewer;

void CanvasMouseDown(Viewer& viewer, int button, float x, float y);
void CanvasMouseMove(Viewer& viewer, int buttons, float x, float y);
void CanvasMouseUp(Viewer& viewer, int button, float x, float y);
void CanvasDoubleClick(Viewer& viewer);
// The check boxes' click handlers, after the box changed its value (focus is Form1's).
void ShowPartNameClicked(Viewer& viewer);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
struct Viewer;

// The overview: the outline as fitted (cached, drawn anew when stale) and the rectangle
// of what the canvas shows now.
void DrawNavigator(Viewer& viewer);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comparison's rows: board B read and compared with the board open, and the canvas
// redrawn with the differences marked, against opening B alone as the viewer opens a
// board; the comparison by itself; the marked redraw against the plain one.
#include <QString>
#include <functional>

struct Viewer;

// `redraw` redraws the viewer's canvas and waits for the picture; `openB` opens board B in
// a viewer of its own, to its first picture.
void CompareRows(Viewer& viewer, const std::function<void()>& redraw, const std::function<void()>& openB,
                 const QString& name, const QString& pathB, int runs);

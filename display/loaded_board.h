// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What follows a load, in the window as in the tools that open a board the window's way.
#include <QString>

struct Viewer;

// The board just loaded into the viewer from path, shown: the file frame is taken while
// the points still lie where the file put them; measuring, the status text and the net
// nail list of the board before go; its name is kept for exports; the list windows are
// filled anew; the board is centred, which redraws it and its navigator.
void ShowLoadedBoard(Viewer& viewer, const QString& path);

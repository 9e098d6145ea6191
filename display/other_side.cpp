// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/other_side.h"
#include "display/renderer.h"
#include "display/viewer.h"

// Stores the choice even while commands are disabled; the next redraw then applies it.
void ShowOtherSide(Viewer& viewer, bool on)
{
    viewer.showOtherSide = on;
    if (viewer.commandsEnabled)
        RedrawBoard(viewer);
}

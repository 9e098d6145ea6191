// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/loaded_board.h"
#include "display/navigator.h"
#include "display/surface.h"
#include "display/view_transform.h"
#include "display/viewer.h"
#include <QFileInfo>

void ShowLoadedBoard(Viewer& viewer, const QString& path)
{
    BoardModel& model = viewer.model;
    viewer.fileFrame = TakeFileFrame(model);
    viewer.measure = {};
    viewer.boardName = QFileInfo(path).completeBaseName();
    // Nothing said of the board before stays: the last pin or nail clicked, its net's list.
    viewer.statusText.clear();
    if (viewer.NailDetailWindow)
        viewer.NailDetailWindow->close();
    // Filled before the first redraw: a window that marks the board (Compare) must not
    // draw what it found on the board before over this one.
    if (viewer.refillLists)
        viewer.refillLists();
    const double W = viewer.canvas.Width(), H = viewer.canvas.Height();
    PanBy(viewer, float(W / 2 - model.CentreX), float(H / 2 - model.CentreY));
    DrawNavigator(viewer);
}

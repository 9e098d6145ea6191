// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/turn_rotate.h"
#include "display/board_points.h"
#include "display/renderer.h"
#include "display/surface.h"
#include "display/view_transform.h"
#include "display/viewer.h"

void TurnBoard(Viewer& viewer)
{
    BoardModel& m = viewer.model;
    const double W = viewer.canvas.Width();
    ForEachPoint(m, viewer.threads, [&](double& x, double&) { x = W - x; });
    m.CentreX = W - m.CentreX;
    m.ShowingTop = !m.ShowingTop;
    ++viewer.fileFrame.turns;
}

void RotateBoard(Viewer& viewer)
{
    BoardModel& m = viewer.model;
    ForEachPoint(m, viewer.threads, [](double& x, double& y) {
        const double oldX = x;
        x = y;
        y = -oldX;
    });
    const double oldCentreX = m.CentreX;
    m.CentreX = m.CentreY;
    m.CentreY = -oldCentreX;

    if (m.RotationFlag) {
        m.SpanX = m.BoardHeight;
        m.SpanY = m.BoardWidth;
        m.RotationFlag = false;
    } else {
        m.SpanX = m.BoardWidth;
        m.SpanY = m.BoardHeight;
        m.RotationFlag = true;
    }
    const double W = viewer.canvas.Width(), H = viewer.canvas.Height();
    double fit = RoundHalfEven(H / m.SpanY > W / m.SpanX ? W / m.SpanX : H / m.SpanY);
    // A board much larger in board units than the canvas in twips rounds to 0; fit it
    // at one twip per unit instead of dividing by zero, so the spans stay usable.
    if (!(fit >= 1))
        fit = 1;
    m.SpanX = W / fit;
    m.SpanY = H / fit;
    m.ZoomFloor = 0.9 * fit; // the fit that follows
    m.NavigatorStale = true;
}

void TurnCommand(Viewer& viewer)
{
    TurnBoard(viewer);
    RedrawBoard(viewer);
}

void RotateCommand(Viewer& viewer)
{
    RotateBoard(viewer);
    ZoomToFit(viewer);
}

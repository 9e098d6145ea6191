// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/view_transform.h"
#include "display/board_points.h"
#include "display/renderer.h"
#include "display/surface.h"
#include "display/viewer.h"

void ZoomAbout(BoardModel& model, float factor, float x0, float y0)
{
    const double f = factor, cx = x0, cy = y0;
    const double p = f * model.BoardScale;
    // Written so that a NaN factor is refused too.
    if (!(p > 30 && p < 256000))
        return;
    model.BoardScale = int32_t(RoundHalfEven(p));
    ForEachPoint(model, [&](double& x, double& y) {
        x = cx + (x - cx) * f;
        y = cy + (y - cy) * f;
    });
    model.CentreX = cx + (model.CentreX - cx) * f;
    model.CentreY = cy + (model.CentreY - cy) * f;
}

void PanBy(Viewer& viewer, float dx, float dy)
{
    const double ddx = dx, ddy = dy;
    ForEachPoint(viewer.model, [&](double& x, double& y) {
        x += ddx;
        y += ddy;
    });
    viewer.model.CentreX += ddx;
    viewer.model.CentreY += ddy;
    RedrawBoard(viewer);
}

void ZoomIn(Viewer& viewer)
{
    ZoomAbout(viewer.model, 2.0f, viewer.canvas.Width() / 2, viewer.canvas.Height() / 2);
    RedrawBoard(viewer);
}

void ZoomOut(Viewer& viewer)
{
    ZoomAbout(viewer.model, 0.5f, viewer.canvas.Width() / 2, viewer.canvas.Height() / 2);
    RedrawBoard(viewer);
}

void ZoomToFit(Viewer& viewer)
{
    BoardModel& m = viewer.model;
    const double W = viewer.canvas.Width(), H = viewer.canvas.Height();
    const double factor = H / m.SpanY > W / m.SpanX ? 0.9 * W / (m.BoardScale * m.SpanX)
                                                    : 0.9 * H / (m.BoardScale * m.SpanY);
    ZoomAbout(m, float(factor), 0, 0);
    PanBy(viewer, float(W / 2 - m.CentreX), float(H / 2 - m.CentreY));
}

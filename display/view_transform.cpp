// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/view_transform.h"
#include "display/board_points.h"
#include "display/renderer.h"
#include "display/surface.h"
#include "display/viewer.h"

double PictureScale(const BoardModel& model)
{
    return model.BoardScale * model.ScaleRounding;
}

void ZoomAbout(Viewer& viewer, float factor, float x0, float y0)
{
    BoardModel& model = viewer.model;
    const double f = factor, cx = x0, cy = y0;
    const double p = f * model.BoardScale;
    // Above 30 twips a unit, as always. A board that fits at 30 or less may come down to
    // its fit: the picture's own scale is held against the floor, with room for the
    // single precision of the fit's factor. Written so that a NaN factor is refused too.
    const double tolerance = 1e-6;
    const bool aboveFloor = p > 30 || (model.ZoomFloor <= 30 && RoundHalfEven(p) >= 1 &&
                                       p * model.ScaleRounding >= model.ZoomFloor * (1 - tolerance));
    if (!(aboveFloor && p < 256000))
        return;
    model.BoardScale = int32_t(RoundHalfEven(p));
    model.ScaleRounding *= p / model.BoardScale;
    ForEachPoint(model, viewer.threads, [&](double& x, double& y) {
        x = cx + (x - cx) * f;
        y = cy + (y - cy) * f;
    });
    model.CentreX = cx + (model.CentreX - cx) * f;
    model.CentreY = cy + (model.CentreY - cy) * f;
}

void PanBy(Viewer& viewer, float dx, float dy)
{
    const double ddx = dx, ddy = dy;
    ForEachPoint(viewer.model, viewer.threads, [&](double& x, double& y) {
        x += ddx;
        y += ddy;
    });
    viewer.model.CentreX += ddx;
    viewer.model.CentreY += ddy;
    RedrawBoard(viewer);
}

void ZoomIn(Viewer& viewer)
{
    ZoomAbout(viewer, 2.0f, viewer.canvas.Width() / 2, viewer.canvas.Height() / 2);
    RedrawBoard(viewer);
}

void ZoomOut(Viewer& viewer)
{
    ZoomAbout(viewer, 0.5f, viewer.canvas.Width() / 2, viewer.canvas.Height() / 2);
    RedrawBoard(viewer);
}

void ZoomToFit(Viewer& viewer)
{
    BoardModel& m = viewer.model;
    const double W = viewer.canvas.Width(), H = viewer.canvas.Height();
    // A board that fits at 30 twips a unit or less is fitted from the picture's own scale:
    // from the whole BoardScale each Z would grow or shrink it by the rounding of the last
    // zoom, an eighth at a fit of 4.5. Every other board fits from BoardScale, as it always has.
    const double scale = m.ZoomFloor <= 30 ? PictureScale(m) : m.BoardScale;
    const double factor = H / m.SpanY > W / m.SpanX ? 0.9 * W / (scale * m.SpanX) : 0.9 * H / (scale * m.SpanY);
    ZoomAbout(viewer, float(factor), 0, 0);
    PanBy(viewer, float(W / 2 - m.CentreX), float(H / 2 - m.CentreY));
}

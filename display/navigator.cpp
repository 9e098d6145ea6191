// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/navigator.h"
#include "display/renderer.h"
#include "display/surface.h"
#include "display/viewer.h"

// Shows the whole outline small, with a box round the part the canvas now covers. The outline is
// drawn from the points as they lie when the cache is missing or stale, so the box matches it only
// if the board was fitted then; later calls reuse the picture.
void DrawNavigator(Viewer& viewer)
{
    BoardModel& m = viewer.model;
    Surface& nav = viewer.navigator;
    const double W = viewer.canvas.Width(), H = viewer.canvas.Height();
    const double nw = nav.Width(), nh = nav.Height();

    nav.ClearDrawing();
    if (!viewer.NavigatorImage || m.NavigatorStale) {
        viewer.navigatorVisible = true;
        const double k = W / nw;
        nav.SetBackdrop(nullptr);
        nav.ClearDrawing();
        DrawOutline(nav, m.Outline, k);
        viewer.NavigatorImage = nav.CaptureImage();
        m.NavigatorStale = false;
        m.NavigatorImageSide = m.ShowingTop;
    }
    // On the other side, a negative source width starting at the right edge mirrors the cached
    // picture.
    if (m.ShowingTop == m.NavigatorImageSide)
        nav.SetBackdrop(&*viewer.NavigatorImage);
    else
        nav.PaintImage(*viewer.NavigatorImage, 0, 0, float(nw), float(nh), float(nw), 0, float(-nw), float(nh));

    // The navigator's frame is the fitted view; map the canvas's edges into it.
    const double sx = m.BoardScale * m.SpanX, sy = m.BoardScale * m.SpanY;
    // With sx = 0.9 W and CentreX = W / 2, L is 0 and R is nw; at twice that scale they are nw / 4
    // and 3 nw / 4.
    const double L = (0.5 - 0.9 * m.CentreX / sx) * nw;
    const double T = (0.5 - 0.9 * m.CentreY / sy) * nh;
    const double R = (0.5 - 0.9 * (m.CentreX - W) / sx) * nw;
    const double B = (0.5 - 0.9 * (m.CentreY - H) / sy) * nh;
    nav.DrawBox(float(L), float(T), float(R), float(B));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/window_layout.h"
#include "display/board_points.h"
#include "display/surface.h"
#include <cstdint>
#include <limits>

namespace {

// Works out the canvas first and then, on the first layout, derives the navigator from it, all on
// copies that are returned; painting the logo is a separate step that paintLogo asks for.
constexpr double NavigatorLeft = 10;
constexpr double CanvasBottomMargin = 650;

} // namespace

WindowLayout LayoutWindow(double windowWidth, double windowHeight, double statusBarHeight,
                          const ControlGeometry& canvas, const ControlGeometry& navigator)
{
    WindowLayout out{canvas, navigator, false};
    ControlGeometry& c = out.canvas;
    ControlGeometry& n = out.navigator;

    c.left = 0;
    if (windowWidth >= 0)
        c.width = windowWidth;
    const double height = windowHeight - c.top - statusBarHeight - CanvasBottomMargin;
    if (height >= 0)
        c.height = height;

    // Only the first layout finds the navigator elsewhere.
    if (n.left != NavigatorLeft) {
        n.left = NavigatorLeft;
        n.top = c.top;
        int16_t ratio = 0;
        // One whole ratio divides both canvas sides, which gives the navigator the canvas's shape:
        // 8800 over 2000 is 4.4, so ratio 4 and a height of 2200.
        const double q = RoundHalfEven(c.height / n.height);
        // Casting a double outside this range is undefined; ratio then stays 0 and the size is
        // kept.
        if (q >= std::numeric_limits<int16_t>::min() && q <= std::numeric_limits<int16_t>::max())
            ratio = int16_t(q);
        if (ratio != 0) {
            if (c.height / ratio >= 0)
                n.height = c.height / ratio;
            if (c.width / ratio >= 0)
                n.width = c.width / ratio;
        }
        out.paintLogo = true;
    }
    return out;
}

void PaintLogo(Surface& canvas, const QImage& logo)
{
    if (logo.isNull())
        return;
    // A logo larger than the canvas gets a negative corner.
    const QSizeF size = logo.deviceIndependentSize() * canvas.TwipsPerPixel();
    canvas.PaintImage(logo, float((canvas.Width() - size.width()) / 2), float((canvas.Height() - size.height()) / 2));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pixel_writer.h"
#include <algorithm>

namespace {

// Circles larger than this are left to the painter rather than walked point by point.
constexpr int LargestWalkedRadius = 100000;

// Cuts the segment to the rectangle; false when nothing of it lies inside.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
                 double bottom)
{
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

// The pixels between two ends along a row or column of `size` pixels: the ends held to
// one pixel beyond the image, then rounded, then cut to it. Nothing when from > to.
struct Span {
    int from, to;
};
Span Between(double end1, double end2, int size)
{
    const int a = Snap(std::clamp(end1, -1.0, double(size))), b = Snap(std::clamp(end2, -1.0, double(size)));
    return {std::max(0, std::min(a, b)), std::min(size - 1, std::max(a, b))};
}

// The midpoint circle: each step plots the eight symmetric points of one octant.
template <typename Plot> void WalkCircle(int x0, int y0, int radius, Plot plot)
{
    int x = radius, y = 0, err = 1 - radius;
    while (x >= y) {
        plot(x0 + x, y0 + y);
        plot(x0 + y, y0 + x);
        plot(x0 - y, y0 + x);
        plot(x0 - x, y0 + y);
        plot(x0 - x, y0 - y);
        plot(x0 - y, y0 - x);
        plot(x0 + y, y0 - x);
        plot(x0 + x, y0 - y);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

} // namespace

void FillRows(QImage& image, int top, int bottom, QRgb colour)
{
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const QRgb pixel = colour | 0xff000000u;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(row, row + image.width(), pixel);
    }
}

PixelWriter::PixelWriter(QImage& image)
    : bits_(image.bits()), stride_(image.bytesPerLine()), width_(image.width()), height_(image.height()),
      rowCount_(image.height())
{
}

void PixelWriter::KeepToRows(int top, int bottom)
{
    firstRow_ = std::clamp(top, 0, height_);
    rowCount_ = std::clamp(bottom, firstRow_, height_) - firstRow_;
}

inline void PixelWriter::Plot(int x, int y)
{
    if (unsigned(x) < unsigned(width_) && RowKept(y))
        Row(y)[x] = pixel_;
}

void PixelWriter::PlotPoint(double x, double y)
{
    if (x > -0.5 && y > -0.5 && x < width_ && y < height_)
        Plot(Snap(x), Snap(y));
}

inline void PixelWriter::FillRow(int y, double x1, double x2)
{
    if (!RowKept(y))
        return;
    const Span span = Between(x1, x2, width_);
    QRgb* row = Row(y);
    std::fill(row + span.from, row + span.to + 1, pixel_);
}

inline void PixelWriter::FillColumn(int x, double y1, double y2)
{
    if (unsigned(x) >= unsigned(width_))
        return;
    const Span span = Between(y1, y2, height_);
    const int from = std::max(span.from, firstRow_), to = std::min(span.to, firstRow_ + rowCount_ - 1);
    for (int y = from; y <= to; ++y)
        Row(y)[x] = pixel_;
}

void PixelWriter::Line(double x1, double y1, double x2, double y2)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    const double w = width_, h = height_;
    auto inside = [&](double x, double y) { return x >= -1 && y >= -1 && x <= w && y <= h; };
    if ((!inside(x1, y1) || !inside(x2, y2)) && !ClipSegment(x1, y1, x2, y2, -1, -1, w, h))
        return;
    int ax = Snap(x1), ay = Snap(y1);
    const int bx = Snap(x2), by = Snap(y2);
    // Level and upright lines, nearly every line of a board, fill their pixels directly.
    if (ay == by) {
        FillRow(ay, x1, x2);
        return;
    }
    if (ax == bx) {
        FillColumn(ax, y1, y2);
        return;
    }
    if (std::max(ay, by) < firstRow_ || std::min(ay, by) >= firstRow_ + rowCount_)
        return;
    const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
    const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Plot(ax, ay);
        if (ax == bx && ay == by)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            ax += sx;
        }
        if (e2 <= dx) {
            err += dx;
            ay += sy;
        }
    }
}

// The rounding and clipping done once per side rather than once per end.
void PixelWriter::Box(double l, double t, double r, double b)
{
    if (!std::isfinite(l) || !std::isfinite(t) || !std::isfinite(r) || !std::isfinite(b)) {
        Line(l, t, r, t);
        Line(r, t, r, b);
        Line(r, b, l, b);
        Line(l, b, l, t);
        return;
    }
    const double w = width_, h = height_;
    // A side whose line lies wholly beyond the image's one-pixel margin draws nothing.
    if (t >= -1 && t <= h)
        FillRow(Snap(t), l, r);
    if (r >= -1 && r <= w)
        FillColumn(Snap(r), t, b);
    if (b >= -1 && b <= h)
        FillRow(Snap(b), l, r);
    if (l >= -1 && l <= w)
        FillColumn(Snap(l), t, b);
}

bool PixelWriter::Circle(double cx, double cy, double r)
{
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r))
        return true;
    r = std::fabs(r);
    if (r < 0.5) {
        PlotPoint(cx, cy);
        return true;
    }
    if (cx + r < -1 || cy + r < -1 || cx - r > width_ + 1 || cy - r > height_ + 1)
        return true;
    if (r > LargestWalkedRadius || std::fabs(cx) > SafeRange || std::fabs(cy) > SafeRange)
        return false;
    const int radius = Snap(r);
    const int x0 = Snap(cx), y0 = Snap(cy);
    if (y0 + radius < firstRow_ || y0 - radius >= firstRow_ + rowCount_)
        return true;
    if (x0 - radius >= 0 && y0 - radius >= firstRow_ && x0 + radius < width_ && y0 + radius < firstRow_ + rowCount_) {
        // Wholly on the image, as nearly every pin is: the same walk without a test per pixel.
        WalkCircle(x0, y0, radius, [this](int px, int py) { Row(py)[px] = pixel_; });
        return true;
    }
    WalkCircle(x0, y0, radius, [this](int px, int py) { Plot(px, py); });
    return true;
}

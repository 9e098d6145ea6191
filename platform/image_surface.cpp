#include "platform/image_surface.h"
#include <QFontMetrics>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

// Beyond this many device pixels a coordinate no longer fits the painter's integers.
constexpr double SafeRange = 1.0e6;
// Circles larger than this are left to the painter rather than walked point by point.
constexpr int LargestWalkedRadius = 100000;

int Snap(double v)
{
    return int(std::floor(v + 0.5));
}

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

QFont CanvasFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(12);
    font.setBold(true);
    return font;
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

ImageSurface::ImageSurface(int widthPx, int heightPx, double dpi, double dpr)
    : widthPx_(std::max(1, widthPx)), heightPx_(std::max(1, heightPx)), dpi_(dpi), dpr_(dpr),
      font_(CanvasFont())
{
    Rebuild();
    ApplyFont();
}

ImageSurface::~ImageSurface()
{
    EndPainter();
}

void ImageSurface::SetPixelSize(int widthPx, int heightPx)
{
    widthPx = std::max(1, widthPx);
    heightPx = std::max(1, heightPx);
    if (widthPx == widthPx_ && heightPx == heightPx_)
        return;
    widthPx_ = widthPx;
    heightPx_ = heightPx;
    Rebuild();
}

void ImageSurface::SetSizeTwips(float width, float height)
{
    const double tpp = TwipsPerPixel();
    SetPixelSize(Snap(width / tpp), Snap(height / tpp));
}

void ImageSurface::SetDpi(double dpi)
{
    dpi_ = dpi;
    ApplyFont();
}

void ImageSurface::SetDevicePixelRatio(double dpr)
{
    if (dpr == dpr_)
        return;
    dpr_ = dpr;
    Rebuild();
    ApplyFont();
}

void ImageSurface::SetBackgroundColour(QRgb colour)
{
    background_ = colour;
}

void ImageSurface::SetForeColour(QRgb colour)
{
    fore_ = colour;
}

void ImageSurface::SetFont(const QFont& font)
{
    font_ = font;
    ApplyFont();
}

void ImageSurface::ApplyFont()
{
    // Sized in device pixels so text is as sharp as the screen allows.
    deviceFont_ = font_;
    const double points = font_.pointSizeF() > 0 ? font_.pointSizeF() : 12;
    deviceFont_.setPixelSize(std::max(1, Snap(points * dpi_ / 72.0 * dpr_)));
    fontAscent_ = QFontMetrics(deviceFont_).ascent();
}

// A new image of the current size; what was drawn stays at the top-left corner.
void ImageSurface::Rebuild()
{
    ApplyPendingClear();
    bits_ = nullptr;
    EndPainter();
    const QImage old = image_;
    image_ = QImage(int(std::ceil(widthPx_ * dpr_)), int(std::ceil(heightPx_ * dpr_)), QImage::Format_RGB32);
    image_.fill(background_);
    if (!old.isNull()) {
        QPainter p(&image_);
        p.drawImage(QPointF(0, 0), old);
    }
    overlay_ = QImage();
    Changed();
}

float ImageSurface::Width() const
{
    return float(widthPx_ * TwipsPerPixel());
}

float ImageSurface::Height() const
{
    return float(heightPx_ * TwipsPerPixel());
}

float ImageSurface::TwipsPerPixel() const
{
    return float(1440.0 / dpi_);
}

QImage& ImageSurface::Target() const
{
    if (persistent_)
        return image_;
    if (overlay_.isNull()) {
        overlay_ = QImage(image_.size(), QImage::Format_ARGB32_Premultiplied);
        overlay_.fill(Qt::transparent);
    }
    return overlay_;
}

QPainter& ImageSurface::Painter() const
{
    ApplyPendingClear();
    QImage& target = Target();
    if (painter_ && painterTarget_ == &target)
        return *painter_;
    EndPainter();
    painter_.emplace(&target);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painterTarget_ = &target;
    return *painter_;
}

void ImageSurface::EndPainter() const
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    painterTarget_ = nullptr;
}

void ImageSurface::Changed() const
{
    if (!notified_ && onChange_) {
        notified_ = true;
        onChange_();
    }
}

void ImageSurface::BeginPixels(QRgb colour)
{
    pixel_ = colour | 0xff000000u;
    if (PixelsReady())
        return;
    ApplyPendingClear();
    Changed();
    QImage& target = Target();
    if (!bits_) {
        // bits() detaches a shared image; fetched again after every read of the image.
        bits_ = target.bits();
        stride_ = target.bytesPerLine();
        bitsWidth_ = target.width();
        bitsHeight_ = target.height();
    }
    pixel_ = colour | 0xff000000u;
}

inline void ImageSurface::Plot(int x, int y)
{
    if (unsigned(x) < unsigned(bitsWidth_) && unsigned(y) < unsigned(bitsHeight_))
        reinterpret_cast<QRgb*>(bits_ + y * stride_)[x] = pixel_;
}

void ImageSurface::PlotPoint(double px, double py)
{
    if (px > -0.5 && py > -0.5 && px < bitsWidth_ && py < bitsHeight_)
        Plot(Snap(px), Snap(py));
}

// Both end pixels included, as a one-pixel pen draws them.
void ImageSurface::PlotLine(double x1, double y1, double x2, double y2)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    const double w = bitsWidth_, h = bitsHeight_;
    auto inside = [&](double x, double y) { return x >= -1 && y >= -1 && x <= w && y <= h; };
    // Only what lies on the image is walked, however far the ends reach.
    if ((!inside(x1, y1) || !inside(x2, y2)) && !ClipSegment(x1, y1, x2, y2, -1, -1, w, h))
        return;
    int ax = Snap(x1), ay = Snap(y1);
    const int bx = Snap(x2), by = Snap(y2);
    if (ay == by) {
        if (unsigned(ay) >= unsigned(bitsHeight_))
            return;
        const int from = std::max(0, std::min(ax, bx)), to = std::min(bitsWidth_ - 1, std::max(ax, bx));
        QRgb* row = reinterpret_cast<QRgb*>(bits_ + ay * stride_);
        std::fill(row + from, row + to + 1, pixel_);
        return;
    }
    if (ax == bx) {
        if (unsigned(ax) >= unsigned(bitsWidth_))
            return;
        const int from = std::max(0, std::min(ay, by)), to = std::min(bitsHeight_ - 1, std::max(ay, by));
        for (int y = from; y <= to; ++y)
            reinterpret_cast<QRgb*>(bits_ + y * stride_)[ax] = pixel_;
        return;
    }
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

// The circle's pixels by the midpoint walk; one pixel for a circle smaller than a pixel.
void ImageSurface::PlotCircle(double cx, double cy, double r)
{
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r))
        return;
    r = std::fabs(r);
    if (r < 0.5) {
        PlotPoint(cx, cy);
        return;
    }
    if (cx + r < -1 || cy + r < -1 || cx - r > bitsWidth_ + 1 || cy - r > bitsHeight_ + 1)
        return;
    if (r > LargestWalkedRadius || std::fabs(cx) > SafeRange || std::fabs(cy) > SafeRange) {
        QPainter& p = Painter();
        p.setPen(QPen(QColor(pixel_), 0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(cx, cy), r, r);
        return;
    }
    const int radius = Snap(r);
    const int x0 = Snap(cx), y0 = Snap(cy);
    if (x0 - radius >= 0 && y0 - radius >= 0 && x0 + radius < bitsWidth_ && y0 + radius < bitsHeight_) {
        // Wholly on the image, as nearly every pin is: the same walk without a test per pixel.
        WalkCircle(x0, y0, radius,
                   [this](int px, int py) { reinterpret_cast<QRgb*>(bits_ + py * stride_)[px] = pixel_; });
        return;
    }
    WalkCircle(x0, y0, radius, [this](int px, int py) { Plot(px, py); });
}

const QImage& ImageSurface::Image() const
{
    ApplyPendingClear();
    bits_ = nullptr;
    EndPainter();
    notified_ = false;
    return image_;
}

QImage ImageSurface::Shown() const
{
    const QImage& base = Image();
    if (overlay_.isNull())
        return base;
    QImage shown = base.copy();
    QPainter p(&shown);
    p.drawImage(QPointF(0, 0), overlay_);
    return shown;
}

void ImageSurface::Present(QPainter& painter) const
{
    const QImage& base = Image();
    const QRectF target(0, 0, widthPx_, heightPx_);
    painter.drawImage(target, base, QRectF(base.rect()));
    if (!overlay_.isNull())
        painter.drawImage(target, overlay_, QRectF(overlay_.rect()));
}

// The fill waits for the next drawing or read, so a clear that follows a clear (as
// SetBackdrop then ClearDrawing at every redraw) costs nothing.
void ImageSurface::ClearDrawing()
{
    bits_ = nullptr;
    currentX_ = currentY_ = 0;
    if (painterTarget_ == &overlay_)
        EndPainter();
    overlay_ = QImage();
    if (persistent_)
        clearPending_ = true;
    Changed();
}

void ImageSurface::ApplyPendingClear() const
{
    if (!clearPending_)
        return;
    clearPending_ = false;
    bits_ = nullptr;
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const QRgb pixel = background_ | 0xff000000u;
    for (int y = 0; y < image_.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(row, row + image_.width(), pixel);
    }
    if (backdrop_.isNull())
        return;
    // The backdrop keeps its own size in logical pixels.
    const double scale = dpr_ / backdrop_.devicePixelRatio();
    const QRectF target(0, 0, backdrop_.width() * scale, backdrop_.height() * scale);
    if (painterTarget_ == &image_) {
        painter_->drawImage(target, backdrop_, QRectF(backdrop_.rect()));
    } else {
        QPainter p(&image_);
        p.drawImage(target, backdrop_, QRectF(backdrop_.rect()));
    }
}

void ImageSurface::SetBackdrop(const QImage* image)
{
    backdrop_ = image ? *image : QImage();
    const bool wasPersistent = persistent_;
    persistent_ = true;
    ClearDrawing();
    persistent_ = wasPersistent;
    bits_ = nullptr;
}

QImage ImageSurface::CaptureImage() const
{
    QImage copy = Image().copy();
    copy.setDevicePixelRatio(dpr_);
    return copy;
}

void ImageSurface::DrawLine(float x1, float y1, float x2, float y2, QRgb colour)
{
    BeginPixels(colour);
    const double k = DevicePerTwip();
    PlotLine(x1 * k, y1 * k, x2 * k, y2 * k);
    currentX_ = x2;
    currentY_ = y2;
}

void ImageSurface::DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour)
{
    BeginPixels(colour.value_or(fore_));
    const double k = DevicePerTwip();
    PlotBox(x1 * k, y1 * k, x2 * k, y2 * k);
    currentX_ = x2;
    currentY_ = y2;
}

// A row's pixels between two x, as PlotLine draws a level line: its ends held to one
// pixel beyond the image, then rounded.
void ImageSurface::FillRow(int y, double x1, double x2)
{
    if (unsigned(y) >= unsigned(bitsHeight_))
        return;
    const double w = bitsWidth_;
    const int a = Snap(std::clamp(x1, -1.0, w)), b = Snap(std::clamp(x2, -1.0, w));
    const int from = std::max(0, std::min(a, b)), to = std::min(bitsWidth_ - 1, std::max(a, b));
    QRgb* row = reinterpret_cast<QRgb*>(bits_ + y * stride_);
    std::fill(row + from, row + to + 1, pixel_);
}

// A column's pixels between two y, as PlotLine draws an upright line.
void ImageSurface::FillColumn(int x, double y1, double y2)
{
    if (unsigned(x) >= unsigned(bitsWidth_))
        return;
    const double h = bitsHeight_;
    const int a = Snap(std::clamp(y1, -1.0, h)), b = Snap(std::clamp(y2, -1.0, h));
    const int from = std::max(0, std::min(a, b)), to = std::min(bitsHeight_ - 1, std::max(a, b));
    for (int y = from; y <= to; ++y)
        reinterpret_cast<QRgb*>(bits_ + y * stride_)[x] = pixel_;
}

// The four sides as PlotLine draws them, with the rounding and clipping done once per
// side rather than once per end.
void ImageSurface::PlotBox(double l, double t, double r, double b)
{
    if (!std::isfinite(l) || !std::isfinite(t) || !std::isfinite(r) || !std::isfinite(b)) {
        PlotLine(l, t, r, t);
        PlotLine(r, t, r, b);
        PlotLine(r, b, l, b);
        PlotLine(l, b, l, t);
        return;
    }
    const double w = bitsWidth_, h = bitsHeight_;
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

void ImageSurface::DrawCircle(float x, float y, float radius, QRgb colour)
{
    BeginPixels(colour);
    const double k = DevicePerTwip();
    PlotCircle(x * k, y * k, double(radius) * k);
    currentX_ = x;
    currentY_ = y;
}

void ImageSurface::DrawText(const QString& text)
{
    Changed();
    const double k = DevicePerTwip();
    const double x = currentX_ * k, y = currentY_ * k;
    if (text.isEmpty() || !std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > SafeRange ||
        std::fabs(y) > SafeRange)
        return;
    QPainter& p = Painter();
    p.setPen(QColor(fore_));
    p.setFont(deviceFont_);
    p.drawText(QPoint(Snap(x), Snap(y) + fontAscent_), text);
}

void ImageSurface::PaintImage(const QImage& image, float x, float y, float w, float h, float sx, float sy,
                              float sw, float sh)
{
    Changed();
    if (image.isNull())
        return;
    const double k = DevicePerTwip();
    // Source twips to the image's own pixels.
    const double ik = image.devicePixelRatio() / TwipsPerPixel();
    const QRectF target(x * k, y * k, w * k, h * k);
    const bool mirrorX = sw < 0, mirrorY = sh < 0;
    QRectF source((mirrorX ? sx + sw : sx) * ik, (mirrorY ? sy + sh : sy) * ik, std::fabs(sw) * ik,
                  std::fabs(sh) * ik);
    QPainter& p = Painter();
    if (!mirrorX && !mirrorY) {
        p.drawImage(target, image, source);
        return;
    }
    const QImage part = image.copy(source.toAlignedRect()).mirrored(mirrorX, mirrorY);
    p.drawImage(target, part, QRectF(part.rect()));
}

void ImageSurface::PaintImage(const QImage& image, float x, float y)
{
    const QSizeF size = image.deviceIndependentSize() * TwipsPerPixel();
    PaintImage(image, x, y, float(size.width()), float(size.height()), 0, 0, float(size.width()),
               float(size.height()));
}

void ImageSurface::SetPersistentDrawing(bool on)
{
    if (on == persistent_)
        return;
    persistent_ = on;
    bits_ = nullptr;
}

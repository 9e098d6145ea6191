// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/band_surface.h"
#include "platform/painter_items.h"
#include <cmath>

// The image's pixels are read without bits(), which may detach: every band's thread
// runs this at once, and the caller has taken the pixels for writing already.
BandSurface::BandSurface(const QImage& image, const PixelWriter& pixels, int top, int bottom, const BandLook& look,
                         LabelCache& labels)
    : rows_(const_cast<uchar*>(image.constBits()) + qsizetype(top) * image.bytesPerLine(), image.width(),
            bottom - top, image.bytesPerLine(), image.format()),
      pixels_(pixels), top_(top), bottom_(bottom), look_(look), labels_(labels)
{
    pixels_.KeepToRows(top, bottom);
}

BandSurface::~BandSurface()
{
    if (painter_)
        painter_->end();
}

void BandSurface::MoveTo(QPointF point)
{
    currentX_ = float(point.x());
    currentY_ = float(point.y());
}

// The painter draws into the band's rows only, moved up by the rows above the band, so
// what it draws lands where the whole picture's painter puts it.
QPainter& BandSurface::Painter()
{
    if (!painter_) {
        painter_.emplace(&rows_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->translate(0, -top_);
    }
    return *painter_;
}

// Two pixels to spare: an item's ends round to the nearest pixel. A name reaches as far
// as DrawText looks for it, and a pixel more for its point's rounding.
Surface::Rows BandSurface::RowsDrawn() const
{
    const double k = look_.devicePerTwip;
    return {float((top_ - 2) / k), float((bottom_ + 2) / k), float((top_ - 2 * look_.fontHeight - 2) / k),
            float((bottom_ + look_.fontHeight + 2) / k)};
}

void BandSurface::ClearDrawing()
{
    currentX_ = currentY_ = 0;
}

void BandSurface::DrawLine(float x1, float y1, float x2, float y2, QRgb colour)
{
    const double k = look_.devicePerTwip;
    pixels_.SetColour(colour);
    pixels_.Line(x1 * k, y1 * k, x2 * k, y2 * k);
    currentX_ = x2;
    currentY_ = y2;
}

void BandSurface::DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour)
{
    const double k = look_.devicePerTwip;
    pixels_.SetColour(colour.value_or(look_.fore));
    pixels_.Box(x1 * k, y1 * k, x2 * k, y2 * k);
    currentX_ = x2;
    currentY_ = y2;
}

void BandSurface::DrawCircle(float x, float y, float radius, QRgb colour)
{
    const double k = look_.devicePerTwip;
    const double cx = x * k, cy = y * k, r = double(radius) * k;
    pixels_.SetColour(colour);
    if (!pixels_.Circle(cx, cy, r))
        PaintCircle(Painter(), cx, cy, r, colour);
    currentX_ = x;
    currentY_ = y;
}

void BandSurface::DrawText(const QString& text)
{
    const double k = look_.devicePerTwip;
    const double x = currentX_ * k, y = currentY_ * k;
    if (text.isEmpty() || !std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > SafeRange ||
        std::fabs(y) > SafeRange)
        return;
    const int left = Snap(x), top = Snap(y);
    // Text that cannot reach the band, with a line's height to spare for glyphs that
    // reach beyond the font's own extent, is not laid out at all.
    if (left >= rows_.width() || top + 2 * look_.fontHeight < top_ || top - look_.fontHeight >= bottom_)
        return;
    QPainter& p = Painter();
    p.setPen(QColor(look_.fore));
    labels_.Draw(p, QPoint(left, top), text);
}

void BandSurface::PaintImage(const QImage& image, float x, float y, float w, float h, float sx, float sy,
                             float sw, float sh)
{
    PaintImagePart(Painter(), image, look_.devicePerTwip, look_.twipsPerPixel, x, y, w, h, sx, sy, sw, sh);
}

void BandSurface::PaintImage(const QImage& image, float x, float y)
{
    const QSizeF size = image.deviceIndependentSize() * look_.twipsPerPixel;
    PaintImage(image, x, y, float(size.width()), float(size.height()), 0, 0, float(size.width()),
               float(size.height()));
}

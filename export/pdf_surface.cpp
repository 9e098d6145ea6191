// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/pdf_surface.h"
#include "export/canvas_bounds.h"
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <cmath>

namespace {

// Painter units per twip: a tenth of a twip is finer than any printer's dot, and a
// coordinate on it is written as a short whole number.
constexpr double Grid = 10;

double OnGrid(double twips)
{
    return std::round(twips * Grid);
}

QPointF OnGrid(double x, double y)
{
    return {OnGrid(x), OnGrid(y)};
}

} // namespace

PdfSurface::PdfSurface(QIODevice& device, float width, float height, float twipsPerPixel,
                       const PictureLook& look)
    : FileSurface(width, height, twipsPerPixel), writer_(&device), look_(look)
{
    writer_.setResolution(int(1440 * Grid));
    writer_.setCreator(QStringLiteral("Quillon"));
    writer_.setPageLayout(QPageLayout(
        QPageSize(QSizeF(width / 20.0, height / 20.0), QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    font_ = look.font;
    // The canvas's font in whole canvas pixels, its baseline a whole ascent below the top.
    const double points = look.font.pointSizeF() > 0 ? look.font.pointSizeF() : 12;
    QFont pixelFont = look.font;
    const int pixels = std::max(1, int(std::lround(points * 1440.0 / twipsPerPixel / 72.0)));
    pixelFont.setPixelSize(pixels);
    ascent_ = QFontMetrics(pixelFont).ascent() * twipsPerPixel * Grid;
    font_.setPointSizeF(pixels * twipsPerPixel / 20.0);
    if (painter_.begin(&writer_)) {
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.fillRect(QRectF(0, 0, OnGrid(width), OnGrid(height)), QColor(look.background));
        painter_.setBrush(Qt::NoBrush);
        painter_.setFont(font_);
    }
}

bool PdfSurface::Finish()
{
    if (!painter_.isActive())
        return false;
    Stroke();
    return painter_.end();
}

bool PdfSurface::Off(double x1, double y1, double x2, double y2) const
{
    return !painter_.isActive() || OffCanvas(x1, y1, x2, y2, width_, height_, twipsPerPixel_);
}

void PdfSurface::UsePen(QRgb colour)
{
    if (pen_ == colour)
        return;
    pen_ = colour;
    QPen pen(QColor(colour), OnGrid(twipsPerPixel_));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
}

void PdfSurface::UseColour(QRgb colour)
{
    if (colour != colour_)
        Stroke();
    colour_ = colour;
}

// Strokes the shapes waiting as one path: one colour, one pen, one stroke.
void PdfSurface::Stroke()
{
    if (path_.isEmpty() && boxes_.empty())
        return;
    UsePen(colour_);
    if (!boxes_.empty())
        painter_.drawRects(boxes_.data(), int(boxes_.size()));
    if (!path_.isEmpty())
        painter_.drawPath(path_);
    boxes_.clear();
    path_.clear();
    lineEnd_.reset();
}

void PdfSurface::ClearDrawing()
{
    currentX_ = currentY_ = 0;
}

void PdfSurface::DrawLine(float x1, float y1, float x2, float y2, QRgb colour)
{
    currentX_ = x2;
    currentY_ = y2;
    if (Off(x1, y1, x2, y2))
        return;
    UseColour(colour);
    // A line that runs on from the last one continues its path, so a nail's four sides
    // close into one outline.
    const QPointF start = OnGrid(x1, y1);
    if (!lineEnd_ || start != *lineEnd_)
        path_.moveTo(start);
    lineEnd_ = OnGrid(x2, y2);
    path_.lineTo(*lineEnd_);
}

void PdfSurface::DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour)
{
    currentX_ = x2;
    currentY_ = y2;
    if (Off(x1, y1, x2, y2))
        return;
    UseColour(colour.value_or(look_.fore));
    boxes_.push_back(QRectF(OnGrid(x1, y1), OnGrid(x2, y2)).normalized());
    lineEnd_.reset();
}

void PdfSurface::DrawCircle(float x, float y, float radius, QRgb colour)
{
    currentX_ = x;
    currentY_ = y;
    const double r = std::fabs(radius);
    if (Off(x - r, y - r, x + r, y + r))
        return;
    UseColour(colour);
    // Four quarter arcs as cubic curves, as QPainterPath::addEllipse makes them, but
    // with every point on the grid.
    const double cx = double(x) * Grid, cy = double(y) * Grid, rr = r * Grid;
    const double k = rr * 0.5522847498307936;
    const auto at = [&](double dx, double dy) { return QPointF(std::round(cx + dx), std::round(cy + dy)); };
    path_.moveTo(at(rr, 0));
    path_.cubicTo(at(rr, k), at(k, rr), at(0, rr));
    path_.cubicTo(at(-k, rr), at(-rr, k), at(-rr, 0));
    path_.cubicTo(at(-rr, -k), at(-k, -rr), at(0, -rr));
    path_.cubicTo(at(k, -rr), at(rr, -k), at(rr, 0));
    lineEnd_.reset();
}

void PdfSurface::DrawText(const QString& text)
{
    if (text.isEmpty() || !painter_.isActive())
        return;
    const QFontMetricsF metrics(font_, &writer_);
    if (Off(currentX_, currentY_, currentX_ + metrics.horizontalAdvance(text) / Grid,
            currentY_ + metrics.height() / Grid))
        return;
    // Over what came before it and under what follows, as on the canvas.
    Stroke();
    UsePen(look_.fore);
    painter_.drawText(QPointF(double(currentX_) * Grid, double(currentY_) * Grid + ascent_), text);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/pdf_surface.h"
#include "export/canvas_bounds.h"
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <cmath>

PdfSurface::PdfSurface(QIODevice& device, float width, float height, float twipsPerPixel,
                       const PictureLook& look)
    : writer_(&device), width_(width), height_(height), twipsPerPixel_(twipsPerPixel), look_(look)
{
    // Twips as the painter's units: the coordinates go on the page as the canvas has them.
    writer_.setResolution(1440);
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
    ascent_ = float(QFontMetrics(pixelFont).ascent() * twipsPerPixel);
    font_.setPointSizeF(pixels * twipsPerPixel / 20.0);
    if (painter_.begin(&writer_)) {
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.fillRect(QRectF(0, 0, width, height), QColor(look.background));
        painter_.setBrush(Qt::NoBrush);
        painter_.setFont(font_);
    }
}

bool PdfSurface::Finish()
{
    return painter_.isActive() && painter_.end();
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
    QPen pen(QColor(colour), twipsPerPixel_);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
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
    UsePen(colour);
    painter_.drawLine(QLineF(x1, y1, x2, y2));
}

void PdfSurface::DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour)
{
    currentX_ = x2;
    currentY_ = y2;
    if (Off(x1, y1, x2, y2))
        return;
    UsePen(colour.value_or(look_.fore));
    painter_.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
}

void PdfSurface::DrawCircle(float x, float y, float radius, QRgb colour)
{
    currentX_ = x;
    currentY_ = y;
    const double r = std::fabs(radius);
    if (Off(x - r, y - r, x + r, y + r))
        return;
    UsePen(colour);
    painter_.drawEllipse(QPointF(x, y), r, r);
}

void PdfSurface::DrawText(const QString& text)
{
    if (text.isEmpty() || !painter_.isActive())
        return;
    const QFontMetricsF metrics(font_, &writer_);
    if (Off(currentX_, currentY_, currentX_ + metrics.horizontalAdvance(text), currentY_ + metrics.height()))
        return;
    UsePen(look_.fore);
    painter_.drawText(QPointF(currentX_, currentY_ + ascent_), text);
}

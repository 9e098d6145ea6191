// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/painter_baseline.h"
#include "display/palette.h"
#include <QPainter>
#include <QPen>
#include <QPolygonF>

// Draws the side shown in layers, each over the last: outline, pins, part boxes, then nails. The
// model's positions are in twips and are multiplied by k just before drawing, while the marker
// size a is already in pixels. Labels change the pen to yellow, so each record sets its own colour
// before its shape.
void PaintSideStraight(QImage& image, const BoardModel& model, bool showPartNames, double twipsPerPixel)
{
    const double k = 1.0 / twipsPerPixel;
    const float W = float(image.width() * twipsPerPixel), H = float(image.height() * twipsPerPixel);
    // The marker's radius: a scale of 1500 and a divisor of 10 give 150 twips, or 10 pixels at 15
    // twips each.
    const double a = float(double(model.BoardScale) / model.MarkerDivisor) * k;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(16);
    font.setBold(true);

    image.fill(qRgb(0, 0, 0));
    QPainter p(&image);
    p.setFont(font);
    p.setBrush(Qt::NoBrush);
    auto pen = [&p](QRgb colour) { p.setPen(QPen(QColor(colour), 0)); };
    auto label = [&](double x, double y, const QString& text) {
        p.setPen(QColor(255, 255, 0));
        p.drawText(QPointF(x * k, y * k + 13), text);
    };

    pen(OutlineRed);
    for (size_t i = 0; i + 1 < model.Outline.size(); ++i) {
        const OutlinePoint &s = model.Outline[i], &e = model.Outline[i + 1];
        if (s.group == e.group)
            p.drawLine(QPointF(s.x * k, s.y * k), QPointF(e.x * k, e.y * k));
    }
    for (const PinRecord& pin : model.ShowingTop ? model.TopPins : model.BottomPins) {
        const float x = float(pin.x), y = float(pin.y);
        // Pins exactly on the canvas edge are skipped too, and the negated test also drops a NaN
        // position.
        if (!(0 < x && x < W && 0 < y && y < H))
            continue;
        pen(PaletteColour(pin.colour));
        p.drawEllipse(QPointF(x * k, y * k), a, a);
        if (pin.colour != model.PinColour)
            label(x, y, pin.part + QLatin1Char('.') + pin.name);
    }
    for (const PartBox& box : model.ShowingTop ? model.TopParts : model.BottomParts) {
        pen(PaletteColour(box.colour));
        p.drawRect(QRectF(QPointF(box.x2 * k, box.y2 * k), QPointF(box.x1 * k, box.y1 * k)));
        if (box.colour != model.PartColour || showPartNames)
            label(box.x1, box.y1, box.name);
    }
    for (const NailRecord& nail : model.ShowingTop ? model.TopNails : model.BottomNails) {
        pen(PaletteColour(nail.colour));
        const double x = nail.x * k, y = nail.y * k;
        const QPointF diamond[4] = {{x, y - a}, {x - a, y}, {x, y + a}, {x + a, y}};
        p.drawPolygon(diamond, 4);
        // label takes twips, so the radius is turned back with a / k to start from the diamond's
        // top.
        if (nail.colour != model.PinColour)
            label(nail.x, nail.y - a / k, nail.nail);
    }
}

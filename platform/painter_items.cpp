// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/painter_items.h"
#include <QPen>
#include <cmath>

// Draws a circle outline or a scaled part of an image through QPainter, and leaves the circle's
// pen and empty brush set on the painter.
void PaintCircle(QPainter& painter, double cx, double cy, double r, QRgb colour)
{
    painter.setPen(QPen(QColor(colour | 0xff000000u), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(cx, cy), std::fabs(r), std::fabs(r));
}

void PaintImagePart(QPainter& painter, const QImage& image, double devicePerTwip, double twipsPerPixel, float x,
                    float y, float w, float h, float sx, float sy, float sw, float sh)
{
    if (image.isNull())
        return;
    const double k = devicePerTwip;
    // Source twips to the image's own pixels.
    const double ik = image.devicePixelRatio() / twipsPerPixel;
    const QRectF target(x * k, y * k, w * k, h * k);
    // A negative size runs back from its start: sx 100 with sw -40 reads 60 to 100, flipped.
    const bool mirrorX = sw < 0, mirrorY = sh < 0;
    const QRectF source((mirrorX ? sx + sw : sx) * ik, (mirrorY ? sy + sh : sy) * ik, std::fabs(sw) * ik,
                        std::fabs(sh) * ik);
    if (!mirrorX && !mirrorY) {
        painter.drawImage(target, image, source);
        return;
    }
    // The part is cut out before flipping, so only its pixels are mirrored; toAlignedRect widens a
    // fractional source to whole pixels.
    const QImage part = image.copy(source.toAlignedRect()).mirrored(mirrorX, mirrorY);
    painter.drawImage(target, part, QRectF(part.rect()));
}

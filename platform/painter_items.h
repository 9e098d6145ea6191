// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the image surfaces draw through a painter of device pixels rather than pixel by pixel.
#include <QImage>
#include <QPainter>
#include <QRgb>

// A circle outline one pixel wide: one too large or too far out for the pixel walk.
void PaintCircle(QPainter& painter, double cx, double cy, double r, QRgb colour);
// Surface::PaintImage.
// devicePerTwip: the painter's device pixels per twip; twipsPerPixel: the surface's twips
// per logical pixel, which sizes the image's own pixels.
void PaintImagePart(QPainter& painter, const QImage& image, double devicePerTwip, double twipsPerPixel, float x,
                    float y, float w, float h, float sx, float sy, float sw, float sh);

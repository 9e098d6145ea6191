// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Surface::PaintImage onto a painter of device pixels.
#include <QImage>
#include <QPainter>

// devicePerTwip: the painter's device pixels per twip; twipsPerPixel: the surface's twips
// per logical pixel, which sizes the image's own pixels.
void PaintImagePart(QPainter& painter, const QImage& image, double devicePerTwip, double twipsPerPixel, float x,
                    float y, float w, float h, float sx, float sy, float sw, float sh);

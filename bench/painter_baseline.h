// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The straightforward way to draw a side: one QPainter call per record, the rules of the
// renderer and nothing more (pins tested against the canvas, everything else clipped).
#include "board/board_model.h"
#include <QImage>

// image: the canvas in pixels at twipsPerPixel (15 at 96 dpi).
void PaintSideStraight(QImage& image, const BoardModel& model, bool showPartNames, double twipsPerPixel);

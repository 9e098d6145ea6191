// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks that a board model is still one board after any sequence of user actions: every
// stored point the image of its file point under one similarity transform that also
// carries the board centre and whose scale is the board scale, and mark lists and mark
// colours in agreement.
#include "board/board_model.h"
#include <QString>
#include <vector>

// The file coordinates of every stored point, taken right after a load.
struct FilePoints {
    std::vector<double> x, y;  // every point of the seven arrays, in ForEach order
    double centreX = 0, centreY = 0;
    int32_t loadScale = 0;
};

FilePoints FilePointsAfterLoad(const BoardModel& model);

// Empty when the model is sound; otherwise what is wrong. maxScaleDrift: how far the
// true scale may have drifted from the rounded BoardScale, as a fraction.
QString TransformFault(const BoardModel& model, const FilePoints& file, double maxScaleDrift);
QString MarkFault(const BoardModel& model);

// How far BoardScale is from the scale of the points, as a fraction (for the report).
double ScaleDrift(const BoardModel& model, const FilePoints& file);

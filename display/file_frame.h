// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The way back from the canvas to the board file's own coordinates. Zoom, pan, turn and
// rotate rewrite the stored points in place and keep no record of what they did, so the
// frame notes, right after a load, where the stored point farthest from the centre lay;
// where that point is now, and the number of turns since, tell the whole change, for
// every point moves with it. A board whose points all lie at one place gives no frame.
#include "board/board_model.h"
#include <QPointF>
#include <cstddef>
#include <optional>

// The arrays that hold points of the file: pins, nails and the outline.
enum class PointArray { Outline, TopPins, BottomPins, TopNails, BottomNails };

struct FileFrame {
    // A stored point by where it is kept, and where it lay right after the load (twips).
    struct Anchor {
        PointArray array = PointArray::Outline;
        size_t index = 0;
        double x = 0, y = 0;
    };
    bool valid = false;              // false: no board, or every point at one place
    double scale = 1;                // twips per file unit at the load
    double centreX = 0, centreY = 0; // the model's centre right after the load
    Anchor far{};                    // the stored point farthest from the centre
    int turns = 0;                   // TurnBoard since the load: an odd number mirrors
    int decimals = 0;                // the decimals (0 to 4) the file's coordinates need
};

// Takes the frame of a model just loaded, before any view change, and counts the
// decimals the file's pin, nail and outline coordinates need.
FileFrame TakeFileFrame(const BoardModel& model);
// A canvas point in file units, and back; nothing without a frame.
std::optional<QPointF> FilePoint(const BoardModel& model, const FileFrame& frame, QPointF canvas);
std::optional<QPointF> CanvasPoint(const BoardModel& model, const FileFrame& frame, QPointF file);
// A stored point of the board (a pin, a nail, an outline point) in file units: where
// FilePoint puts it, or, on a board without a frame, the one place every point lay.
QPointF StoredFilePoint(const BoardModel& model, const FileFrame& frame, QPointF canvas);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every stored point of both sides, in the order zoom, pan, turn and rotate visit them:
// Outline, TopPins, BottomPins, TopParts, BottomParts, TopNails, BottomNails, each in
// index order; a part box gives its two corners.
#include "board/board_model.h"
#include <cmath>

template <typename Move>
void ForEachPoint(BoardModel& model, Move&& move)
{
    for (OutlinePoint& p : model.Outline)
        move(p.x, p.y);
    for (PinRecord& p : model.TopPins)
        move(p.x, p.y);
    for (PinRecord& p : model.BottomPins)
        move(p.x, p.y);
    for (PartBox& b : model.TopParts) {
        move(b.x1, b.y1);
        move(b.x2, b.y2);
    }
    for (PartBox& b : model.BottomParts) {
        move(b.x1, b.y1);
        move(b.x2, b.y2);
    }
    for (NailRecord& n : model.TopNails)
        move(n.x, n.y);
    for (NailRecord& n : model.BottomNails)
        move(n.x, n.y);
}

// Nearest whole number, halves to the even neighbour (the default rounding mode).
inline double RoundHalfEven(double v)
{
    return std::nearbyint(v);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every stored point of both sides, as zoom, pan, turn and rotate move them: Outline,
// TopPins, BottomPins, TopParts, BottomParts, TopNails, BottomNails; a part box gives its
// two corners. A move changes its point alone, so a big board's points are moved in
// parts on the pool's threads at once.
#include "board/board_model.h"
#include "platform/thread_pool.h"
#include <algorithm>
#include <cmath>

// Part `part` of `parts` of each array.
template <typename Move>
void ForEachPointOfPart(BoardModel& model, Move& move, size_t part, size_t parts)
{
    const auto each = [&](auto& records, auto visit) {
        const size_t from = records.size() * part / parts, to = records.size() * (part + 1) / parts;
        for (size_t i = from; i < to; ++i)
            visit(records[i]);
    };
    const auto point = [&](auto& r) { move(r.x, r.y); };
    const auto corners = [&](PartBox& b) {
        move(b.x1, b.y1);
        move(b.x2, b.y2);
    };
    each(model.Outline, point);
    each(model.TopPins, point);
    each(model.BottomPins, point);
    each(model.TopParts, corners);
    each(model.BottomParts, corners);
    each(model.TopNails, point);
    each(model.BottomNails, point);
}

template <typename Move>
void ForEachPoint(BoardModel& model, ThreadPool& threads, Move&& move)
{
    // Below this many records a thread costs more than it saves.
    constexpr size_t RecordsWorthAThread = 50000;
    const size_t records = model.Outline.size() + model.TopPins.size() + model.BottomPins.size() +
                           model.TopParts.size() + model.BottomParts.size() + model.TopNails.size() +
                           model.BottomNails.size();
    const size_t parts = std::clamp(records / RecordsWorthAThread, size_t(1), size_t(threads.Size()));
    threads.Run(int(parts), [&](int part) { ForEachPointOfPart(model, move, size_t(part), parts); });
}

// Nearest whole number, halves to the even neighbour (the default rounding mode).
inline double RoundHalfEven(double v)
{
    return std::nearbyint(v);
}

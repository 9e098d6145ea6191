// SPDX-License-Identifier: GPL-3.0-or-later
// Nails off the board (not inside its outline) and nails on the board too near its
// outline, where the vacuum seal runs.
#include "fixture_check/rules.h"
#include "fixture_check/board_outline.h"

void CheckOutline(const CheckBoard& board, double edge, std::vector<Finding>& outside, std::vector<Finding>& near)
{
    if (board.outline.empty())
        return;
    const BoardOutline shape(board.outline);
    std::vector<Finding> off, close;
    for (uint32_t i = 0; i < board.nails.size(); ++i) {
        const CheckNail& nail = board.nails[i];
        if (!shape.OnBoard(nail.x, nail.y))
            off.push_back({Rule::Outside, nail.top, i, 0, 0, 0});
        else if (const double nearest = shape.NearestEdge(nail.x, nail.y, edge); FallsShort(nearest, edge))
            close.push_back({Rule::Edge, nail.top, i, 0, nearest, edge});
    }
    ListInOrder(board, off, outside);
    ListInOrder(board, close, near);
}

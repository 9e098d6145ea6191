// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board as the fixture check sees it: every nail and pin at its place in the file's
// own units, the outline's points likewise, each nail's name ranked in the order its
// findings are listed in, nets as numbers. Taken once per board; the texts stay in the
// model, which must outlive it.
#include "board/board_model.h"
#include "lists/name_order.h"
#include <QStringView>
#include <cstdint>
#include <vector>

struct CheckNail {
    double x = 0, y = 0;
    bool top = true;
    uint32_t index = 0;    // in TopNails or BottomNails
    uint32_t nameRank = 0; // equal names, equal ranks; an order of whole numbers
    uint32_t type = 0;     // in CheckBoard::types
    uint32_t net = 0;      // equal nets, equal numbers; 0 for none
};

struct CheckPin {
    double x = 0, y = 0;
    uint32_t index = 0; // in the side's pin array
    uint32_t net = 0;   // as a nail's
};

struct CheckOutlinePoint {
    double x = 0, y = 0;
    int16_t group = 0;
};

struct CheckBoard {
    const BoardModel* model = nullptr;
    std::vector<CheckNail> nails; // the top side's, then the bottom side's, in array order
    // The nails in the order findings list them: top before bottom, by name, then as kept;
    // and where each nail stands in that order.
    std::vector<uint32_t> listed, listedAt;
    // The nails of each side by their place on the board, top side first: nails looked
    // at in this order find their neighbours in memory already read.
    std::vector<uint32_t> nearby;
    std::vector<CheckPin> topPins, bottomPins;
    std::vector<CheckOutlinePoint> outline;
    std::vector<QString> types; // the nails' types, each once, in code-point order
    double boardWidth = 0, boardHeight = 0;

    const NailRecord& Nail(const CheckNail& nail) const
    {
        return (nail.top ? model->TopNails : model->BottomNails)[nail.index];
    }
    const PinRecord& Pin(bool top, const CheckPin& pin) const
    {
        return (top ? model->TopPins : model->BottomPins)[pin.index];
    }
};

// The board of a load, at the places its file gives (whatever the view); the placeholder a
// load leaves in an empty array is no nail and no pin.
CheckBoard TakeCheckBoard(const BoardModel& model, NameOrder order);


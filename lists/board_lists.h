// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board as lists: its parts, its nets with the nails that reach them, and its nails,
// with the fixture's net coverage. Built from the model in one pass; QtCore only, so the
// command-line tools compute the same figures as the window shows.
#include "board/board_model.h"
#include "lists/name_order.h"
#include <QString>
#include <QStringView>
#include <vector>

// A pin is a record of TopPins or BottomPins that stands for a row of the pin table: a
// layer-0 pin, held on both sides, counts once. A net is a distinct non-empty net text of
// the pins, compared exactly. A nail reaches a net when its netName equals it exactly.

struct PartRow {
    bool top = true;
    size_t index = 0; // in TopParts or BottomParts
    int pins = 0;     // the side's pins of this part
};

struct NetRow {
    QString net;
    int pins = 0;
    int topNails = 0, bottomNails = 0;
    bool Covered() const { return topNails + bottomNails > 0; }
};

enum class NailReach { OnNet, NoNetName, NetNotOnBoard };

struct NailRow {
    bool top = true;
    size_t index = 0; // in TopNails or BottomNails
    NailReach reach = NailReach::OnNet;
    bool Orphan() const { return reach != NailReach::OnNet; }
};

struct BoardLists {
    std::vector<PartRow> parts; // TopParts, then BottomParts, in array order
    std::vector<NetRow> nets;   // by net name in code-point order
    std::vector<NailRow> nails; // TopNails, then BottomNails, in array order
    int multiPinNets = 0;       // nets with two or more pins
    int coveredNets = 0;        // of those, the ones a nail reaches
    int singlePinNets = 0;
    int orphanNails = 0;
    // coveredNets / multiPinNets, and 1 when the board has no net of two or more pins.
    double Coverage() const;
};

// The placeholder element that a load puts into an array its statement left empty is
// neither a part, a pin nor a nail.
BoardLists ListBoard(const BoardModel& model);

// The coverage in percent with one decimal, "93.4"; never "100.0" while a net is left.
QString CoveragePercent(const BoardLists& lists);
// The coverage where a person reads it: "93.4 %", or "no net has two or more pins" on a
// board where there is nothing to cover, which no percentage tells truly.
QString CoverageFigure(const BoardLists& lists);
// "1,178 nets with two or more pins, 1,100 reached by a nail: 93.4 %"
QString CoverageLine(const BoardLists& lists);

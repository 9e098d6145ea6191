// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "board/board_model.h"
#include <QHash>

// The net with the most pins and nails on both sides: the heaviest find and highlight.
inline QString LargestNet(const BoardModel& m)
{
    QHash<QString, int> count;
    for (const auto* pins : {&m.TopPins, &m.BottomPins})
        for (const PinRecord& p : *pins)
            ++count[p.net];
    for (const auto* nails : {&m.TopNails, &m.BottomNails})
        for (const NailRecord& n : *nails)
            ++count[n.netName];
    QString best;
    int most = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most && !it.key().isEmpty()) {
            most = it.value();
            best = it.key();
        }
    return best;
}

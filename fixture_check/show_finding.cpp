// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/show_finding.h"


MarkedPlaces PlacesOf(const CheckBoard& board, const Finding& finding)
{
    MarkedPlaces places;
    const auto placeOf = [&board](uint32_t nail) { return BoardPlace{board.nails[nail].top, board.nails[nail].index}; };
    places.nails.push_back(placeOf(finding.nail));
    if (finding.rule == Rule::Pitch)
        places.nails.push_back(placeOf(finding.other));
    if (finding.rule == Rule::OtherNet) {
        const bool top = board.nails[finding.nail].top;
        places.pin = BoardPlace{top, (top ? board.topPins : board.bottomPins)[finding.other].index};
    }
    if (finding.rule == Rule::DuplicateName) {
        places.nails.clear();
        const uint32_t name = board.nails[finding.nail].nameRank;
        for (uint32_t i = 0; i < board.nails.size(); ++i)
            if (board.nails[i].nameRank == name)
                places.nails.push_back(placeOf(i));
    }
    return places;
}

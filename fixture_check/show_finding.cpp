// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/show_finding.h"

#include "board/marks.h"
#include "display/viewer.h"
#include "search/finds.h"
#include <algorithm>

FindingPlaces PlacesOf(const CheckBoard& board, const Finding& finding)
{
    FindingPlaces places;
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

void ShowFinding(Viewer& viewer, const FindingPlaces& places)
{
    BoardModel& model = viewer.model;
    ClearPinAndNailMarks(model);
    ClearPartMarks(model);
    if (places.nails.empty())
        return;
    std::vector<BoardPlace> nails = places.nails;
    std::sort(nails.begin(), nails.end(),
              [](const BoardPlace& a, const BoardPlace& b) { return std::pair(!a.top, a.index) < std::pair(!b.top, b.index); });
    // The Nail find's counter starts at the number of fields left blank, so its last nail
    // always takes the fourth colour; more nails than its three go on round the colours.
    size_t counter = (4 - (nails.size() + 1) % 4) % 4;
    for (const BoardPlace& place : nails) {
        ++counter;
        (place.top ? model.TopNails : model.BottomNails)[place.index].colour = model.MarkColours[counter % 4];
        AddMarkEntry(place.top ? model.TopNailMarks : model.BottomNailMarks, qsizetype(place.index));
    }
    if (const std::optional<BoardPlace>& pin = places.pin) {
        // As the Pin find marks the one pin it was asked for.
        (pin->top ? model.TopPins : model.BottomPins)[pin->index].colour = model.MarkColours[pin->top ? 2 : 1];
        AddMarkEntry(pin->top ? model.TopPinMarks : model.BottomPinMarks, qsizetype(pin->index));
    }
    ShowFoundNail(viewer, nails.front().top, nails.front().index);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/show_places.h"

#include "display/viewer.h"
#include "board/marks.h"
#include "display/file_frame.h"
#include "search/find_view.h"
#include "search/finds.h"
#include <algorithm>

void ShowPlaces(Viewer& viewer, const MarkedPlaces& places)
{
    BoardModel& model = viewer.model;
    ClearPinAndNailMarks(model);
    ClearPartMarks(model);
    if (places.nails.empty() && !places.pin)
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
    if (!nails.empty())
        ShowFoundNail(viewer, nails.front().top, nails.front().index);
    else
        ShowFoundPin(viewer, places.pin->top, places.pin->index);
}

void ShowFilePlace(Viewer& viewer, bool top, QPointF file, const QString& said)
{
    BoardModel& model = viewer.model;
    ClearPinAndNailMarks(model);
    ClearPartMarks(model);
    viewer.statusText = said;
    BringHitIntoView(viewer, top, [&viewer, file](double& x, double& y) {
        // A board with every point at one place has no frame: that place is its centre.
        const QPointF shown = CanvasPoint(viewer.model, viewer.fileFrame, file)
                                  .value_or(QPointF(viewer.model.CentreX, viewer.model.CentreY));
        x = shown.x();
        y = shown.y();
    });
}

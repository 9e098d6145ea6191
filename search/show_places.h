// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Nails and a pin a window points at, shown on the board as the finds show theirs: marked
// in the find colours, the board turned to their side and the first in the middle.
#include <QPointF>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

struct Viewer;

struct BoardPlace {
    bool top = true;
    size_t index = 0; // in the side's array
    bool operator==(const BoardPlace&) const = default;
};

struct MarkedPlaces {
    std::vector<BoardPlace> nails;
    std::optional<BoardPlace> pin;
};

// Clears every mark, marks the nails in turn with the find colours as the Nail find marks
// the nails it was asked for (top side first, each side in array order) and the pin as
// the Pin find marks one, then tells and centres the first nail as the Nail find does, or
// without nails the pin as the Pin find does.
void ShowPlaces(Viewer& viewer, const MarkedPlaces& places);

// Clears every mark and centres `file`, a place in the board file's units that nothing of
// this board holds (where another revision has a nail or a pin), on the `top` side, as the
// finds centre what they found; `said` goes to the status bar.
void ShowFilePlace(Viewer& viewer, bool top, QPointF file, const QString& said);

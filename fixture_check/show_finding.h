// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A finding shown on the board: its nails (and the pin of an other-net finding) marked
// as the find commands mark them, the board turned to their side and the first of them
// in the middle of the canvas.
#include "fixture_check/fixture_check.h"
#include <optional>
#include <vector>

struct Viewer;

struct BoardPlace {
    bool top = true;
    size_t index = 0; // in the side's array
    bool operator==(const BoardPlace&) const = default;
};

struct FindingPlaces {
    std::vector<BoardPlace> nails; // all the nails a duplicate name is held by
    std::optional<BoardPlace> pin;
};

FindingPlaces PlacesOf(const CheckBoard& board, const Finding& finding);

// Clears every mark, marks the nails in turn with the find colours as the Nail find marks
// the nails it was asked for (top side first, each side in array order) and the pin as
// the Pin find marks one, then tells and centres the first nail as the Nail find does.
void ShowFinding(Viewer& viewer, const FindingPlaces& places);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a finding is on the board, for the finds' way of showing it.
#include "fixture_check/fixture_check.h"
#include "search/show_places.h"

// The nails of a finding, and the pin of an other-net finding.
MarkedPlaces PlacesOf(const CheckBoard& board, const Finding& finding);

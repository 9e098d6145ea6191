// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a probe of a size asks of the plate that holds it: its spring force and the drill
// of its receptacle. Sizes in the board unit.
#include "fixture_check/fixture_check.h"
#include <vector>

// Each nail's probe size by its type, the default size for a type that gives none; by
// nail, as CheckBoard::nails.
std::vector<double> NailProbeSizes(const CheckBoard& board, const CheckSettings& settings);

// 8 oz for a probe of 0.070 inch or more, 4 oz for a smaller one.
double SpringForceOz(double size, BoardUnit unit);

// The receptacle's drill in hundredths of a millimetre: 170 from 90 mil, 135 from 65 mil,
// 97 from 45 mil, and below that 0.67 of the probe, rounded.
int ReceptacleDrill(double size, BoardUnit unit);

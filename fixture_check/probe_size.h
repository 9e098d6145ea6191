// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A nail's probe size, read from its type text: the first number in it, in millimetres
// when "MM" (any case) follows it after blanks, otherwise in mils. "100MIL" and "P50" are
// 100 and 50 mil, "1.27MM" and "P1.27 mm" 1.27 mm; a type without a digit says nothing.
#include "fixture_check/board_unit.h"
#include <QStringView>
#include <optional>

// The size in `unit`, or none for a type without a digit.
std::optional<double> ProbeSizeOfType(QStringView type, BoardUnit unit);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one board unit of a file is. Where the file does not say, the check guesses it from
// the pins' spacing or the board's size until the user tells it.
#include <QString>
#include <optional>

enum class BoardUnit { Inch, Mil, Millimetre };

// Inches up to 60 board units across, millimetres up to 1,500, mils beyond: no board is
// 60 mm across, nor 1,500 inches.
BoardUnit GuessBoardUnit(double boardWidth, double boardHeight);

// "inch", "mil", "mm": the names the command line and its JSON use.
QString UnitName(BoardUnit unit);
std::optional<BoardUnit> UnitNamed(const QString& name);

// A length in one unit in another, worked out as one division of whole numbers where they
// are exact, so 1.27 mm is 50 mil and not 49.99999999999999.
double ConvertLength(double value, BoardUnit from, BoardUnit to);
// The same for a length written as digits with an optional decimal part ("1.27").
double ConvertDecimal(QStringView digits, BoardUnit from, BoardUnit to);

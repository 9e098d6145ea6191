// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/board_unit.h"

#include <cmath>
#include <cstdint>

namespace {

// One unit in ten-thousandths of a millimetre: every factor between them is a ratio of
// these whole numbers.
int64_t TenthMicrons(BoardUnit unit)
{
    switch (unit) {
    case BoardUnit::Inch:
        return 254000;
    case BoardUnit::Mil:
        return 254;
    case BoardUnit::Millimetre:
        return 10000;
    }
    return 1;
}

// Below this a whole number is held exactly in a double.
constexpr double ExactWhole = 9007199254740992.0; // 2^53

} // namespace

BoardUnit GuessBoardUnit(double boardWidth, double boardHeight)
{
    const double d = std::max(boardWidth, boardHeight);
    if (d <= 60)
        return BoardUnit::Inch;
    if (d <= 1500)
        return BoardUnit::Millimetre;
    return BoardUnit::Mil;
}

QString UnitName(BoardUnit unit)
{
    switch (unit) {
    case BoardUnit::Inch:
        return QStringLiteral("inch");
    case BoardUnit::Mil:
        return QStringLiteral("mil");
    case BoardUnit::Millimetre:
        return QStringLiteral("mm");
    }
    return {};
}

std::optional<BoardUnit> UnitNamed(const QString& name)
{
    for (BoardUnit unit : {BoardUnit::Inch, BoardUnit::Mil, BoardUnit::Millimetre})
        if (name == UnitName(unit))
            return unit;
    return std::nullopt;
}

double ConvertLength(double value, BoardUnit from, BoardUnit to)
{
    if (from == to)
        return value;
    const double a = double(TenthMicrons(from)), b = double(TenthMicrons(to));
    // A value with few decimals (0.1, 2.54) goes through its exact multiple of a power of
    // ten, so the result is the one rounding of the true quotient.
    for (double scale = 1; scale <= 1e9; scale *= 10) {
        const double whole = value * scale;
        if (whole == std::round(whole) && std::fabs(whole * a) < ExactWhole && scale * b < ExactWhole)
            return (whole * a) / (scale * b);
    }
    return value * a / b;
}

double ConvertDecimal(QStringView digits, BoardUnit from, BoardUnit to)
{
    // The digits as a whole number and a power of ten, while they fit exactly.
    double whole = 0, scale = 1;
    bool exact = true, fraction = false;
    for (QChar c : digits) {
        if (c == QLatin1Char('.')) {
            fraction = true;
            continue;
        }
        whole = whole * 10 + (c.unicode() - '0');
        if (fraction)
            scale *= 10;
        exact = exact && whole < ExactWhole && scale < ExactWhole;
    }
    const double a = double(TenthMicrons(from)), b = double(TenthMicrons(to));
    if (exact && whole * a < ExactWhole && scale * b < ExactWhole)
        return (whole * a) / (scale * b);
    return digits.toDouble() * a / b;
}

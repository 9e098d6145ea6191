// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/probe_size.h"

namespace {

// Takes ASCII digits alone; QChar::isDigit would also accept the digits of other scripts.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

std::optional<double> ProbeSizeOfType(QStringView type, BoardUnit unit)
{
    qsizetype start = 0;
    while (start < type.size() && !IsDigit(type[start]))
        ++start;
    if (start == type.size())
        return std::nullopt;
    qsizetype end = start;
    while (end < type.size() && IsDigit(type[end]))
        ++end;
    // A decimal part is a point with a digit after it; "5." is the number 5.
    if (end + 1 < type.size() && type[end] == QLatin1Char('.') && IsDigit(type[end + 1])) {
        // The test above has seen the point and one digit, so both are passed at once.
        end += 2;
        while (end < type.size() && IsDigit(type[end]))
            ++end;
    }
    qsizetype after = end;
    while (after < type.size() && type[after].isSpace())
        ++after;
    // Past the end of the text mid() gives an empty view, so a bare number reads as mils. For
    // "P1.27 mm" start is 1, end 5 and after 6.
    const bool millimetres = type.mid(after, 2).compare(QLatin1String("MM"), Qt::CaseInsensitive) == 0;
    return ConvertDecimal(type.mid(start, end - start), millimetres ? BoardUnit::Millimetre : BoardUnit::Mil,
                          unit);
}

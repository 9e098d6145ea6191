// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/compare_units.h"

#include "fixture_check/pin_spacing.h"

namespace {

QString InUnit(BoardUnit unit)
{
    switch (unit) {
    case BoardUnit::Inch:
        return QStringLiteral("in inches");
    case BoardUnit::Mil:
        return QStringLiteral("in mil");
    case BoardUnit::Millimetre:
        return QStringLiteral("in mm");
    }
    return {};
}

QString Verb(bool guessed)
{
    return guessed ? QStringLiteral("seems to be") : QStringLiteral("is");
}

} // namespace

QString UnitWarning(BoardUnit a, bool aGuessed, BoardUnit b, bool bGuessed)
{
    // One verb serves both boards when both units are known alike.
    const QString ofA = aGuessed == bGuessed ? InUnit(a) : Verb(aGuessed) + QLatin1Char(' ') + InUnit(a);
    return QStringLiteral("B %1 %2, A %3: places are compared as stored").arg(Verb(bGuessed), InUnit(b), ofA);
}

QStringList UnitWarnings(const BoardModel& a, const BoardModel& b)
{
    // As the fixture check finds them, without taking the rest of what it reads.
    const FoundUnit unitA = FindBoardUnit(a), unitB = FindBoardUnit(b);
    if (unitA.unit == unitB.unit)
        return {};
    return {UnitWarning(unitA.unit, !unitA.stated, unitB.unit, !unitB.stated)};
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/compare_summary.h"

#include <QLocale>
#include <algorithm>

namespace {

// Puts the differences of two boards into one English sentence, counting changed nails by the
// flags they carry.
qsizetype CountWith(const std::vector<ChangedRecord>& changed, Change change)
{
    // A record counts under each flag it has: a nail both moved and on another net adds one to
    // both figures.
    return std::count_if(changed.begin(), changed.end(), [change](const ChangedRecord& c) { return c.changes & change; });
}

} // namespace

QString CompareSummaryLine(const BoardDifferences& d)
{
    // US English whatever the system's locale, so 1234 reads "1,234".
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto count = [&english](qsizetype n) { return english.toString(qlonglong(n)); };
    const qsizetype added = qsizetype(d.nailsAdded.size());
    const qsizetype lost = d.coverage.lostNets.size();
    // One arg call fills all the markers in a single pass, so a percent sign in a coverage figure
    // is not taken for a marker.
    return QStringLiteral("B: %1 %2 added, %3 removed, %4 moved, %5 on another net; coverage %6 \u2192 %7, "
                          "%8 %9 no longer reached")
        .arg(count(added), added == 1 ? QStringLiteral("nail") : QStringLiteral("nails"),
             count(qsizetype(d.nailsRemoved.size())), count(CountWith(d.nailsChanged, Moved)),
             count(CountWith(d.nailsChanged, Net)), d.coverage.figureA, d.coverage.figureB, count(lost),
             lost == 1 ? QStringLiteral("net") : QStringLiteral("nets"));
}

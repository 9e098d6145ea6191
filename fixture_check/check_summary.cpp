// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/check_summary.h"

#include <QLocale>

namespace {

QString Count(int64_t n)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(n));
}

QString Counted(int64_t n, const QString& one, const QString& many)
{
    return Count(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

} // namespace

QString RuleLabel(Rule rule, int64_t count)
{
    switch (rule) {
    case Rule::Pitch:
        return QStringLiteral("pitch");
    case Rule::Outside:
        return QStringLiteral("off the board");
    case Rule::Edge:
        return QStringLiteral("edge");
    case Rule::OtherNet:
        return QStringLiteral("on another net");
    case Rule::DuplicateName:
        return count == 1 ? QStringLiteral("duplicate name") : QStringLiteral("duplicate names");
    case Rule::UnknownType:
        return QStringLiteral("of unknown type");
    }
    return {};
}

QString RuleTitle(Rule rule)
{
    switch (rule) {
    case Rule::Pitch:
        return QStringLiteral("Pitch");
    case Rule::Outside:
        return QStringLiteral("Off the board");
    case Rule::Edge:
        return QStringLiteral("Edge");
    case Rule::OtherNet:
        return QStringLiteral("On another net");
    case Rule::DuplicateName:
        return QStringLiteral("Duplicate name");
    case Rule::UnknownType:
        return QStringLiteral("Unknown type");
    }
    return {};
}

QString CheckSummaryLine(const CheckBoard& board, const CheckResult& result)
{
    QString line = Counted(int64_t(board.nails.size()), QStringLiteral("nail"), QStringLiteral("nails")) +
                   QStringLiteral(", ") +
                   Counted(int64_t(result.probeTypes.size()), QStringLiteral("probe type"),
                           QStringLiteral("probe types")) +
                   QStringLiteral(": ");
    if (result.findings.empty())
        line += QStringLiteral("no findings");
    else
        line += Counted(int64_t(result.findings.size()), QStringLiteral("finding"), QStringLiteral("findings"));
    QStringList parts;
    for (Rule rule : Rules)
        if (const int64_t n = result.counts[size_t(rule)])
            parts << Count(n) + QLatin1Char(' ') + RuleLabel(rule, n);
    if (!parts.isEmpty())
        line += QStringLiteral(": ") + parts.join(QStringLiteral(", "));
    if (!result.complete)
        line += QStringLiteral(" (stopped at %1 findings of one rule: the list is not whole)")
                    .arg(Count(int64_t(MaxFindingsPerRule)));
    return line;
}

QStringList FindingNails(const CheckBoard& board, const Finding& finding)
{
    QStringList names{board.Nail(board.nails[finding.nail]).nail};
    if (finding.rule == Rule::Pitch)
        names << board.Nail(board.nails[finding.other]).nail;
    return names;
}

QString FindingDetail(const CheckBoard& board, const Finding& finding)
{
    const NailRecord& nail = board.Nail(board.nails[finding.nail]);
    switch (finding.rule) {
    case Rule::Pitch:
        return QStringLiteral("types %1 and %2").arg(nail.type, board.Nail(board.nails[finding.other]).type);
    case Rule::Outside:
        return QStringLiteral("outside the outline's extent");
    case Rule::Edge:
        return QStringLiteral("near the outline");
    case Rule::OtherNet: {
        const PinRecord& pin = FindingPin(board, finding);
        return QStringLiteral("nail on %1, pin %2 on %3").arg(nail.netName, PinLabel(pin), pin.net);
    }
    case Rule::DuplicateName:
        return QStringLiteral("held by %1 nails").arg(Count(finding.other));
    case Rule::UnknownType:
        return QStringLiteral("type \"%1\", checked with the default probe size").arg(nail.type);
    }
    return {};
}

bool HasDistance(Rule rule)
{
    return rule == Rule::Pitch || rule == Rule::Edge || rule == Rule::OtherNet;
}

QString LengthText(double length)
{
    return QString::number(length, 'g', 10);
}

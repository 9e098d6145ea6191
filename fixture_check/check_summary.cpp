// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/check_summary.h"

#include <QLocale>
#include <iterator>

namespace {

// Puts a check's result into words: a summary line, and the names, detail and lengths of single
// findings. The fixed wording comes from one table indexed by the rule's value, and the rest is
// read through the board from the model's records. Counts are grouped the US way whatever the
// system's locale, so 60000 reads "60,000" everywhere.
QString Count(int64_t n)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(n));
}

// Zero takes the plural: "0 nails".
QString Counted(int64_t n, const QString& one, const QString& many)
{
    return Count(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

// What each rule is called, in the order of Rules.
struct RuleWords {
    const char* name;  // for scripts
    const char* title; // a heading
    const char* one;   // after a count of one
    const char* many;  // after any other count
};
// A rule's value is its index here, so a new rule needs its row at the same position.
constexpr RuleWords Words[] = {
    {"pitch", "Pitch", "pitch", "pitch"},
    {"outside", "Off the board", "off the board", "off the board"},
    {"edge", "Edge", "edge", "edge"},
    {"other-net", "On another net", "on another net", "on another net"},
    {"duplicate-name", "Duplicate name", "duplicate name", "duplicate names"},
    {"unknown-type", "Unknown type", "of unknown type", "of unknown type"},
};
// This catches a missing row but not two rows swapped.
static_assert(std::size(Words) == Rules.size());

const RuleWords& WordsFor(Rule rule)
{
    return Words[size_t(rule)];
}

} // namespace

QString RuleName(Rule rule)
{
    return QString::fromLatin1(WordsFor(rule).name);
}

QString RuleLabel(Rule rule, int64_t count)
{
    return QString::fromLatin1(count == 1 ? WordsFor(rule).one : WordsFor(rule).many);
}

QString RuleTitle(Rule rule)
{
    return QString::fromLatin1(WordsFor(rule).title);
}

// The total is the size of the findings list, while the parts come from the counts kept for each
// rule; a rule with a count of zero is left out.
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
    QStringList stopped;
    // A rule cut short is named by its script name, with the count it had reached.
    for (Rule rule : Rules)
        if (result.truncated[size_t(rule)])
            stopped << QStringLiteral("%1: stopped at %2").arg(RuleName(rule), Count(result.counts[size_t(rule)]));
    if (!stopped.isEmpty())
        line += QStringLiteral("; ") + stopped.join(QStringLiteral("; "));
    return line;
}

// Only for a pitch finding is `other` used here as a second nail's index; a duplicate name keeps a
// count in the same field, which must not index the nails.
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
        // Both texts go into one arg call, so a "%2" inside a type's name is not taken for a
        // placeholder.
        return QStringLiteral("types %1 and %2").arg(nail.type, board.Nail(board.nails[finding.other]).type);
    case Rule::Outside:
        return QStringLiteral("outside the outline");
    case Rule::Edge:
        return QStringLiteral("near the outline");
    case Rule::OtherNet: {
        // The pin is found by FindingPin, not through `other` as a nail.
        const PinRecord& pin = FindingPin(board, finding);
        return QStringLiteral("nail on %1, pin %2 on %3").arg(nail.netName, PinLabel(pin), pin.net);
    }
    case Rule::DuplicateName:
        // Here `other` is how many nails share the name.
        return QStringLiteral("held by %1 nails").arg(Count(finding.other));
    case Rule::UnknownType:
        return QStringLiteral("type \"%1\", checked with the default probe size").arg(nail.type);
    }
    return {};
}

// The findings table leaves distance and limit blank where this is false.
bool HasDistance(Rule rule)
{
    return rule == Rule::Pitch || rule == Rule::Edge || rule == Rule::OtherNet;
}

QString UnitRemark(const CheckSettings& settings)
{
    // The file's own unit takes precedence if both flags are set.
    if (settings.unitFromFile)
        return QStringLiteral("read from the file");
    if (settings.unitGuessed)
        return QStringLiteral("guessed from the board's pins or size");
    return {};
}

QString LengthText(double length)
{
    // Trailing zeros are dropped and rounding noise goes: 0.1 + 0.2 gives "0.3". From ten thousand
    // million up the text turns to exponent form.
    return QString::number(length, 'g', 10);
}

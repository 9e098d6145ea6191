// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/inspect/proposal_report.h"

#include "fixture_check/check_summary.h"
#include "lists/csv.h"
#include "proposals/proposal_summary.h"
#include "tools/inspect/model_json.h"

namespace {

// Turns one finished run of nail proposals into text for people, a JSON object or CSV rows, each
// returned as bytes. The three writers only read the run and do not depend on one another; they
// share the side names, so a side is spelled the same in each. A proposal refers to its probe type
// by index into the run's type list, and no writer checks that index, so it has to be in range.
// Pin labels are looked up in the run's board, which therefore has to be the one the proposals
// belong to.
QString SideName(bool top)
{
    return top ? QStringLiteral("top") : QStringLiteral("bottom");
}

// Bottom leaves the switch for the shared return at the end, which also keeps a return on the path
// of a value that matches no case.
QStringList SideNames(ProbeSides sides)
{
    switch (sides) {
    case ProbeSides::Top:
        return {QStringLiteral("top")};
    case ProbeSides::Both:
        return {QStringLiteral("bottom"), QStringLiteral("top")};
    case ProbeSides::Bottom:
        break;
    }
    return {QStringLiteral("bottom")};
}

// LengthText is not told the unit, so the length must already be in settings.unit; the name is
// only appended.
QString Length(double length, const CheckSettings& settings)
{
    return LengthText(length) + QLatin1Char(' ') + UnitName(settings.unit);
}

QByteArray Point(double x, double y)
{
    return "{\"x\": " + ExactNumber(x) + ", \"y\": " + ExactNumber(y) + "}";
}

} // namespace

QByteArray ProposalSummary(const ProposalRun& run)
{
    const CheckSettings& s = run.settings;
    const Proposals& p = run.proposals;
    QByteArray out;
    // Pads the label to 22 characters so the values start in one column: "Board unit" has 10 and
    // gets 12 spaces. A longer label would be kept whole and push its value to the right.
    auto line = [&out](const char* label, const QString& value) {
        out += QByteArray(label).leftJustified(22, ' ') + value.toUtf8() + '\n';
    };
    const QString remark = UnitRemark(s);
    line("Board unit", UnitName(s.unit) + (remark.isEmpty() ? QString() : QStringLiteral(", ") + remark));
    line("Edge clearance", Length(s.edge, s));
    line("Touch radius", Length(s.touch, s));
    line("Default probe size", Length(s.defaultProbe, s));
    line("Probe sides", SideNames(p.sides).join(QStringLiteral(", ")));
    line("Probe types", QString::number(p.probeTypes.size()));
    for (const ProposalProbe& type : p.probeTypes)
        out += "  " + (type.type.isEmpty() ? QByteArray("(default)") : type.type.toUtf8()) + "  " +
               Length(type.size, s).toUtf8() + '\n';
    line("Summary", ProposalSummaryLine(p, run.balance, s.unit));
    line("Proposed", QString::number(p.proposed.size()));
    for (const Proposal& n : p.proposed)
        out += "  " + n.nail.toUtf8() + "  " + n.net.toUtf8() + "  " + SideName(n.top).toUtf8() + "  " +
               PinLabel(ProposalPin(run.board, n)).toUtf8() + "  at " + LengthText(n.x).toUtf8() + ", " +
               LengthText(n.y).toUtf8() + "  " + p.probeTypes[n.probe].type.toUtf8() + '\n';
    line("Unreachable", QString::number(p.unreachable.size()));
    for (const UnreachableNet& net : p.unreachable) {
        // Reasons that count zero are left out here, and with none left the colon goes too. The
        // JSON writer lists them all.
        QStringList reasons;
        for (MissReason reason : MissReasons)
            if (const int count = net.reasons[size_t(reason)])
                reasons << QStringLiteral("%1 %2").arg(MissReasonName(reason)).arg(count);
        out += "  " + net.net.toUtf8() + "  " + QByteArray::number(net.candidates) +
               (net.candidates == 1 ? " candidate" : " candidates") +
               (reasons.isEmpty() ? QByteArray() : ": " + reasons.join(QStringLiteral(", ")).toUtf8()) + '\n';
    }
    return out;
}

// The JSON is put together by hand, so every text value has to go through JsonString, which adds
// the quotes.
QByteArray ProposalJson(const ProposalRun& run)
{
    const CheckSettings& s = run.settings;
    const Proposals& p = run.proposals;
    QByteArray out = "{\n";
    out += "  \"unit\": " + JsonString(UnitName(s.unit)) + ",\n";
    // The QByteArray around the choice is needed, since + cannot join two plain C strings.
    out += "  \"unitGuessed\": " + QByteArray(s.unitGuessed ? "true" : "false") + ",\n";
    out += "  \"limits\": {\"edge\": " + ExactNumber(s.edge) + ", \"touch\": " + ExactNumber(s.touch) +
           ", \"defaultProbe\": " + ExactNumber(s.defaultProbe) + "},\n";
    out += "  \"sides\": " + JsonStrings(SideNames(p.sides)) + ",\n";
    out += "  \"probeTypes\": [";
    // The separator goes before each entry but the first, because JSON allows no comma after the
    // last one.
    for (size_t i = 0; i < p.probeTypes.size(); ++i)
        out += QByteArray(i ? ", " : "") + "{\"type\": " + JsonString(p.probeTypes[i].type) +
               ", \"size\": " + ExactNumber(p.probeTypes[i].size) + "}";
    out += "],\n  \"proposed\": [";
    for (size_t i = 0; i < p.proposed.size(); ++i) {
        const Proposal& n = p.proposed[i];
        const ProposalProbe& type = p.probeTypes[n.probe];
        out += (i ? ",\n    " : "\n    ");
        out += "{\"nail\": " + JsonString(n.nail) + ", \"net\": " + JsonString(n.net) +
               ", \"side\": " + JsonString(SideName(n.top)) + ", \"x\": " + ExactNumber(n.x) +
               ", \"y\": " + ExactNumber(n.y) + ", \"type\": " + JsonString(type.type) +
               ", \"size\": " + ExactNumber(type.size) +
               ", \"pin\": " + JsonString(PinLabel(ProposalPin(run.board, n))) + "}";
    }
    // An empty list closes on the line it was opened on, as []; otherwise the bracket gets a line
    // of its own.
    out += p.proposed.empty() ? "],\n" : "\n  ],\n";
    out += "  \"unreachable\": [";
    for (size_t i = 0; i < p.unreachable.size(); ++i) {
        const UnreachableNet& net = p.unreachable[i];
        out += (i ? ",\n    " : "\n    ");
        out += "{\"net\": " + JsonString(net.net) + ", \"candidates\": " + QByteArray::number(net.candidates) +
               ", \"reasons\": {";
        // Writes every reason, zeros included, so each net has the same keys. Comparing with the
        // front entry decides where the comma goes.
        for (MissReason reason : MissReasons)
            out += (reason == MissReasons.front() ? "" : ", ") + JsonString(MissReasonName(reason)) + ": " +
                   QByteArray::number(net.reasons[size_t(reason)]);
        out += "}}";
    }
    out += p.unreachable.empty() ? "],\n" : "\n  ],\n";
    out += "  \"balance\": [";
    // The comma depends on the side and not on a position: the top entry opens the list without
    // one. The array must therefore hold top first and bottom second, or the JSON breaks.
    for (const SideBalance& side : run.balance)
        out += QByteArray(side.top ? "\n    " : ",\n    ") + "{\"side\": " + JsonString(SideName(side.top)) +
               ", \"nails\": " + QByteArray::number(side.nails) + ", \"forceOz\": " + ExactNumber(side.forceOz) +
               ", \"centroid\": " + Point(side.centroidX, side.centroidY) +
               ", \"offset\": " + Point(side.offsetX, side.offsetY) + "}";
    out += "\n  ],\n";
    out += "  \"counts\": {\"unreachedNets\": " + QByteArray::number(p.netsToReach) +
           ", \"proposed\": " + QByteArray::number(qlonglong(p.proposed.size())) +
           ", \"unreachable\": " + QByteArray::number(qlonglong(p.unreachable.size())) + "}\n}\n";
    return out;
}

// Each text field is written as a CSV row of its own and loses its last byte, the line end, so
// this relies on SpreadsheetCsvLine ending a row with exactly one byte.
QByteArray ProposalCsv(const ProposalRun& run)
{
    // The board's texts kept from being read as formulas, the numbers left numbers even
    // when negative.
    const auto text = [](const QString& field) { return SpreadsheetCsvLine({field}).chopped(1); };
    // The byte order mark tells spreadsheets that the text is UTF-8. The headings must stay in the
    // order in which the loop below joins the fields.
    QByteArray out = Utf8ByteOrderMark + SpreadsheetCsvLine({"Net", "Name", "X", "Y", "Side", "Type", "Pin"});
    for (const Proposal& n : run.proposals.proposed)
        out += text(n.net) + ',' + text(n.nail) + ',' + ExactNumber(n.x) + ',' + ExactNumber(n.y) + ',' +
               SideName(n.top).toUtf8() + ',' + text(run.proposals.probeTypes[n.probe].type) + ',' +
               text(PinLabel(ProposalPin(run.board, n))) + '\n';
    return out;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/inspect/check_report.h"

#include "fixture_check/check_summary.h"
#include "lists/csv.h"
#include "tools/inspect/model_json.h"

namespace {

// Writes the result of a fixture check in three forms: aligned text for people, a JSON object, and
// a CSV table with one row for each finding. All three take a CheckRun, which holds only
// references, so the board, settings and result must outlive the call. Which members of a finding
// are used depends on its rule, so the rule is tested before a side, distance, pin or count is
// written. JSON and CSV give lengths through ExactNumber, while the text form uses LengthText.
const char* SideName(bool top)
{
    return top ? "top" : "bottom";
}

// The keys vary with the rule, so a reader of the JSON must expect some to be absent. A duplicate
// name has a count but no side, and only an OtherNet finding names a pin and the two nets.
QByteArray FindingJson(const CheckBoard& board, const Finding& f)
{
    QByteArray out = "{\"rule\": " + JsonString(RuleName(f.rule));
    if (f.rule != Rule::DuplicateName)
        out += ", \"side\": \"" + QByteArray(SideName(f.top)) + "\"";
    out += ", \"nails\": " + JsonStrings(FindingNails(board, f));
    if (HasDistance(f.rule))
        out += ", \"distance\": " + ExactNumber(f.distance) + ", \"limit\": " + ExactNumber(f.limit);
    // `f.nail` is a position in `board.nails`, and the entry there leads on to the record, so it
    // takes two steps.
    const NailRecord& nail = board.Nail(board.nails[f.nail]);
    if (f.rule == Rule::OtherNet) {
        const PinRecord& pin = FindingPin(board, f);
        out += ", \"net\": " + JsonString(nail.netName) + ", \"pin\": " + JsonString(PinLabel(pin)) +
               ", \"pinNet\": " + JsonString(pin.net);
    }
    // For this rule `other` is written as a plain number, the count, and not looked up as a
    // record.
    if (f.rule == Rule::DuplicateName)
        out += ", \"count\": " + QByteArray::number(f.other);
    if (f.rule == Rule::UnknownType)
        out += ", \"type\": " + JsonString(nail.type);
    return out + "}";
}

QString Unit(const CheckSettings& settings)
{
    return UnitName(settings.unit);
}

QString Length(double length, const CheckSettings& settings)
{
    return LengthText(length) + QLatin1Char(' ') + Unit(settings);
}

} // namespace

QByteArray CheckSummary(const CheckRun& run)
{
    const CheckSettings& s = run.settings;
    QByteArray out;
    // Labels are padded to 22 characters so the values line up. The longest, "Default probe size",
    // has 18; a label over 22 would not be cut but would push its value to the right.
    auto line = [&out](const char* label, const QString& value) {
        out += QByteArray(label).leftJustified(22, ' ') + value.toUtf8() + '\n';
    };
    const QString remark = UnitRemark(s);
    line("Board unit", Unit(s) + (remark.isEmpty() ? QString() : QStringLiteral(", ") + remark));
    line("Edge clearance", Length(s.edge, s));
    line("Touch radius", Length(s.touch, s));
    line("Default probe size", Length(s.defaultProbe, s));
    line("Probe types", QString::number(run.result.probeTypes.size()));
    // A type "P75" without a size and with one nail, not marked implausible or given by hand,
    // reads "  P75  unknown, 1 nail".
    for (const ProbeType& type : run.result.probeTypes)
        out += "  " + type.type.toUtf8() + "  " +
               (type.size ? Length(*type.size, s) : QStringLiteral("unknown")).toUtf8() +
               (type.byHand ? " (given)" : "") + (type.implausible ? ", implausible: over 500 mil" : "") + ", " +
               QByteArray::number(type.nails) + (type.nails == 1 ? " nail\n" : " nails\n");
    line("Summary", CheckSummaryLine(run.board, run.result));
    for (const Finding& f : run.result.findings) {
        QString text = RuleName(f.rule);
        if (f.rule != Rule::DuplicateName)
            text += QLatin1Char(' ') + QString::fromLatin1(SideName(f.top));
        text += QLatin1Char(' ') + FindingNails(run.board, f).join(QLatin1Char(' '));
        // Only rules that measure something show the "distance < limit" part; for the others the
        // two numbers are left out.
        if (HasDistance(f.rule))
            text += QStringLiteral(" %1 < %2").arg(LengthText(f.distance), LengthText(f.limit));
        text += QStringLiteral(": ") + FindingDetail(run.board, f);
        out += "  " + text.toUtf8() + '\n';
    }
    return out;
}

QByteArray CheckJson(const CheckRun& run)
{
    const CheckSettings& s = run.settings;
    const CheckResult& r = run.result;
    QByteArray out = "{\n";
    out += "  \"unit\": " + JsonString(Unit(s)) + ",\n";
    out += "  \"unitGuessed\": " + QByteArray(s.unitGuessed ? "true" : "false") + ",\n";
    out += "  \"limits\": {\"edge\": " + ExactNumber(s.edge) + ", \"touch\": " + ExactNumber(s.touch) +
           ", \"defaultProbe\": " + ExactNumber(s.defaultProbe) + "},\n";
    out += "  \"probeTypes\": [";
    for (size_t i = 0; i < r.probeTypes.size(); ++i) {
        const ProbeType& type = r.probeTypes[i];
        // The comma goes before each entry but the first, since JSON allows none after the last.
        out += (i ? ",\n    " : "\n    ");
        out += "{\"type\": " + JsonString(type.type) +
               ", \"size\": " + (type.size ? ExactNumber(*type.size) : QByteArray("null")) +
               ", \"nails\": " + QByteArray::number(type.nails) +
               ", \"implausible\": " + (type.implausible ? "true" : "false") + "}";
    }
    // An empty list closes on its own line as "[],"; otherwise the bracket goes on a new line
    // below the entries.
    out += r.probeTypes.empty() ? "],\n" : "\n  ],\n";
    out += "  \"findings\": [";
    for (size_t i = 0; i < r.findings.size(); ++i)
        out += (i ? ",\n    " : "\n    ") + FindingJson(run.board, r.findings[i]);
    out += r.findings.empty() ? "],\n" : "\n  ],\n";
    out += "  \"counts\": {";
    // Every rule in Rules gets a key, even with a count of 0. `counts` is indexed by the rule's
    // numeric value, so the enum's values must stay within that array.
    for (Rule rule : Rules)
        out += (rule == Rules.front() ? "" : ", ") + JsonString(RuleName(rule)) + ": " +
               QByteArray::number(qlonglong(r.counts[size_t(rule)]));
    out += "},\n";
    // Names the rules whose findings were cut short, so a reader can tell that the list above is
    // not complete for them.
    QStringList stopped;
    for (Rule rule : Rules)
        if (r.truncated[size_t(rule)])
            stopped << RuleName(rule);
    return out + "  \"truncated\": " + JsonStrings(stopped) + "\n}\n";
}

QByteArray CheckCsv(const CheckRun& run)
{
    // The order of these eleven names must match the order of the cells in each row below.
    QByteArray out = CsvLine({"rule", "side", "nail", "otherNail", "distance", "limit", "net", "pin", "pinNet",
                              "count", "type"});
    for (const Finding& f : run.result.findings) {
        const QStringList nails = FindingNails(run.board, f);
        const NailRecord& nail = run.board.Nail(run.board.nails[f.nail]);
        const bool otherNet = f.rule == Rule::OtherNet;
        // The pin is looked up only for an OtherNet finding; for other rules the null pointer
        // leaves its two cells empty.
        const PinRecord* pin = otherNet ? &FindingPin(run.board, f) : nullptr;
        const auto number = [](double v) { return QString::fromUtf8(ExactNumber(v)); };
        // Cells that do not apply are written empty instead of being dropped, so each row keeps
        // its eleven columns. value(1) gives an empty text when the finding has a single nail.
        out += CsvLine({RuleName(f.rule),
                        f.rule == Rule::DuplicateName ? QString() : QString::fromLatin1(SideName(f.top)),
                        nails.value(0), nails.value(1), HasDistance(f.rule) ? number(f.distance) : QString(),
                        HasDistance(f.rule) ? number(f.limit) : QString(), otherNet ? nail.netName : QString(),
                        pin ? PinLabel(*pin) : QString(), pin ? pin->net : QString(),
                        f.rule == Rule::DuplicateName ? QString::number(f.other) : QString(),
                        f.rule == Rule::UnknownType ? nail.type : QString()});
    }
    return out;
}

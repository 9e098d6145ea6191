// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/inspect/compare_report.h"

#include "compare/compare_summary.h"
#include "lists/csv.h"
#include "tools/inspect/model_json.h"

namespace {

// Writes the differences between two boards, a and b, as text, JSON or CSV. Nails and pins go
// through the same functions, with a Kind supplying how a record is named and which fields
// describe it. A RecordRef has meaning only with the board it came from: added records are read
// from b, removed ones from a, and changed ones from both. Parts and nets are plain names and take
// simpler paths. State values are turned into text once, in NailFields and PinFields, and each
// output form arranges them in its own way.
QString Number(double v)
{
    return QString::fromUtf8(ExactNumber(v));
}

QString Side(bool top)
{
    return top ? QStringLiteral("top") : QStringLiteral("bottom");
}

// A nail's or a pin's state on one board, field by field, named as the JSON names them.
using Fields = QList<std::pair<const char*, QString>>;

// The position comes from NailPlace and not from the record itself, and the side from the
// reference. The names are matched as text by FieldsJson and StateColumns, so a renamed or new
// field has to be changed there too.
Fields NailFields(const BoardContents& board, RecordRef ref)
{
    const NailRecord& nail = NailOf(board, ref);
    const FilePlace& place = NailPlace(board, ref);
    return {{"x", Number(place.x)},    {"y", Number(place.y)},     {"side", Side(ref.top)},
            {"net", nail.netName},     {"type", nail.type},        {"grid", nail.grid}};
}

// A pin has a layer where a nail has a side, and no type or grid.
Fields PinFields(const BoardContents& board, RecordRef ref)
{
    const PinRecord& pin = PinOf(board, ref);
    const FilePlace& place = PinPlace(board, ref);
    return {{"x", Number(place.x)}, {"y", Number(place.y)}, {"layer", QString::number(pin.layer)}, {"net", pin.net}};
}

QByteArray FieldsJson(const Fields& fields)
{
    QByteArray out = "{";
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const auto& [name, value] = fields[i];
        // The values are already text, so the name decides whether one is written bare or quoted:
        // "layer": 1 but "side": "top". A new numeric field must be added here or it comes out as
        // a string.
        const bool number = qstrcmp(name, "x") == 0 || qstrcmp(name, "y") == 0 || qstrcmp(name, "layer") == 0;
        out += (i ? ", \"" : "\"") + QByteArray(name) + "\": " + (number ? value.toUtf8() : JsonString(value));
    }
    return out + "}";
}

// What the differences list: nails and pins by the names of their records on either board.
struct Kind {
    const char* name; // "nail", "pin"
    // Both functions need the board that the reference belongs to; the other board would give a
    // different record.
    QString (*label)(const BoardContents&, RecordRef);
    Fields (*fields)(const BoardContents&, RecordRef);
};

// Lambdas without captures turn into plain function pointers, which is what Kind holds.
const Kind Nails{"nail", [](const BoardContents& board, RecordRef ref) { return NailOf(board, ref).nail; },
                 NailFields};
const Kind Pins{"pin", [](const BoardContents& board, RecordRef ref) { return PinLabel(PinOf(board, ref)); },
                PinFields};

QStringList Labels(const BoardContents& board, const Kind& kind, const std::vector<RecordRef>& refs)
{
    QStringList list;
    for (const RecordRef& ref : refs)
        list << kind.label(board, ref);
    return list;
}

// The caller passes the three lists of the same kind as `kind`, since its functions are used to
// read all of them.
QByteArray RecordsJson(const CompareRun& run, const Kind& kind, const std::vector<RecordRef>& added,
                       const std::vector<RecordRef>& removed, const std::vector<ChangedRecord>& changed)
{
    QByteArray out = "{\n    \"added\": " + JsonStrings(Labels(run.b, kind, added)) + ",\n    \"removed\": " + JsonStrings(Labels(run.a, kind, removed)) +
                     ",\n    \"changed\": [";
    // A changed record is named as on board a. "from" then holds its whole state on a and "to" its
    // state on b, including the fields that did not change.
    for (size_t i = 0; i < changed.size(); ++i) {
        const ChangedRecord& c = changed[i];
        out += (i ? ",\n      {\"" : "\n      {\"") + QByteArray(kind.name) +
               "\": " + JsonString(kind.label(run.a, c.a)) + ", \"changes\": " + JsonStrings(ChangeNames(c.changes)) +
               ", \"distance\": " + ExactNumber(c.distance) + ", \"from\": " + FieldsJson(kind.fields(run.a, c.a)) +
               ", \"to\": " + FieldsJson(kind.fields(run.b, c.b)) + "}";
    }
    return out + (changed.empty() ? "]\n  }" : "\n    ]\n  }");
}

// Nineteen columns: five that describe the difference, seven for the state on a and seven for the
// state on b. The row builders below count on this layout.
const QStringList CsvHeader{"kind",     "name",    "difference", "changes",  "distance", "fromX",
                            "fromY",    "fromSide", "fromLayer", "fromNet",  "fromType", "fromGrid",
                            "toX",      "toY",     "toSide",     "toLayer",  "toNet",    "toType",
                            "toGrid"};

// The six state columns of one board: x, y, side, layer, net, type, grid.
QStringList StateColumns(const Fields& fields)
{
    // Starts as seven empty cells, so a field the kind lacks stays empty: the layer for a nail,
    // and the side, type and grid for a pin.
    QStringList columns(7);
    // This order has to match the from and to groups of CsvHeader, because cells are placed by
    // position.
    static const char* const names[] = {"x", "y", "side", "layer", "net", "type", "grid"};
    for (const auto& [name, value] : fields)
        for (int k = 0; k < 7; ++k)
            if (qstrcmp(name, names[k]) == 0)
                columns[k] = value;
    return columns;
}

void RecordsCsv(QByteArray& out, const CompareRun& run, const Kind& kind, const std::vector<RecordRef>& added,
                const std::vector<RecordRef>& removed, const std::vector<ChangedRecord>& changed)
{
    const QString name = QString::fromLatin1(kind.name);
    // Seven empty cells stand for the board on which the record does not exist. For an added
    // record they fill the from group, for a removed one the to group, so either way a row has 5 +
    // 7 + 7 = 19 cells.
    const QStringList none(7);
    for (const RecordRef& ref : added)
        out += CsvLine(QStringList{name, kind.label(run.b, ref), "added", "", ""} + none +
                       StateColumns(kind.fields(run.b, ref)));
    for (const RecordRef& ref : removed)
        out += CsvLine(QStringList{name, kind.label(run.a, ref), "removed", "", ""} +
                       StateColumns(kind.fields(run.a, ref)) + none);
    // Several changes share one cell, parted by spaces, so the number of columns does not depend
    // on how many there are.
    for (const ChangedRecord& c : changed)
        out += CsvLine(QStringList{name, kind.label(run.a, c.a), "changed", ChangeNames(c.changes).join(' '),
                                   Number(c.distance)} +
                       StateColumns(kind.fields(run.a, c.a)) + StateColumns(kind.fields(run.b, c.b)));
}

void NamesCsv(QByteArray& out, const char* kind, const char* difference, const QStringList& names)
{
    // Three cells are filled and the other 19 - 3 = 16 left empty, so parts and nets fit into the
    // same table as nails and pins.
    for (const QString& name : names)
        out += CsvLine(QStringList{QString::fromLatin1(kind), name, QString::fromLatin1(difference)} +
                       QStringList(qsizetype(CsvHeader.size()) - 3));
}

void NamesText(QByteArray& out, const char* heading, const QStringList& names)
{
    // An empty list writes nothing, not even its heading. Two added parts give "Parts added (2)"
    // and then a line for each.
    if (names.isEmpty())
        return;
    out += QByteArray(heading) + " (" + QByteArray::number(names.size()) + ")\n";
    for (const QString& name : names)
        out += "  " + name.toUtf8() + '\n';
}

void ChangedText(QByteArray& out, const CompareRun& run, const char* heading, const Kind& kind,
                 const std::vector<ChangedRecord>& changed)
{
    if (changed.empty())
        return;
    out += QByteArray(heading) + " (" + QByteArray::number(qlonglong(changed.size())) + ")\n";
    // Only the values are written, without their names, so their meaning rests on the order in the
    // field lists: x, y, layer, net for a pin.
    const auto state = [](const Fields& fields) {
        QStringList values;
        for (const auto& field : fields)
            values << field.second;
        return values.join(QStringLiteral(", ")).toUtf8();
    };
    for (const ChangedRecord& c : changed)
        out += "  " + kind.label(run.a, c.a).toUtf8() + "  " + ChangeNames(c.changes).join(' ').toUtf8() + "  " +
               ExactNumber(c.distance) + "  (" + state(kind.fields(run.a, c.a)) + ") -> (" +
               state(kind.fields(run.b, c.b)) + ")\n";
}

} // namespace

QByteArray CompareSummary(const CompareRun& run)
{
    const BoardDifferences& d = run.differences;
    QByteArray out = CompareSummaryLine(d).toUtf8() + '\n';
    // The warnings and the tolerance come before the early return, so they are shown even when the
    // boards do not differ.
    for (const QString& warning : d.warnings)
        out += warning.toUtf8() + '\n';
    out += "Tolerance " + ExactNumber(d.tolerance) + "\n";
    // Without this line a comparison with no differences would just stop after the tolerance, as
    // each section leaves itself out when empty.
    if (d.Empty())
        return out + "No differences\n";
    NamesText(out, "Nails added", Labels(run.b, Nails, d.nailsAdded));
    NamesText(out, "Nails removed", Labels(run.a, Nails, d.nailsRemoved));
    ChangedText(out, run, "Nails changed", Nails, d.nailsChanged);
    NamesText(out, "Pins added", Labels(run.b, Pins, d.pinsAdded));
    NamesText(out, "Pins removed", Labels(run.a, Pins, d.pinsRemoved));
    ChangedText(out, run, "Pins changed", Pins, d.pinsChanged);
    NamesText(out, "Parts added", d.partsAdded);
    NamesText(out, "Parts removed", d.partsRemoved);
    NamesText(out, "Nets no longer reached", d.coverage.lostNets);
    NamesText(out, "Nets now reached", d.coverage.gainedNets);
    return out;
}

// Unlike the text form, this writes every key even when its list is empty, so a program can read
// them without checking first.
QByteArray CompareJson(const CompareRun& run)
{
    const BoardDifferences& d = run.differences;
    QByteArray out = "{\n  \"tolerance\": " + ExactNumber(d.tolerance) + ",\n";
    out += "  \"warnings\": " + JsonStrings(d.warnings) + ",\n";
    out += "  \"nails\": " + RecordsJson(run, Nails, d.nailsAdded, d.nailsRemoved, d.nailsChanged) + ",\n";
    out += "  \"pins\": " + RecordsJson(run, Pins, d.pinsAdded, d.pinsRemoved, d.pinsChanged) + ",\n";
    out += "  \"parts\": {\"added\": " + JsonStrings(d.partsAdded) + ", \"removed\": " + JsonStrings(d.partsRemoved) +
           "},\n";
    out += "  \"coverage\": {\"a\": " + ExactNumber(d.coverage.a) + ", \"b\": " + ExactNumber(d.coverage.b) +
           ", \"lostNets\": " + JsonStrings(d.coverage.lostNets) +
           ", \"gainedNets\": " + JsonStrings(d.coverage.gainedNets) + "}\n}\n";
    return out;
}

// One table holds all kinds, told apart by the first column. The tolerance, the warnings and the
// two coverage numbers have no row here; they appear in the JSON.
QByteArray CompareCsv(const CompareRun& run)
{
    const BoardDifferences& d = run.differences;
    QByteArray out = CsvLine(CsvHeader);
    RecordsCsv(out, run, Nails, d.nailsAdded, d.nailsRemoved, d.nailsChanged);
    RecordsCsv(out, run, Pins, d.pinsAdded, d.pinsRemoved, d.pinsChanged);
    NamesCsv(out, "part", "added", d.partsAdded);
    NamesCsv(out, "part", "removed", d.partsRemoved);
    NamesCsv(out, "net", "lost", d.coverage.lostNets);
    NamesCsv(out, "net", "gained", d.coverage.gainedNets);
    return out;
}

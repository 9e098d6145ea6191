// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/inspect/coverage_report.h"

#include "lists/csv.h"
#include "platform/board_database.h"
#include "tools/inspect/model_json.h"

namespace {

// Turns the coverage lists of a board into one of three texts: an aligned summary, a JSON object
// or CSV lines. CountPinsOnNeitherSide is the one part that needs the open database, so it runs
// while the board is being loaded and its result travels in CoverageFigures. The three writers
// then read only the model and the lists.
QByteArray Number(qsizetype n)
{
    return QByteArray::number(static_cast<qlonglong>(n));
}

QByteArray Bool(bool b)
{
    return b ? "true" : "false";
}

// The orphan nails' names, top side first.
QStringList OrphanNames(const CoverageFigures& f)
{
    QStringList names;
    // A row's index counts within the nail array of its own side, so row.top has to choose the
    // array before the index is used.
    for (const NailRow& row : f.lists.nails)
        if (row.Orphan())
            names << (row.top ? f.model.TopNails : f.model.BottomNails)[row.index].nail;
    return names;
}

} // namespace

// A null layer makes each comparison null, and "not null" would drop the row from the count;
// coalesce turns the null into 0, so the row is counted. Layers 0, 1 and 2 are left out, while a
// layer of 3 is counted.
qsizetype CountPinsOnNeitherSide(BoardDatabase& db)
{
    // The two sides' conditions exactly as the board's statements write them, so a layer
    // that is missing or not a number falls out of both as it does there.
    ResultSet rs =
        db.Run(QStringLiteral("select count(*) as n from pin where not coalesce(layer=1 or layer=0, 0) "
                              "and not coalesce(layer=2 or layer=0, 0)"));
    const qsizetype n = rs.IsEmpty() ? 0 : rs.Value(QStringLiteral("n")).toLongLong();
    rs.Close();
    return n;
}

QByteArray CoverageSummary(const CoverageFigures& f)
{
    const BoardLists& lists = f.lists;
    QByteArray out;
    // Padding to 22 columns lines the values up; a longer label would be kept whole and push its
    // value to the right.
    auto line = [&out](const char* label, const QByteArray& value) {
        out += QByteArray(label).leftJustified(22, ' ') + value + '\n';
    };
    line("Nets", Number(qsizetype(lists.nets.size())));
    line("Nets with 2+ pins", Number(lists.multiPinNets));
    line("Covered", Number(lists.coveredNets) + " of them reached by a nail");
    line("Coverage", CoverageFigure(lists).toUtf8());
    line("Single-pin nets", Number(lists.singlePinNets) + " (not counted)");
    line("Orphan nails", Number(lists.orphanNails));
    line("Pins on neither side", Number(f.pinsOnNeitherSide));
    // The lines are gathered first because their number is printed above them. Covered() is the
    // only test, so a net with one pin can be listed here although the coverage figure does not
    // count it.
    QByteArrayList uncovered;
    for (const NetRow& net : lists.nets)
        if (!net.Covered())
            uncovered << "  " + net.net.toUtf8() + "  " + Number(net.pins) +
                             (net.pins == 1 ? " pin" : " pins");
    line("Nets no nail reaches", Number(uncovered.size()));
    for (const QByteArray& net : uncovered)
        out += net + '\n';
    return out;
}

QByteArray CoverageJson(const CoverageFigures& f)
{
    const BoardLists& lists = f.lists;
    QByteArray out = "{\n";
    out += "  \"nets\": " + Number(qsizetype(lists.nets.size())) + ",\n";
    out += "  \"multiPinNets\": " + Number(lists.multiPinNets) + ",\n";
    out += "  \"coveredNets\": " + Number(lists.coveredNets) + ",\n";
    out += "  \"coverage\": " + ExactNumber(lists.Coverage()) + ",\n";
    out += "  \"singlePinNets\": " + Number(lists.singlePinNets) + ",\n";
    out += "  \"orphanNails\": [";
    const QStringList orphans = OrphanNames(f);
    for (qsizetype i = 0; i < orphans.size(); ++i)
        out += (i ? ", " : "") + JsonString(orphans[i]);
    out += "],\n";
    out += "  \"pinsOnNeitherSide\": " + Number(f.pinsOnNeitherSide) + ",\n";
    out += "  \"perNet\": [";
    for (size_t i = 0; i < lists.nets.size(); ++i) {
        const NetRow& net = lists.nets[i];
        out += (i ? ",\n    " : "\n    ");
        out += "{\"net\": " + JsonString(net.net) + ", \"pins\": " + Number(net.pins) +
               ", \"topNails\": " + Number(net.topNails) + ", \"bottomNails\": " + Number(net.bottomNails) +
               ", \"covered\": " + Bool(net.Covered()) + "}";
    }
    // Without nets the array closes on the same line as [], otherwise the bracket gets a line of
    // its own.
    out += lists.nets.empty() ? "]\n" : "\n  ]\n";
    return out + "}\n";
}

QByteArray CoverageCsv(const CoverageFigures& f)
{
    // The header line is written even when the board has no nets.
    QByteArray out = CsvLine({QStringLiteral("net"), QStringLiteral("pins"), QStringLiteral("topNails"),
                              QStringLiteral("bottomNails"), QStringLiteral("covered")});
    for (const NetRow& net : f.lists.nets)
        out += CsvLine({net.net, QString::number(net.pins), QString::number(net.topNails),
                        QString::number(net.bottomNails), QString::fromLatin1(Bool(net.Covered()))});
    return out;
}

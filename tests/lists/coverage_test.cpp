// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-inspect --coverage on boards written at run time and on the demo board: the
// figures of every form (JSON, CSV, summary) and the errors.
#include "tests/board/board_fixtures.h"
#include "tests/board/run_inspect.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <map>

namespace {

// Writes small boards with known nets, pins and nails, runs quillon-inspect --coverage on them and
// compares its output with figures known beforehand. Figures is the common form: ReadFigures fills
// it from the printed JSON, the table rows spell it out, and FiguresOfDescription counts it from
// the demo board's description. NetLine gives both computed sides the same text per net, so the
// order of nets is compared too. The CSV and summary forms are checked as text.
QVariant T(const char* text)
{
    return QString::fromUtf8(text);
}

// A pin of part `part` on layer `layer` and net `net`, somewhere inside the outline.
std::vector<QVariant> Pin(const char* part, int number, int layer, const char* net)
{
    // Each call moves x on by 37 within 0 to 899, so pins do not stack up: the first lies at 137,
    // the second at 174. As 37 and 900 share no factor, x repeats only after 900 pins.
    static int x = 0;
    x = (x + 37) % 900;
    return {100.0 + x,
            100.0 + number,
            number,
            layer,
            QString::number(number),
            T(net),
            T(part),
            T(layer == 2 ? "(B)" : "(T)")};
}

// All nails share one position, since the expected figures rest on net and side alone.
std::vector<QVariant> Nail(const char* name, const char* net, bool top = true)
{
    return {200.0, 200.0, T(name), T("P75"), T("A1"), T(net), T(top ? "(T)" : "(B)")};
}

// Takes the other tables from ExampleBoard, so a test has to give only the pins and nails it is
// about.
BoardTables Board(JetRows pins, JetRows nails)
{
    BoardTables t = ExampleBoard();
    t.pin = PinTable(std::move(pins));
    t.nail = NailTable(std::move(nails));
    return t;
}

// What --coverage --json says, in a form a table row can hold: the figures, the orphan
// nails and one "net pins top bottom covered" text per net, in the order printed.
struct Figures {
    int nets = 0, multiPinNets = 0, coveredNets = 0, singlePinNets = 0, pinsOnNeitherSide = 0;
    // A fraction from 0 to 1, not a percentage.
    double coverage = 0;
    QStringList orphanNails, perNet;
    // Compares each member, the coverage exactly and the lists in order. An expected 2.0 / 3 must
    // therefore be the very double that the JSON text yields.
    bool operator==(const Figures&) const = default;
};

// One nail on either side is enough for "covered".
QString NetLine(const QString& net, int pins, int top, int bottom)
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(net)
        .arg(pins)
        .arg(top)
        .arg(bottom)
        .arg(top + bottom > 0 ? QStringLiteral("covered") : QStringLiteral("-"));
}

// Qt Test frees the returned text with delete[], which is why it is made with qstrdup. Seventeen
// digits tell any two different doubles apart, so a mismatch in coverage is visible in the
// message.
char* Describe(const Figures& f)
{
    return qstrdup(
        qPrintable(QStringLiteral("nets %1, multi %2, covered %3, coverage %4, single %5, orphans [%6], "
                                  "neither %7, perNet [%8]")
                       .arg(f.nets)
                       .arg(f.multiPinNets)
                       .arg(f.coveredNets)
                       .arg(f.coverage, 0, 'g', 17)
                       .arg(f.singlePinNets)
                       .arg(f.orphanNails.join(QLatin1Char(',')))
                       .arg(f.pinsOnNeitherSide)
                       .arg(f.perNet.join(QStringLiteral("; ")))));
}

// Reads the JSON form, failing the test when a member is missing, extra or of the wrong kind.
Figures ReadFigures(const QByteArray& json)
{
    Figures f;
    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(json, &error).object();
    // qFail records the failure but does not leave the function, hence the return. The checks
    // further down record theirs and read on.
    if (error.error != QJsonParseError::NoError) {
        QTest::qFail(qPrintable(error.errorString()), __FILE__, __LINE__);
        return f;
    }
    const QStringList members{"nets",          "multiPinNets", "coveredNets",       "coverage",
                              "singlePinNets", "orphanNails",  "pinsOnNeitherSide", "perNet"};
    QStringList keys = o.keys(), expected = members;
    // Both lists are sorted, so the check is about which members exist and not about their order.
    keys.sort();
    expected.sort();
    if (keys != expected)
        QTest::qFail(qPrintable(QStringLiteral("members: ") + o.keys().join(QLatin1Char(','))), __FILE__,
                     __LINE__);
    // The default of -1 shows up when a member is missing or no whole number. None of the expected
    // figures is negative, so the comparison then fails.
    f.nets = o[QStringLiteral("nets")].toInt(-1);
    f.multiPinNets = o[QStringLiteral("multiPinNets")].toInt(-1);
    f.coveredNets = o[QStringLiteral("coveredNets")].toInt(-1);
    f.coverage = o[QStringLiteral("coverage")].toDouble(-1);
    f.singlePinNets = o[QStringLiteral("singlePinNets")].toInt(-1);
    f.pinsOnNeitherSide = o[QStringLiteral("pinsOnNeitherSide")].toInt(-1);
    for (const QJsonValue& name : o[QStringLiteral("orphanNails")].toArray())
        f.orphanNails << name.toString(QStringLiteral("<not a text>"));
    for (const QJsonValue& v : o[QStringLiteral("perNet")].toArray()) {
        const QJsonObject net = v.toObject();
        QStringList netKeys = net.keys();
        netKeys.sort();
        // This list has to stay in alphabetical order, because it is compared with sorted keys.
        if (netKeys != QStringList{"bottomNails", "covered", "net", "pins", "topNails"})
            QTest::qFail(qPrintable(QStringLiteral("perNet members: ") + netKeys.join(QLatin1Char(','))),
                         __FILE__, __LINE__);
        const int top = net[QStringLiteral("topNails")].toInt(-1),
                  bottom = net[QStringLiteral("bottomNails")].toInt(-1);
        // NetLine works out "covered" from the nail counts, so a wrong printed value would be lost
        // unless it were compared here.
        if (net[QStringLiteral("covered")].toBool() != (top + bottom > 0))
            QTest::qFail("\"covered\" disagrees with the nails", __FILE__, __LINE__);
        f.perNet << NetLine(net[QStringLiteral("net")].toString(), net[QStringLiteral("pins")].toInt(-1), top,
                            bottom);
    }
    return f;
}

// The figures worked out straight from a board description, without the viewer's code: the
// expectation for the demo board.
Figures FiguresOfDescription(const QJsonObject& description)
{
    // The rows are gathered first and columns are then found by name, so the order of tables and
    // columns in the description does not matter. The table names must match in case: "pin" but
    // "Nail".
    QJsonArray pinRows, pinColumns, nailRows, nailColumns;
    for (const QJsonValue& table : description[QStringLiteral("tables")].toArray()) {
        if (table[QStringLiteral("name")] == QStringLiteral("pin")) {
            pinRows = table[QStringLiteral("rows")].toArray();
            pinColumns = table[QStringLiteral("columns")].toArray();
        } else if (table[QStringLiteral("name")] == QStringLiteral("Nail")) {
            nailRows = table[QStringLiteral("rows")].toArray();
            nailColumns = table[QStringLiteral("columns")].toArray();
        }
    }
    // Looks at the first entry of each column list, which is its name, and gives the position of
    // the column or -1.
    auto column = [](const QJsonArray& columns, const char* name) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (columns[i].toArray()[0].toString() == QLatin1String(name))
                return i;
        return qsizetype(-1);
    };
    Figures f;
    // The map also settles the order of perNet, which must equal the order that the tool prints.
    std::map<QString, int> pins, top, bottom; // std::map orders UTF-16 units: fine for these names
    for (const QJsonValue& row : pinRows) {
        const int layer = row[column(pinColumns, "Layer")].toInt();
        const QString net = row[column(pinColumns, "Net")].toString();
        // A pin outside layers 0 to 2 does not count for its net. A net that has only such pins
        // does not exist here, and a nail on it is an orphan.
        if (layer < 0 || layer > 2)
            ++f.pinsOnNeitherSide;
        else if (!net.isEmpty())
            ++pins[net];
    }
    // One pass per side puts the orphans of the top before those of the bottom, each group in the
    // order of the rows.
    for (const char* side : {"(T)", "(B)"}) {
        for (const QJsonValue& row : nailRows) {
            if (row[column(nailColumns, "tb")].toString() != QLatin1String(side))
                continue;
            const QString net = row[column(nailColumns, "NetName")].toString();
            // All pins must be counted before this point. An empty net name is never a key of
            // pins, so a nail without a net becomes an orphan too.
            if (pins.count(net))
                ++(side[1] == 'T' ? top : bottom)[net];
            else
                f.orphanNails << row[column(nailColumns, "Nail")].toString();
        }
    }
    for (const auto& [net, count] : pins) {
        ++f.nets;
        // Indexing a map adds a zero for a net without nails, so uncovered nets need no special
        // case.
        const bool covered = top[net] + bottom[net] > 0;
        // A condition adds 1 or 0. Each net has at least one pin, so it falls under either
        // multiPinNets or singlePinNets, and the two add up to nets.
        f.multiPinNets += count >= 2;
        f.coveredNets += count >= 2 && covered;
        f.singlePinNets += count < 2;
        f.perNet << NetLine(net, count, top[net], bottom[net]);
    }
    // With no net of two or more pins there is nothing to divide by, and the figure is 1, as the
    // JSON form has it.
    f.coverage = f.multiPinNets ? double(f.coveredNets) / f.multiPinNets : 1.0;
    return f;
}

} // namespace

namespace QTest {
// QCOMPARE picks this up to print both values when they differ. It must stand before the first
// comparison of Figures, or the general template would be used there.
template <> char* toString(const Figures& f)
{
    return Describe(f);
}
} // namespace QTest

class CoverageTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void handMadeBoards_data();
    void handMadeBoards();
    void demoBoard();
    void csvAndSummary();
    void noNetToCover();
    void failures_data();
    void failures();

private:
    QTemporaryDir dir_;
};

// Makes the two types known to QVariant, in which the test table stores its columns.
Q_DECLARE_METATYPE(BoardTables)
Q_DECLARE_METATYPE(Figures)

void CoverageTest::handMadeBoards_data()
{
    QTest::addColumn<BoardTables>("tables");
    QTest::addColumn<Figures>("expected");

    // GND has one pin on layer 0 and one on layer 1. Counting layer 0 once per side would give 3
    // pins, not 2. One of two nets is reached, so coverage is 1 / 2.
    QTest::newRow("a layer-0 pin counts once")
        << Board({Pin("J1", 1, 0, "GND"), Pin("U1", 1, 1, "GND"), Pin("R1", 1, 2, "VCC"),
                  Pin("R1", 2, 2, "VCC")},
                 {Nail("TP1", "GND")})
        << Figures{2, 2, 1, 0, 0, 0.5, {}, {"GND 2 1 0 covered", "VCC 2 0 0 -"}};
    // Each nail differs from a net only in case, so both are orphans and coverage is 0 / 2. VCC
    // comes before gnd because capitals have the lower code points.
    QTest::newRow("nails whose net differs only in case reach nothing")
        << Board({Pin("U1", 1, 1, "VCC"), Pin("U1", 2, 1, "VCC"), Pin("U1", 3, 1, "gnd"),
                  Pin("U2", 1, 1, "gnd")},
                 {Nail("TP1", "vcc"), Nail("TP2", "GND", false)})
        << Figures{2, 2, 0, 0, 0, 0.0, {"TP1", "TP2"}, {"VCC 2 0 0 -", "gnd 2 0 0 -"}};
    // TP9 is written first but sits on the bottom, so TP3 from the top has to come before it in
    // the orphan list.
    QTest::newRow("a nail on a missing net; orphans top side first")
        << Board(
               {Pin("U1", 1, 1, "N1"), Pin("U2", 1, 2, "N1"), Pin("U1", 2, 1, "N2"), Pin("U2", 2, 2, "N2")},
               {Nail("TP9", "NOPE", false), Nail("TP1", "N1"), Nail("TP2", "N2", false), Nail("TP3", "GONE")})
        << Figures{2, 2, 2, 0, 0, 1.0, {"TP3", "TP9"}, {"N1 2 1 0 covered", "N2 2 0 1 covered"}};
    // The two pins without a net do not form a net together, and the nail without a net does not
    // reach them: only N1 counts.
    QTest::newRow("empty net names make no net and reach none")
        << Board({Pin("U1", 1, 1, ""), Pin("U1", 2, 1, ""), Pin("U1", 3, 1, "N1"), Pin("R1", 1, 2, "N1")},
                 {Nail("TP1", ""), Nail("TP2", "N1", false)})
        << Figures{1, 1, 1, 0, 0, 1.0, {"TP1"}, {"N1 2 0 1 covered"}};
    QTest::newRow("no nails: the arrays' placeholders are not orphan nails")
        << Board({Pin("U1", 1, 1, "N1"), Pin("U1", 2, 1, "N1"), Pin("U1", 3, 1, "N2")}, {})
        << Figures{2, 1, 0, 1, 0, 0.0, {}, {"N1 2 0 0 -", "N2 1 0 0 -"}};
    // N2 is reached by a nail but has a single pin, so it is marked covered in perNet and still
    // adds nothing to coveredNets.
    QTest::newRow("no multi-pin net: coverage 1, single-pin nets listed apart")
        << Board({Pin("U1", 1, 1, "N1"), Pin("R1", 1, 2, "N2")}, {Nail("TP1", "N2", false)})
        << Figures{2, 0, 0, 2, 0, 1.0, {}, {"N1 1 0 0 -", "N2 1 0 1 covered"}};
    // N1 has three pins, but the one on layer 3 is left out, which makes 2. The only pin of N2 is
    // on layer 7, so the net is gone and TP1 is an orphan.
    QTest::newRow("pins of other layers are on neither side")
        << Board({Pin("U1", 1, 1, "N1"), Pin("U1", 2, 3, "N1"), Pin("U1", 3, 7, "N2"), Pin("R1", 1, 2, "N1")},
                 {Nail("TP1", "N2")})
        << Figures{1, 1, 0, 0, 2, 0.0, {"TP1"}, {"N1 2 0 0 -"}};
    // "+5V" has a nail on both sides and still counts as one covered net, so coverage is 2 / 3.
    // The order is "+", "B", "b" by code point, where an order that ignores case would not
    // separate the last two.
    QTest::newRow("three nets, two reached: nets in code-point order")
        << Board({Pin("U1", 1, 1, "b"), Pin("U1", 2, 1, "b"), Pin("U2", 1, 2, "B"), Pin("U2", 2, 2, "B"),
                  Pin("U3", 1, 1, "+5V"), Pin("U3", 2, 2, "+5V")},
                 {Nail("TP1", "b"), Nail("TP2", "+5V", false), Nail("TP3", "+5V")})
        << Figures{3, 3, 2, 0, 0, 2.0 / 3, {}, {"+5V 2 1 1 covered", "B 2 0 0 -", "b 2 1 0 covered"}};
}

void CoverageTest::handMadeBoards()
{
    QFETCH(BoardTables, tables);
    QFETCH(Figures, expected);
    // The first 20 characters of the row's name serve as the board's name. Rows must differ within
    // them, or they would share a name in the folder.
    const QString path = WriteBoard(dir_, QString::fromLatin1(QTest::currentDataTag()).left(20), tables);
    const InspectOutput run = RunInspect({path, QStringLiteral("--coverage"), QStringLiteral("--json")});
    QVERIFY2(run.status == 0, run.err.constData());
    QCOMPARE(ReadFigures(run.out), expected);
}

void CoverageTest::demoBoard()
{
    QFile description(QStringLiteral(QUILLON_DEMO_DESCRIPTION));
    QVERIFY(description.open(QIODevice::ReadOnly));
    const Figures expected = FiguresOfDescription(QJsonDocument::fromJson(description.readAll()).object());
    // Guards the expectation itself: a description that was misread would give zeros, and a board
    // covered fully or not at all would test little.
    QVERIFY(expected.multiPinNets > 100 && expected.coveredNets > 0 &&
            expected.coveredNets < expected.multiPinNets);

    // The demo board and its description must hold the same board. The options come in the other
    // order here than in handMadeBoards, and the result must not depend on it.
    const InspectOutput run = RunInspect(
        {QStringLiteral(QUILLON_DEMO_BOARD), QStringLiteral("--json"), QStringLiteral("--coverage")});
    QVERIFY2(run.status == 0, run.err.constData());
    QCOMPARE(ReadFigures(run.out), expected);
}

void CoverageTest::csvAndSummary()
{
    // The names are chosen for the CSV form: one holds a comma, one holds quotes and SOLO needs no
    // quoting. SOLO also has a single pin, which the summary words differently.
    const QString path =
        WriteBoard(dir_, QStringLiteral("forms"),
                   Board({Pin("U1", 1, 1, "A,B"), Pin("U1", 2, 1, "A,B"), Pin("U1", 3, 1, "N\"1\""),
                          Pin("U2", 1, 2, "N\"1\""), Pin("U2", 2, 2, "SOLO")},
                         {Nail("TP1", "A,B"), Nail("TP2", "NOPE")}));

    const InspectOutput csv = RunInspect({path, QStringLiteral("--coverage"), QStringLiteral("--csv")});
    QVERIFY2(csv.status == 0, csv.err.constData());
    // A name with a comma or a quote is put in quotes, and each quote inside it is doubled, so
    // N"1" becomes "N""1""".
    QCOMPARE(csv.out, QByteArray("net,pins,topNails,bottomNails,covered\n"
                                 "\"A,B\",2,1,0,true\n"
                                 "\"N\"\"1\"\"\",2,0,0,false\n"
                                 "SOLO,1,0,0,false\n"));

    const InspectOutput summary = RunInspect({path, QStringLiteral("--coverage")});
    QVERIFY2(summary.status == 0, summary.err.constData());
    // Of three nets two have several pins and one of these is reached, hence 50.0 %. The list at
    // the end also names SOLO, which the percentage leaves out, so it has two entries while only
    // one counted net is uncovered.
    QCOMPARE(summary.out, QByteArray("Nets                  3\n"
                                     "Nets with 2+ pins     2\n"
                                     "Covered               1 of them reached by a nail\n"
                                     "Coverage              50.0 %\n"
                                     "Single-pin nets       1 (not counted)\n"
                                     "Orphan nails          1\n"
                                     "Pins on neither side  0\n"
                                     "Nets no nail reaches  2\n"
                                     "  N\"1\"  2 pins\n"
                                     "  SOLO  1 pin\n"));
}

// Nothing to cover is no 100 %: the summaries say so where the figure stands; the JSON
// keeps its figures.
void CoverageTest::noNetToCover()
{
    // A nail reaches net A, but both nets have a single pin, so there is still no net to count.
    const QString path = WriteBoard(dir_, QStringLiteral("single"),
                                    Board({Pin("U1", 1, 1, "A"), Pin("U1", 2, 1, "B")}, {Nail("TP1", "A")}));
    const InspectOutput summary = RunInspect({path, QStringLiteral("--coverage")});
    QVERIFY2(summary.status == 0, summary.err.constData());
    QVERIFY2(summary.out.contains("\nCoverage              no net has two or more pins\n"), summary.out.constData());
    // No percentage may appear anywhere in the summary, not only on the coverage line.
    QVERIFY(!summary.out.contains("%"));

    const InspectOutput json = RunInspect({path, QStringLiteral("--coverage"), QStringLiteral("--json")});
    QVERIFY2(json.status == 0, json.err.constData());
    QCOMPARE(ReadFigures(json.out).coverage, 1.0);

    // The second board has one net with two pins and a nail on it, so the comparison must go from
    // the wording for no net to 100.0 %.
    const QString other = WriteBoard(dir_, QStringLiteral("covered"),
                                     Board({Pin("U1", 1, 1, "A"), Pin("U1", 2, 1, "A")}, {Nail("TP1", "A")}));
    const InspectOutput compared = RunInspect({path, QStringLiteral("--compare"), other});
    QVERIFY2(compared.status == 0, compared.err.constData());
    QVERIFY2(compared.out.contains("coverage no net has two or more pins \xE2\x86\x92 100.0 %,"),
             compared.out.constData());
}

void CoverageTest::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("stderrHas");
    const QString notes = dir_.filePath(QStringLiteral("notes.qn"));
    QFile text(notes);
    // A failed check leaves this function before any row is added, so no row runs against a notes
    // file that was not written.
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("These are notes, not a board.\n");
    text.close();
    QTest::newRow("a text file") << QStringList{notes, QStringLiteral("--coverage"), QStringLiteral("--json")}
                                 << QStringLiteral("Cannot read the board file \"%1\"").arg(notes);
    QTest::newRow("a missing file") << QStringList{dir_.filePath(QStringLiteral("absent.qn")),
                                                   QStringLiteral("--coverage")}
                                    << QStringLiteral("absent.qn");
    // The notes file could not be read as a board either. Expecting the message about the option
    // shows that the options are checked before the file is reported.
    QTest::newRow("--csv without --coverage")
        << QStringList{notes, QStringLiteral("--csv")} << QStringLiteral("--csv goes with --coverage");
    QTest::newRow("--csv and --json")
        << QStringList{notes, QStringLiteral("--coverage"), QStringLiteral("--csv"), QStringLiteral("--json")}
        << QStringLiteral("--csv goes with --coverage");
}

// Each failure must give status 1, print nothing on standard output, even when JSON was asked for,
// and explain itself on standard error.
void CoverageTest::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, stderrHas);
    const InspectOutput run = RunInspect(arguments);
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(QString::fromUtf8(run.err).contains(stderrHas), run.err.constData());
}

// Creates the application object that suits the Qt modules linked in, then runs the slots. The moc
// file below supplies the code that Q_OBJECT needs.
QTEST_MAIN(CoverageTest)
#include "coverage_test.moc"

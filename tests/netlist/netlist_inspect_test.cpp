// SPDX-License-Identifier: GPL-3.0-or-later
// Test netlists read as boards: each hand-made netlist loads, through the reader helper
// and the loader, to exactly the model of the board file holding the tables the netlist
// stands for; damaged netlists are refused naming their line; coverage works without
// nails; the netlists a CAD tool wrote for real boards load when they are at hand.
#include "tests/board/board_fixtures.h"
#include "tests/board/run_inspect.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A 317 or 327 record as a CAD tool writes it: net in columns 4-17, designator in 21-26,
// "-" and the pin in 27-31, the fields from column 33 (or `fields` as given, for a record
// that places them differently).
QString Record(int type, const QString& net, const QString& part, const QString& pin, const QString& fields)
{
    // The dash belongs to a record with a real pin. A via, or a record without a part, gets a
    // blank in that column so that the later fields stay in place.
    const bool isPin = !part.isEmpty() && part != QLatin1String("VIA");
    // A negative width pads on the right, which keeps the columns fixed. It does not cut, so a net
    // of more than 14 characters or a part of more than 6 would push everything after it to the
    // right; longer nets go through an NNAME line instead.
    return QStringLiteral("%1%2   %3%4%5 %6")
        .arg(type)
        .arg(net, -14)
        .arg(part, -6)
        .arg(isPin ? QStringLiteral("-") : QStringLiteral(" "))
        .arg(pin, -4)
        .arg(fields);
}

// Writes the access code and the coordinates in counts of the file: Place("00", 10000, -20000)
// contains A00X+010000Y-020000. The remaining fields are the same for every pad made here.
QString Place(const QString& access, int x, int y)
{
    return QStringLiteral("D0394PA%1X%2%3Y%4%5X0787Y0787R000S0")
        .arg(access)
        .arg(x < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(std::abs(x), 6, 10, QLatin1Char('0'))
        .arg(y < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(std::abs(y), 6, 10, QLatin1Char('0'));
}

// What a netlist stands for: its pins and the box round every record, in board units.
struct Expected {
    // One pin as the board file would hold it. The values are those expected after reading,
    // already converted from the netlist's counts.
    struct Pin {
        double x, y;
        // The layer is 0 for a pad on both sides, 1 for top, 2 for bottom and 3 for an inner
        // layer. The number may differ from the record's pin text: Q1's pin B becomes 2, because 1
        // and 3 are taken by other pins of Q1.
        int pin, layer;
        QString name, net, part;
    };
    // The lower and upper corners. Records that are no pins count too: in the first data row the
    // unplated hole at 0.5, -0.5 sets x0 and y1, while C1 at 2, -3 sets x1 and y0.
    double x0, y0, x1, y1;
    std::vector<Pin> pins;

    // Builds the tables for the board file that the netlist is compared with. It has no nails, as
    // a netlist brings none.
    BoardTables Tables() const
    {
        BoardTables t;
        // The first corner is repeated at the end to close the outline, so a box has five points.
        t.layout = LayoutTable({{x0, y0, 0.0}, {x1, y0, 0.0}, {x1, y1, 0.0}, {x0, y1, 0.0}, {x0, y0, 0.0}}, false);
        JetRows rows;
        // The side text is "(B)" for layer 2 alone. Pads on both sides and on inner layers are
        // written as "(T)" and told apart by the layer number.
        for (const Pin& p : pins)
            rows.push_back({p.x, p.y, p.pin, p.layer, p.name, p.net, p.part,
                            QString::fromLatin1(p.layer == 2 ? "(B)" : "(T)")});
        t.pin = PinTable(std::move(rows));
        return t;
    }
};

// The model quillon-inspect prints, without what names the file or the loader's messages.
QJsonObject Model(const QString& path)
{
    const InspectOutput run = RunInspect({path, QStringLiteral("--json")});
    // A failed run is recorded with its status and error text, and an empty object is returned;
    // the caller has to check for that, since the test goes on after qFail.
    if (run.status != 0) {
        QTest::qFail(qPrintable(QStringLiteral("status %1: %2").arg(run.status).arg(QString::fromUtf8(run.err))),
                     __FILE__, __LINE__);
        return {};
    }
    QJsonObject model = QJsonDocument::fromJson(run.out).object();
    // The two files have different paths, and the loader may have different things to say about
    // them. What is left must be equal key by key.
    model.remove(QStringLiteral("file"));
    model.remove(QStringLiteral("messages"));
    return model;
}

// The last line gets its line end as well, as in a file written by a tool.
QString Lines(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

// Lets Qt Test carry an Expected as a data column and QFETCH take it out again. It has to stand
// outside the namespace and after the complete type.
Q_DECLARE_METATYPE(Expected)

class NetlistInspectTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void loadsAsTheBoardItStandsFor_data();
    void loadsAsTheBoardItStandsFor();
    void damagedNetlistsAreRefusedByLine_data();
    void damagedNetlistsAreRefusedByLine();
    void coverageWithoutNails();
    void theCheckTakesTheFilesUnit_data();
    void theCheckTakesTheFilesUnit();
    void netlistsACadToolWrote();

private:
    // Writes the bytes as given: without the text flag, "\r\n" and "\n" reach the reader unchanged
    // on any platform, which the row on line ends relies on.
    QString WriteText(const QString& name, const QString& text)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
        return path;
    }
    QTemporaryDir dir_;
    // Counts the files written so far. Qt Test calls a test once for each data row on the same
    // object, so the number gives every row files of its own.
    int written_ = 0;
};

void NetlistInspectTest::initTestCase()
{
    QVERIFY(dir_.isValid());
}

// Each row pairs the text of a netlist with the pins and the box it must load as. In the first
// one, CUST 0 counts ten-thousandths of an inch, so 10000 becomes 1.
void NetlistInspectTest::loadsAsTheBoardItStandsFor_data()
{
    QTest::addColumn<QString>("netlist");
    QTest::addColumn<Expected>("expected");

    // Through-hole pads (00) of both sides, surface pads on top (01) and bottom (02, the
    // largest code), a via and an unplated hole that widen the box but are no pins, N/C.
    QTest::newRow("a board as a CAD tool writes it")
        << Lines({"C  written by hand", "P  CODE 00", "P  UNITS CUST 0", "P  arrayDim   N",
                  Record(317, "GND", "J1", "1", Place("00", 10000, -20000)),
                  Record(317, "NET-(J1-PAD2)", "J1", "2", Place("00", 11000, -20000)),
                  Record(327, "VCC", "U1", "1", "A01X+015000Y-025000X0600Y0200R000S2"),
                  Record(327, "N/C", "U1", "2", "A01X+015500Y-025000X0600Y0200R000S2"),
                  Record(327, "GND", "C1", "1", "A02X+020000Y-030000X0600Y0200R090S1"),
                  Record(317, "GND", "VIA", "", "MD0236PA00X+012000Y-022000X0550Y0000R000S3"),
                  QStringLiteral("367                             D1260UA00X+005000Y-005000X1260Y0000R000S3"), "999"})
        << Expected{0.5, -3, 2, -0.5,
                    {{1, -2, 1, 0, "1", "GND", "J1"},
                     {1.1, -2, 2, 0, "2", "NET-(J1-PAD2)", "J1"},
                     {1.5, -2.5, 1, 1, "1", "VCC", "U1"},
                     {1.55, -2.5, 2, 1, "2", "", "U1"},
                     {2, -3, 1, 2, "1", "GND", "C1"}}};
    // 1500 counts are 1.5. The board keeps the file's own unit, so the values are not turned into
    // inches.
    QTest::newRow("millimetres, counted in thousandths")
        << Lines({"P  UNITS SI", Record(327, "A", "R1", "1", Place("01", 1500, 2500)),
                  Record(327, "A", "R1", "2", Place("01", 3000, 4000)), "999"})
        << Expected{1.5, 2.5, 3, 4, {{1.5, 2.5, 1, 1, "1", "A", "R1"}, {3, 4, 2, 1, "2", "A", "R1"}}};
    // The same count means different lengths: 1000 is 1 here under CUST 1, and 0.1 in the next row
    // under CUST 2.
    QTest::newRow("CUST 1 is millimetres, CUST 2 inches")
        << Lines({"P  UNITS CUST 1", Record(327, "A", "R1", "1", Place("01", 1000, 0)),
                  Record(327, "A", "R1", "2", Place("01", 2000, 1000)), "999"})
        << Expected{1, 0, 2, 1, {{1, 0, 1, 1, "1", "A", "R1"}, {2, 1, 2, 1, "2", "A", "R1"}}};
    // NNAME1 stands for the long name given in the P line. NNAME2 has no such line, so its text is
    // kept as the name of the net.
    QTest::newRow("long net names")
        << Lines({"P  UNITS CUST 2", "P  NNAME1     A-NET-NAME-LONGER-THAN-FOURTEEN",
                  Record(317, "NNAME1", "J2", "1", Place("00", 0, 0)),
                  Record(317, "NNAME2", "J2", "2", Place("00", 1000, 1000)), "999"})
        << Expected{0, 0, 0.1, 0.1,
                    {{0, 0, 1, 0, "1", "A-NET-NAME-LONGER-THAN-FOURTEEN", "J2"},
                     {0.1, 0.1, 2, 0, "2", "NNAME2", "J2"}}};
    // A pin field that is no number from 1 to 32767 takes the smallest number that no
    // other pin of its part holds, whichever record comes first; each part counts apart.
    QTest::newRow("pins named, not numbered")
        << Lines({Record(327, "A", "Q1", "B", Place("01", 0, 0)), Record(327, "A", "Q1", "1", Place("01", 100, 100)),
                  Record(327, "A", "Q1", "E", Place("01", 200, 200)),
                  Record(327, "A", "Q1", "3", Place("01", 300, 300)),
                  Record(327, "A", "Q1", "0", Place("01", 400, 400)),
                  Record(327, "A", "Q2", "G", Place("01", 500, 500)), "999"})
        << Expected{0, 0, 0.05, 0.05,
                    {{0, 0, 2, 1, "B", "A", "Q1"},
                     {0.01, 0.01, 1, 1, "1", "A", "Q1"},
                     {0.02, 0.02, 4, 1, "E", "A", "Q1"},
                     {0.03, 0.03, 3, 1, "3", "A", "Q1"},
                     {0.04, 0.04, 5, 1, "0", "A", "Q1"},
                     {0.05, 0.05, 1, 1, "G", "A", "Q2"}}};
    // 03 is the file's largest code: the bottom. 02 lies between: an inner layer.
    QTest::newRow("access codes: the largest is the bottom, those between inner")
        << Lines({Record(327, "A", "U1", "1", Place("01", 0, 0)), Record(327, "A", "U1", "2", Place("02", 100, 100)),
                  Record(327, "A", "U1", "3", Place("03", 200, 200)), "999"})
        << Expected{0, 0, 0.02, 0.02,
                    {{0, 0, 1, 1, "1", "A", "U1"}, {0.01, 0.01, 2, 3, "2", "A", "U1"}, {0.02, 0.02, 3, 2, "3", "A", "U1"}}};
    // The largest code counts as the bottom only above 01, so the second pin stays on top. With no
    // units line the counts are read as under CUST 0: 100 is 0.01.
    QTest::newRow("a board with no code above 01 has no bottom")
        << Lines({Record(327, "A", "U1", "1", Place("00", 0, 0)), Record(327, "A", "U1", "2", Place("01", 100, 100)),
                  "999"})
        << Expected{0, 0, 0.01, 0.01, {{0, 0, 1, 0, "1", "A", "U1"}, {0.01, 0.01, 2, 1, "2", "A", "U1"}}};
    // Fields some columns later, blank lines, Windows line ends, comments, and whatever
    // follows 999.
    QTest::newRow("fields found by their letters, line ends of either kind")
        << QStringLiteral("\r\nC comment\r\n") + Record(327, "A", "R1", "1", "      A01X+001000Y-001000") +
               QStringLiteral("\r\n") + Record(327, "A", "R1", "2", " A01Y-002000X+002000") +
               QStringLiteral("\r\n\r\n999\r\nanything at all\r\n")
        << Expected{0.1, -0.2, 0.2, -0.1, {{0.1, -0.1, 1, 1, "1", "A", "R1"}, {0.2, -0.2, 2, 1, "2", "A", "R1"}}};
}

void NetlistInspectTest::loadsAsTheBoardItStandsFor()
{
    QFETCH(QString, netlist);
    QFETCH(Expected, expected);
    ++written_;
    // The extension is no part of it: content decides.
    const QString path = WriteText(QStringLiteral("netlist%1.txt").arg(written_), netlist);
    const QString board = WriteBoard(dir_, QStringLiteral("board%1").arg(written_), expected.Tables());
    // Both files go through the same program, so a difference comes from how the netlist was read
    // and not from the way the model is printed.
    const QJsonObject fromNetlist = Model(path), fromBoard = Model(board);
    // Model returns an empty object when the run failed, and there is no use in comparing that.
    QVERIFY(!fromNetlist.isEmpty());
    // Goes key by key so that a failure names the part of the model that differs and prints what
    // the netlist gave for it, not two whole models.
    for (const QString& key : fromBoard.keys())
        QVERIFY2(fromNetlist.value(key) == fromBoard.value(key),
                 qPrintable(key + QStringLiteral(": ") +
                            QString::fromUtf8(QJsonDocument(QJsonObject{{key, fromNetlist.value(key)}}).toJson(
                                QJsonDocument::Compact))));
    // The loop asks about the keys of the board file; this one also finds a key that the netlist
    // alone produced.
    QCOMPARE(fromNetlist.keys(), fromBoard.keys());

    // No "No fond" message for the empty side or the missing fixture.
    const InspectOutput run = RunInspect({path});
    // A second run without --json, because the readable output is where the absence of messages is
    // stated and Model has removed them from the other.
    QVERIFY(run.out.contains("Messages      none"));
}

void NetlistInspectTest::damagedNetlistsAreRefusedByLine_data()
{
    QTest::addColumn<QString>("netlist");
    QTest::addColumn<QString>("message");
    const QString good = Record(327, "A", "R1", "1", Place("01", 0, 0));
    // The record breaks off inside X and has no Y at all, which counts as having no place.
    QTest::newRow("a cut line") << Lines({good, Record(327, "A", "R1", "2", "A01X+0557"), "999"})
                                << "line 2: a 327 record has no place";
    // The end is what is missing, so the line named is the last one there is.
    QTest::newRow("no 999") << Lines({"P  UNITS CUST 0", good}) << "line 2: the netlist does not end with 999";
    QTest::newRow("a line that is no record") << Lines({good, "hello", "999"}) << "line 2: it is no netlist record";
    // Unlike the cut line, this one has both letters, but no digit follows the X, so it gets a
    // message of its own.
    QTest::newRow("a place without digits")
        << Lines({good, Record(327, "A", "R1", "2", "A01X+Y-001000"), "999"}) << "line 2: a 327 record's place has no digits";
    // Here the fault is in the first line, before any record has been read.
    QTest::newRow("units not known") << Lines({"P  UNITS FURLONGS", good, "999"}) << "line 1: units \"FURLONGS\" are not known";
}

void NetlistInspectTest::damagedNetlistsAreRefusedByLine()
{
    QFETCH(QString, netlist);
    QFETCH(QString, message);
    const QString path = WriteText(QStringLiteral("damaged%1.d356").arg(++written_), netlist);
    const InspectOutput run = RunInspect({path, QStringLiteral("--json")});
    // A refused file gives status 1 and nothing on the standard output, even with --json, so a
    // script cannot take half a model for a whole one.
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.isEmpty());
    const QString err = QString::fromUtf8(run.err);
    // The message has to name the file as well as the line and the reason.
    QVERIFY2(err.contains(message) && err.contains(path), qPrintable(err));
}

void NetlistInspectTest::coverageWithoutNails()
{
    // GND and SIG have two pins each and ONE has a single pin, so there are three nets, two of
    // which count for coverage.
    const QString path =
        WriteText(QStringLiteral("coverage.ipc"),
                  Lines({Record(317, "GND", "J1", "1", Place("00", 0, 0)), Record(327, "GND", "U1", "1", Place("01", 100, 100)),
                         Record(327, "SIG", "U1", "2", Place("02", 200, 200)), Record(327, "SIG", "U2", "1", Place("02", 300, 300)),
                         Record(327, "ONE", "U2", "2", Place("01", 400, 400)), "999"}));
    const InspectOutput run = RunInspect({path, QStringLiteral("--coverage"), QStringLiteral("--json")});
    // A board without nails is a result, not an error.
    QCOMPARE(run.status, 0);
    const QJsonObject c = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(c[QStringLiteral("nets")].toInt(), 3);
    QCOMPARE(c[QStringLiteral("multiPinNets")].toInt(), 2);
    // With no nails, none of the two nets is covered. A missing key would read as 0 too; the
    // counts of 3 and 2 above show that the object was really filled.
    QCOMPARE(c[QStringLiteral("coveredNets")].toInt(), 0);
    QCOMPARE(c[QStringLiteral("coverage")].toDouble(), 0.0);
}

// The pins of each row are placed so that the unit in the file decides the limits the check uses.
void NetlistInspectTest::theCheckTakesTheFilesUnit_data()
{
    QTest::addColumn<QString>("units");
    QTest::addColumn<int>("pitch"); // of the pins, in counts of the file
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QJsonObject>("limits");
    // The two sets are the same lengths in different units: 0.1 inch is 2.54 mm and 0.01 inch is
    // 0.254 mm.
    const QJsonObject inch{{"edge", 0.1}, {"touch", 0.01}, {"defaultProbe", 0.1}};
    const QJsonObject mm{{"edge", 2.54}, {"touch", 0.254}, {"defaultProbe", 2.54}};
    // 1000 counts of a ten-thousandth make steps of 0.1 inch.
    QTest::newRow("inches") << "CUST 0" << 1000 << "inch" << inch;
    QTest::newRow("CUST 2 is inches too") << "CUST 2" << 1000 << "inch" << inch;
    // 2540 thousandths of a millimetre make the same step as the inch rows, this time written as
    // 2.54 mm.
    QTest::newRow("millimetres") << "SI" << 2540 << "mm" << mm;
    // Pins 0.14 mm apart would read as inches; the file says otherwise.
    QTest::newRow("millimetres where the pins alone read as inches") << "CUST 1" << 100 << "mm" << mm;
}

void NetlistInspectTest::theCheckTakesTheFilesUnit()
{
    QFETCH(QString, units);
    QFETCH(int, pitch);
    QFETCH(QString, unit);
    QFETCH(QJsonObject, limits);
    QStringList lines{QStringLiteral("P  UNITS ") + units};
    // Six pins on a diagonal, moved by the pitch in both x and y, so neighbours are about 1.41
    // times the pitch apart: a pitch of 0.1 mm puts them 0.14 mm from each other.
    for (int k = 0; k < 6; ++k)
        lines << Record(327, "A", "J1", QString::number(k + 1), Place("01", k * pitch, k * pitch));
    lines << QStringLiteral("999");
    const QString path = WriteText(QStringLiteral("units%1.d356").arg(++written_), Lines(lines));
    const InspectOutput json = RunInspect({path, QStringLiteral("--check"), QStringLiteral("--json")});
    QCOMPARE(json.status, 0);
    const QJsonObject check = QJsonDocument::fromJson(json.out).object();
    QCOMPARE(check[QStringLiteral("unit")].toString(), unit);
    // The unit alone would not be enough: a lucky guess from the pins could give the same one.
    // This shows that it was taken from the file.
    QCOMPARE(check[QStringLiteral("unitGuessed")].toBool(), false);
    QCOMPARE(check[QStringLiteral("limits")].toObject(), limits);
    const InspectOutput summary = RunInspect({path, QStringLiteral("--check")});
    QVERIFY2(summary.out.contains("Board unit            " + unit.toUtf8() + ", read from the file\n"), summary.out);
    // A unit named on the command line still wins.
    const InspectOutput named = RunInspect({path, QStringLiteral("--check"), QStringLiteral("--json"),
                                            QStringLiteral("--unit"), QStringLiteral("mil")});
    // The file says something other than mil in every row, so mil can come from nowhere but the
    // option.
    QCOMPARE(QJsonDocument::fromJson(named.out).object()[QStringLiteral("unit")].toString(), QStringLiteral("mil"));
}

// The netlists a CAD tool wrote for two real boards, where the machine has them: every
// record read, vias and N/C as the rules say.
void NetlistInspectTest::netlistsACadToolWrote()
{
    // The samples are looked for beside the source folder, not in it, so a plain checkout may well
    // lack them.
    const QDir samples(QStringLiteral(QUILLON_SOURCE_DIR "/../shared/netlist-samples"));
    const QStringList files = samples.entryList({QStringLiteral("*.d356")}, QDir::Files);
    // Skipped, not failed, so that the suite also passes on machines without the samples.
    if (files.isEmpty())
        QSKIP("no netlists written by a CAD tool on this machine");
    for (const QString& name : files) {
        const QString path = samples.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Counted from the raw lines, apart from the reader under test, so the two can be held
        // against each other.
        int pads = 0, onTop = 0, onBottom = 0;
        while (!file.atEnd()) {
            // In the line just read, columns 21 to 26 hold the part, which is mid(20, 6) counted
            // from zero. A via or an empty part is no pad, as in the hand-made netlists.
            const QByteArray line = file.readLine();
            const bool pad = (line.startsWith("317") || line.startsWith("327")) && line.mid(20, 6).trimmed() != "VIA" &&
                             !line.mid(20, 6).trimmed().isEmpty();
            pads += pad;
            // A pad with A00 goes through the board and is counted on both sides, so the two sums
            // may add up to more than the pads.
            onTop += pad && (line.contains("A00") || line.contains("A01"));
            // Takes 02 as the code of the bottom, which holds for files whose largest code is 02.
            onBottom += pad && (line.contains("A00") || line.contains("A02"));
        }
        const QJsonObject model = Model(path);
        // Without pads in the file, the comparisons below could be satisfied by empty lists.
        QVERIFY(pads > 0);
        QCOMPARE(model[QStringLiteral("TopPins")].toArray().size(), onTop);
        QCOMPARE(model[QStringLiteral("BottomPins")].toArray().size(), onBottom);
        // The outline is the closed box round the records, its first corner repeated as the fifth
        // point.
        QCOMPARE(model[QStringLiteral("Outline")].toArray().size(), 5);
        // N/C means a pin without a net, so it must not turn up as a net that would join such
        // pins.
        for (const QJsonValue& pin : model[QStringLiteral("TopPins")].toArray())
            QVERIFY(pin.toObject()[QStringLiteral("net")].toString() != QLatin1String("N/C"));
    }
}

// A main with just the core application: these tests open no window and can run without a display.
QTEST_GUILESS_MAIN(NetlistInspectTest)
#include "netlist_inspect_test.moc"

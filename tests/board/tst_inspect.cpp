// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-inspect as a user runs it: JSON of the whole model, a summary, and errors on
// stderr with exit status 1.
#include "tests/board/board_fixtures.h"
#include "tests/board/run_inspect.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Runs the inspect program on boards written to a temporary directory and checks its exit status,
// standard output and standard error. Two tests cover runs that succeed, one reading the whole
// JSON model and one the plain summary, and a data-driven test covers runs that must fail. The
// failure rows write their own board files first and hand over just an argument list and a piece
// of the expected message. All tests write into the same directory, so each board needs a file
// name of its own.
class InspectTest : public QObject
{
    Q_OBJECT
private slots:
    void jsonHoldsTheCentredModel();
    void summary();
    void failures_data();
    void failures();

private:
    QTemporaryDir dir_;
};

void InspectTest::jsonHoldsTheCentredModel()
{
    // The single nail is on the bottom, which leaves the top side empty and brings out the message
    // and default element checked below. The quotes in its name must survive JSON escaping.
    BoardTables t = ExampleBoard();
    t.nail = NailTable({{500.0, 250.0, QStringLiteral("TP\"2\""), QStringLiteral("P100"),
                         QStringLiteral("B2"), QStringLiteral("GND"), QStringLiteral("(B)")}});
    const QString path = WriteBoard(dir_, QStringLiteral("small"), t);
    const InspectOutput run = RunInspect({path, QStringLiteral("--json")});
    QVERIFY2(run.status == 0, run.err.constData());
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(run.out, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonObject o = doc.object();

    // The expected outline is 1000 wide: 8895 / 1000 is 8.895, taken as 9, and nine tenths of
    // that, 8.1, gives 8. The spans divide by the 9, not by the final 8.
    QCOMPARE(o[QStringLiteral("BoardScale")].toInt(), 8);
    QCOMPARE(o[QStringLiteral("SpanX")].toDouble(), 8895.0 / 9);
    QCOMPARE(o[QStringLiteral("SpanY")].toDouble(), 6135.0 / 9);
    QCOMPARE(o[QStringLiteral("CentreX")].toDouble(), 4447.5);
    QCOMPARE(o[QStringLiteral("CentreY")].toDouble(), 3067.5);
    // The pan is the canvas centre less the scaled board centre: 4447.5 - 500 * 8 = 447.5, and
    // with y negated 3067.5 + 250 * 8 = 5067.5. The positions below add these two numbers.
    QCOMPARE(o[QStringLiteral("centringPan")][QStringLiteral("dx")].toDouble(), 447.5);
    QCOMPARE(o[QStringLiteral("centringPan")][QStringLiteral("dy")].toDouble(), 5067.5);
    QCOMPARE(o[QStringLiteral("ShowingTop")].toBool(), true);
    // The margin is a float widened to double. The literal 1.1 would differ by about 2e-8, more
    // than QCOMPARE allows for doubles.
    QCOMPARE(o[QStringLiteral("PartMargin")].toDouble(), double(1.1f));
    QCOMPARE(o[QStringLiteral("messages")].toArray(), QJsonArray{QStringLiteral("No fond the Top Nail")});

    const QJsonObject corner = o[QStringLiteral("Outline")].toArray()[2].toObject();
    QCOMPARE(corner[QStringLiteral("x")].toDouble(), 8447.5);
    QCOMPARE(corner[QStringLiteral("y")].toDouble(), 1067.5);
    QCOMPARE(corner[QStringLiteral("r")].toDouble(), 0.25);
    QCOMPARE(corner[QStringLiteral("group")].toInt(), 1);

    const QJsonArray top = o[QStringLiteral("TopPins")].toArray();
    QCOMPARE(top.size(), 3);
    // Stays empty if no pin matches; its x then reads as 0 and the first comparison below fails.
    QJsonObject u1pin2;
    for (const QJsonValue& v : top)
        if (v[QStringLiteral("part")] == QStringLiteral("U1") &&
            v[QStringLiteral("name")] == QStringLiteral("2"))
            u1pin2 = v.toObject();
    QCOMPARE(u1pin2[QStringLiteral("x")].toDouble(), 960 + 447.5);
    QCOMPARE(u1pin2[QStringLiteral("y")].toDouble(), -400 + 5067.5);
    QCOMPARE(u1pin2[QStringLiteral("pin")].toInt(), 2);
    QCOMPARE(u1pin2[QStringLiteral("layer")].toInt(), 1);
    QCOMPARE(u1pin2[QStringLiteral("net")].toString(), QStringLiteral("VCC"));
    QCOMPARE(u1pin2[QStringLiteral("colour")].toInt(), 7);

    // Corners of a part box keep every bit: the margin is far below what six digits show.
    const double m = double(1.1f) * 8 / 130;
    // Without this flag a model with no U1 would skip the checks in the loop and still pass.
    bool foundU1 = false;
    for (const QJsonValue& v : o[QStringLiteral("TopParts")].toArray())
        if (v[QStringLiteral("name")] == QStringLiteral("U1")) {
            foundU1 = true;
            QCOMPARE(v[QStringLiteral("x1")].toDouble(), 800 - m + 447.5);
            QCOMPARE(v[QStringLiteral("y2")].toDouble(), -320 + m + 5067.5);
            QCOMPARE(v[QStringLiteral("colour")].toInt(), 8);
        }
    QVERIFY(foundU1);

    const QJsonObject nail = o[QStringLiteral("BottomNails")].toArray()[0].toObject();
    QCOMPARE(nail[QStringLiteral("nail")].toString(), QStringLiteral("TP\"2\""));
    QCOMPARE(nail[QStringLiteral("type")].toString(), QStringLiteral("P100"));
    QCOMPARE(nail[QStringLiteral("grid")].toString(), QStringLiteral("B2"));
    QCOMPARE(nail[QStringLiteral("netName")].toString(), QStringLiteral("GND"));
    QCOMPARE(nail[QStringLiteral("x")].toDouble(), 4000 + 447.5);
    // The default element moves with the pan like every record.
    const QJsonObject none = o[QStringLiteral("TopNails")].toArray()[0].toObject();
    QCOMPARE(none[QStringLiteral("x")].toDouble(), 447.5);
    QCOMPARE(none[QStringLiteral("colour")].toInt(), 0);
}

void InspectTest::summary()
{
    const QString path = WriteBoard(dir_, QStringLiteral("summary"), ExampleBoard());
    const InspectOutput run = RunInspect({path, QStringLiteral("--canvas"), QStringLiteral("17790x12270")});
    QVERIFY2(run.status == 0, run.err.constData());
    // A run that succeeds must leave standard error empty, not just exit with 0.
    QVERIFY(run.err.isEmpty());
    // Twice the canvas: a fitting scale of 17.79, 18, then 16.2 gives 16.
    QVERIFY2(run.out.contains("BoardScale    16 "), run.out.constData());
    QVERIFY2(run.out.contains("TopPins       3\n"), run.out.constData());
    QVERIFY2(run.out.contains("Messages      none"), run.out.constData());
}

void InspectTest::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("stderrHas");

    // The name ends like a board's, so it is the content that must be refused.
    QFile text(dir_.filePath(QStringLiteral("notes.qn")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("These are notes, not a board.\n");
    text.close();
    QTest::newRow("a text file") << QStringList{text.fileName(), QStringLiteral("--json")}
                                 << QStringLiteral("Cannot read the board file \"%1\"").arg(text.fileName());

    // Just the file name is looked for, which leaves the wording of the error free.
    QTest::newRow("a missing file") << QStringList{dir_.filePath(QStringLiteral("absent.qn"))}
                                    << QStringLiteral("absent.qn");

    BoardTables noOutline = ExampleBoard();
    noOutline.layout = LayoutTable({});
    QTest::newRow("no outline") << QStringList{WriteBoard(dir_, QStringLiteral("nooutline"), noOutline)}
                                << QStringLiteral("No fond the out line");

    BoardTables bad = ExampleBoard();
    // Rows count from 0 here but from 1 in the message, hence "row 1".
    SetCell(bad.pin, 0, QStringLiteral("Pin"), 40000);
    QTest::newRow("a pin number out of range") << QStringList{WriteBoard(dir_, QStringLiteral("badpin"), bad)}
                                               << QStringLiteral("holds 40000 in row 1");

    // The board itself is readable, so these two rows can fail only through the canvas option.
    const QString good = WriteBoard(dir_, QStringLiteral("good"), ExampleBoard());
    QTest::newRow("a canvas without a height")
        << QStringList{good, QStringLiteral("--canvas"), QStringLiteral("8895")}
        << QStringLiteral("--canvas");
    QTest::newRow("a canvas of no size")
        << QStringList{good, QStringLiteral("--canvas"), QStringLiteral("0x0")} << QStringLiteral("--canvas");
    QTest::newRow("no board") << QStringList{QStringLiteral("--json")} << QStringLiteral("Usage");
}

void InspectTest::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, stderrHas);
    const InspectOutput run = RunInspect(arguments);
    QCOMPARE(run.status, 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(stderrHas), run.err.constData());
    // A failed run must print nothing here, so that a script reading the output never takes part
    // of a model for a whole one.
    QVERIFY2(run.out.isEmpty(), run.out.constData());
}

// Builds a main with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(InspectTest)
#include "tst_inspect.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// qnmake from the outside: good descriptions become files every reader agrees on, bad ones
// are named and leave nothing behind, and generated boards look like the boards asked for.
#include "tests/jetwriter/read_back.h"
#include "tests/support/temp_file.h"
#include "tools/jet/board_tables.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Runs the qnmake executable as a child process and judges it by exit status, printed text and the
// files it leaves. The tests pass paths in temporary folders to Qnmake, then read a written file
// back through ReadWithLibmdb, either to compare it with a hand-written JetTable list or to check
// its rows, located with Find and ColumnOf. Status 0 is expected for success, 1 for a bad
// description and 2 for bad arguments. Tests that share dir_ use file names of their own there, so
// none depends on what another has written.
struct Run {
    int status = -1;
    QString errors;
    QString output;
};

// Blocks until the child ends. A child that cannot start, outlasts the two minutes or crashes
// gives status -1, which equals none of the statuses the tests expect, so the caller's status
// check fails.
Run Qnmake(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QNMAKE_PATH), arguments);
    if (!process.waitForFinished(120000))
        return {};
    // exitCode() means something only after a normal exit, so a crash is turned into -1 here.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()), QString::fromUtf8(process.readAllStandardOutput())};
}

// A file that cannot be opened gives an empty array, just like an empty file. Two missing files
// would therefore compare equal, so a caller must first check that one side has bytes.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The result points into the caller's vector and lasts only as long as that vector stays alive and
// unchanged. Case counts: "Nail" and "nail" are different tables. Null means no such table.
const ReadTable* Find(const std::vector<ReadTable>& tables, const QString& name)
{
    for (const ReadTable& t : tables)
        if (t.name == name)
            return &t;
    return nullptr;
}

// Gives the position of the first column with exactly this name, case included, or -1 when there
// is none. The position also indexes the cells of each row, which are stored in column order.
int ColumnOf(const ReadTable& table, const QString& name)
{
    for (size_t i = 0; i < table.columns.size(); ++i)
        if (table.columns[i].name == name)
            return int(i);
    return -1;
}

} // namespace

class QnmakeTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and runs none of them when it fails, so each later
    // path has a real folder under it.
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void writesWhatTheDescriptionSays();
    void refusesBadDescriptions_data();
    void refusesBadDescriptions();
    void generatesTheSameBoardForTheSameSeed();
    void generatedBoardsMatchTheirRecipe_data();
    void generatedBoardsMatchTheirRecipe();
    void helpDescribesTheForm();

private:
    QString Write(const QString& name, const QByteArray& text) { return WriteTempFile(dir_, name, text); }
    QTemporaryDir dir_;
};

void QnmakeTest::writesWhatTheDescriptionSays()
{
    // The description mixes the accepted spellings: columns as lists and as objects, type names in
    // different case, a number given as text ("3.9"), a text given as a number (12.5) and words
    // for NaN and infinity. The Greek name has five characters but ten UTF-8 bytes, so it fits
    // Text(5) only if the size counts characters. -32768 is the lowest Integer.
    const QString description = Write("good.json", R"({"tables": [
      {"name": "layout", "columns": [["x", "Double"], ["y", "Double"], ["r", "Text", 10], ["Grp", "Long"]],
       "rows": [[0, 0, "0", 1], [6.3, "3.9", "abc", null], ["NaN", "-Infinity", null, -7]]},
      {"name": "pin", "columns": [{"name": "X", "type": "double"}, ["Pin", "INTEGER"], ["Name", "Text", 5], ["Note", "Memo"]],
       "rows": [[1.5, 2, "Ωμέγα", "漢字"], [null, -32768, 12.5, null]]},
      {"name": "Nail", "columns": [["X", "Single"], ["B", "Byte"], ["T", "Text"]], "rows": []}
    ]})");
    const QString out = dir_.filePath("good.qn");
    const Run run = Qnmake({description, out});
    QVERIFY2(run.status == 0, qPrintable(run.errors));

    const double inf = std::numeric_limits<double>::infinity();
    // Spells out the converted values: "3.9" becomes the number 3.9, 12.5 in a Text column becomes
    // "12.5", and a Text column without a size gets 255. The Nail table has no rows, so its
    // columns must survive on their own.
    const std::vector<JetTable> expected = {
        {"layout", {{"x", JetType::Double, 0}, {"y", JetType::Double, 0}, {"r", JetType::Text, 10}, {"Grp", JetType::Long, 0}},
         {{0.0, 0.0, "0", 1}, {6.3, 3.9, "abc", QVariant()}, {std::nan(""), -inf, QVariant(), -7}}},
        {"pin", {{"X", JetType::Double, 0}, {"Pin", JetType::Integer, 0}, {"Name", JetType::Text, 5}, {"Note", JetType::Memo, 0}},
         {{1.5, 2, "Ωμέγα", "漢字"}, {QVariant(), -32768, "12.5", QVariant()}}},
        {"Nail", {{"X", JetType::Single, 0}, {"B", JetType::Byte, 0}, {"T", JetType::Text, 255}}, {}},
    };
    // The default options keep empty text and null apart. That works with libmdb here because no
    // cell written is an empty text.
    const QString difference = CompareTables(expected, ReadWithLibmdb(out));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void QnmakeTest::refusesBadDescriptions_data()
{
    // Each row pairs a description with pieces its error message must contain, not the whole
    // message, so the place and the reason are checked but not the wording around them.
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QStringList>("expected");
    // Stops just before the value of "rows". Each use appends the rows and then closes the table,
    // the list and the document itself.
    const QByteArray head = R"({"tables": [{"name": "pin", "columns": [["X", "Double"], ["Name", "Text", 3]], "rows": )";
    QTest::newRow("malformed JSON") << QByteArray("{\"tables\": [\n  {\"name\": \"pin\",,}\n]}") << QStringList{"malformed JSON", "line 2"};
    QTest::newRow("no table list") << QByteArray(R"({"table": []})") << QStringList{"\"tables\""};
    QTest::newRow("unknown type")
        << QByteArray(R"({"tables": [{"name": "pin", "columns": [["X", "Double"], ["Y", "Float"]], "rows": []}]})")
        << QStringList{"table \"pin\", column 2 \"Y\"", "unknown type \"Float\""};
    QTest::newRow("text size over 255")
        << QByteArray(R"({"tables": [{"name": "pin", "columns": [["Name", "Text", 300]], "rows": []}]})")
        << QStringList{"column 1 \"Name\"", "1 to 255"};
    QTest::newRow("size on a number column")
        << QByteArray(R"({"tables": [{"name": "pin", "columns": [["X", "Double", 8]], "rows": []}]})") << QStringList{"only Text columns"};
    // "abc" just fills Text(3) and must pass, while "abcd" is one character too long. The message
    // has to name row 2, which shows that rows are counted from 1.
    QTest::newRow("text longer than its column") << head + R"([[1, "abc"], [2, "abcd"]]}]})" << QStringList{"table \"pin\", row 2, column \"Name\"", "Text(3)"};
    QTest::newRow("row of the wrong width") << head + R"([[1, "a"], [2, "b", 3]]}]})" << QStringList{"table \"pin\", row 2", "3 values for 2 columns"};
    QTest::newRow("row that is not a list") << head + R"([{"X": 1}]}]})" << QStringList{"row 1", "list of values"};
    QTest::newRow("value that does not fit its type") << head + R"([["wide", "a"]]}]})" << QStringList{"row 1, column \"X\"", "not a number"};
    QTest::newRow("truth value") << head + R"([[true, "a"]]}]})" << QStringList{"row 1, column \"X\"", "number, a text or null"};
    // 40000 would fit a Long but not a 16-bit Integer. The valid 1 in front of it makes the error
    // fall on row 2.
    QTest::newRow("Integer out of range")
        << QByteArray(R"({"tables": [{"name": "pin", "columns": [["Pin", "Integer"]], "rows": [[1], [40000]]}]})")
        << QStringList{"row 2, column \"Pin\"", "outside -32768 to 32767"};
}

void QnmakeTest::refusesBadDescriptions()
{
    QFETCH(QByteArray, description);
    QFETCH(QStringList, expected);
    // A folder for this row alone, so that the listing at the end shows only what this run left.
    QTemporaryDir folder;
    const QString in = folder.filePath("bad.json");
    QFile file(in);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(description);
    // Closing flushes the text to disk before the child opens the file.
    file.close();
    const Run run = Qnmake({in, folder.filePath("out.qn")});
    QCOMPARE(run.status, 1);
    for (const QString& piece : expected)
        QVERIFY2(run.errors.contains(piece), qPrintable(run.errors + " lacks " + piece));
    // The input must be the only file listed: a refused description leaves no out.qn, not even a
    // partial one.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"bad.json"});
}

// Compares whole files byte for byte. a and b differ only in the order of the options, a and c
// only in the seed.
void QnmakeTest::generatesTheSameBoardForTheSameSeed()
{
    const QString a = dir_.filePath("a.qn"), b = dir_.filePath("b.qn"), c = dir_.filePath("c.qn");
    const QString json = dir_.filePath("demo.json"), fromJson = dir_.filePath("from-json.qn");
    QCOMPARE(Qnmake({"--generate", "demo", "--seed", "5", a}).status, 0);
    QCOMPARE(Qnmake({"--seed", "5", "--generate", "demo", b}).status, 0);
    QCOMPARE(Qnmake({"--generate", "demo", "--seed", "6", c}).status, 0);
    // Without this check, two files that could not be read would count as equal below.
    QVERIFY(!Contents(a).isEmpty());
    QVERIFY(Contents(a) == Contents(b));
    QVERIFY(Contents(a) != Contents(c));
    // The description it writes holds the very same board.
    QCOMPARE(Qnmake({"--generate", "demo", "--seed", "5", "--json", json}).status, 0);
    // Goes the long way round, from seed to JSON to board, and must end in the same bytes, so the
    // JSON form may lose neither digits nor order.
    QCOMPARE(Qnmake({json, fromJson}).status, 0);
    QVERIFY(Contents(a) == Contents(fromJson));
}

// Gives the exact row counts and the size in inches for each kind. "5000 pins" is a fiftieth of
// huge: 30000 parts become 600 and 60000 nails become 1200, while the outline keeps its 3000
// points.
void QnmakeTest::generatedBoardsMatchTheirRecipe_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("pins");
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("nails");
    QTest::addColumn<int>("outline");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::newRow("demo") << "demo" << 3000 << 320 << 450 << 80 << 6.3 << 3.9;
    QTest::newRow("large") << "large" << 60000 << 8000 << 20000 << 2000 << 14.0 << 10.0;
    QTest::newRow("huge") << "huge" << 250000 << 30000 << 60000 << 3000 << 20.0 << 14.0;
    // huge's density on a fiftieth of its area (20 x 14 inches times the root of 1/50).
    QTest::newRow("5000 pins") << "5000" << 5000 << 600 << 1200 << 3000 << 2.83 << 1.98;
}

void QnmakeTest::generatedBoardsMatchTheirRecipe()
{
    QFETCH(QString, kind);
    QFETCH(int, pins);
    QFETCH(int, parts);
    QFETCH(int, nails);
    QFETCH(int, outline);
    QFETCH(double, width);
    QFETCH(double, height);
    const QString path = dir_.filePath(kind + ".qn");
    const Run run = Qnmake({"--generate", kind, "--seed", "11", path});
    QVERIFY2(run.status == 0, qPrintable(run.errors));
    const std::vector<ReadTable> tables = ReadWithLibmdb(path);
    const ReadTable* layout = Find(tables, "layout");
    const ReadTable* pin = Find(tables, "pin");
    const ReadTable* nail = Find(tables, "Nail");
    // The three pointers are followed from here on, so a missing table has to end the test now.
    QVERIFY(layout && pin && nail);
    QCOMPARE(int(layout->rows.size()), outline);
    QCOMPARE(int(pin->rows.size()), pins);
    QCOMPARE(int(nail->rows.size()), nails);

    // Outline: several groups, all on the board.
    QSet<QString> groups;
    for (const auto& row : layout->rows) {
        // The group is looked up by name, but the coordinates below are taken by position: the
        // first two layout columns must stay x and y.
        groups.insert(row[size_t(ColumnOf(*layout, "Group"))].toString());
        QVERIFY(row[0].toDouble() >= 0 && row[0].toDouble() <= width && row[1].toDouble() >= 0 && row[1].toDouble() <= height);
    }
    QVERIFY2(groups.size() >= 6, "edge, a cut-out and mounting holes");

    // Pins: on the 0.05 inch grid, on the board, balanced between the sides, nets shared.
    const int x = ColumnOf(*pin, "X"), y = ColumnOf(*pin, "Y"), layer = ColumnOf(*pin, "Layer");
    const int net = ColumnOf(*pin, "Net"), part = ColumnOf(*pin, "Part"), tb = ColumnOf(*pin, "tb");
    const QRegularExpression partName("^(U|R|C|L|D|J)[1-9][0-9]*$");
    QSet<QString> partNames, nets;
    QHash<QString, int> pinsOnNet;
    int top = 0, bottom = 0, both = 0;
    for (const auto& row : pin->rows) {
        for (int axis : {x, y}) {
            // Twenty steps of 0.05 make an inch, so a point on the grid gives a whole number: 1.35
            // gives 27, while 1.37 gives 27.4 and fails. The tolerance is needed because 0.05 has
            // no exact binary form.
            const double units = row[size_t(axis)].toDouble() * 20;
            QVERIFY2(std::fabs(units - std::round(units)) < 1e-6, qPrintable(QString::number(row[size_t(axis)].toDouble())));
        }
        // Pins must lie strictly inside the board, whereas outline points may touch its edge.
        QVERIFY(row[size_t(x)].toDouble() > 0 && row[size_t(x)].toDouble() < width);
        QVERIFY(row[size_t(y)].toDouble() > 0 && row[size_t(y)].toDouble() < height);
        const int side = row[size_t(layer)].toInt();
        (side == 1 ? top : side == 2 ? bottom : both) += 1;
        // The count above puts each layer other than 1 and 2 under both, so this range check is
        // what makes both mean layer 0.
        QVERIFY(side >= 0 && side <= 2);
        const QString side_text = row[size_t(tb)].toString();
        QVERIFY(side_text == "(T)" || side_text == "(B)");
        // Reads as "layer 2 implies (B)". The other layers may carry either text.
        QVERIFY(side != 2 || side_text == "(B)");
        QVERIFY2(partName.match(row[size_t(part)].toString()).hasMatch(), qPrintable(row[size_t(part)].toString()));
        partNames.insert(row[size_t(part)].toString());
        nets.insert(row[size_t(net)].toString());
        ++pinsOnNet[row[size_t(net)].toString()];
    }
    QCOMPARE(int(partNames.size()), parts);
    // Allows a difference of two percent of the pins, which is 60 for the 3000 pins of demo.
    QVERIFY2(std::abs(top - bottom) <= pins / 50, qPrintable(QString("%1 top, %2 bottom").arg(top).arg(bottom)));
    QVERIFY(both > 0);
    QVERIFY(pinsOnNet.value("GND") > pins / 10);
    QVERIFY(pinsOnNet.value("+3V3") > 10);
    // Fewer nets than half the pins means more than two pins per net on average.
    QVERIFY2(nets.size() < pins / 2, "nets are shared by several pins");

    // Nails: named TP1..., on nets that pins have, on both sides.
    const int nailName = ColumnOf(*nail, "Nail"), netName = ColumnOf(*nail, "NetName"), nailSide = ColumnOf(*nail, "tb");
    QSet<QString> nailSides;
    for (size_t i = 0; i < nail->rows.size(); ++i) {
        const auto& row = nail->rows[i];
        // Row 0 must be TP1, so this also checks that the nails were stored and read back in
        // order.
        QCOMPARE(row[size_t(nailName)].toString(), QString("TP%1").arg(i + 1));
        // Uses the nets gathered in the pin loop, which must therefore run first.
        QVERIFY2(nets.contains(row[size_t(netName)].toString()), qPrintable(row[size_t(netName)].toString()));
        nailSides.insert(row[size_t(nailSide)].toString());
    }
    // Comparing the sets demands that both sides occur and that no other text does.
    QCOMPARE(nailSides, (QSet<QString>{"(T)", "(B)"}));
}

void QnmakeTest::helpDescribesTheForm()
{
    const Run help = Qnmake({"--help"});
    QCOMPARE(help.status, 0);
    for (const char* piece : {"--generate", "Double", "Memo", "null", "NaN"})
        QVERIFY2(help.output.contains(piece), piece);
    // An unknown kind is a mistake in the arguments, hence status 2 and not the 1 of a bad
    // description.
    const Run wrong = Qnmake({"--generate", "medium", dir_.filePath("x.qn")});
    QCOMPARE(wrong.status, 2);
    QVERIFY(wrong.errors.contains("unknown board \"medium\""));
    QVERIFY(!QFile::exists(dir_.filePath("x.qn")));
    // The kind may also be a number of pins. 999 is the first value below the allowed range.
    const Run tooFew = Qnmake({"--generate", "999", dir_.filePath("x.qn")});
    QCOMPARE(tooFew.status, 2);
    QVERIFY2(tooFew.errors.contains("1000 to 4000000"), qPrintable(tooFew.errors));
    QVERIFY(!QFile::exists(dir_.filePath("x.qn")));
}

// Starts a QCoreApplication only, so the test runs without a display. The moc file is included
// below because the Q_OBJECT class lives in a .cpp file.
QTEST_GUILESS_MAIN(QnmakeTest)
#include "qnmake_test.moc"

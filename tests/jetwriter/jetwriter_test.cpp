// SPDX-License-Identifier: GPL-3.0-or-later
// Files written by the Jet writer must read back through libmdb, value for value and in
// order; bad tables must be refused without leaving a file. mdb_reader_test reads the same
// files through mdb-reader.
#include "tests/jetwriter/jet_cases.h"

#include <QDir>
#include <QTemporaryDir>

using namespace jet_cases;

// Runs the shared checks of jet_cases with Libmdb as the reader and adds a test of its own for
// tables the writer must refuse. Qt Test calls initTestCase first, then runs each slot that has a
// _data partner once for every row the partner adds. Files of the shared checks go into one
// temporary directory that lasts as long as the test object, while refusesBadTables makes a new
// folder for each row because it lists what is left there.
class JetWriterTest : public QObject
{
    Q_OBJECT

private slots:
    // If this fails, Qt Test runs none of the test slots, so they can rely on the directory.
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void roundTrip_data() { AddRoundTripRows(); }
    void roundTrip();
    void tablesPastTheFirstBitmapPage();
    void comparisonNamesTheDifference_data() { AddComparisonRows(); }
    void comparisonNamesTheDifference();
    void refusesBadTables_data();
    void refusesBadTables();
    void readsRealAccessFiles_data() { AddRealFileRows(); }
    void readsRealAccessFiles();

private:
    // Turns a row's name into a file name: "no rows" becomes no_rows.qn. The copy is needed
    // because replace changes the string in place.
    QString Path(const QString& name) const { return dir_.filePath(QString(name).replace(' ', '_') + ".qn"); }
    QTemporaryDir dir_;
};

void JetWriterTest::roundTrip()
{
    CheckRoundTrip(Libmdb, Path(QTest::currentDataTag()));
}

void JetWriterTest::tablesPastTheFirstBitmapPage()
{
    CheckPastTheFirstBitmapPage(Libmdb, Path("past the first bitmap page"));
}

void JetWriterTest::comparisonNamesTheDifference()
{
    // The path is the same for every row, so from the second row on the writer is given a file
    // that already exists.
    CheckComparison(Libmdb, Path("comparison"));
}

void JetWriterTest::refusesBadTables_data()
{
    QTest::addColumn<std::vector<JetTable>>("tables");
    QTest::addColumn<QStringList>("expected");
    // Puts the value under test in row 2, column "c", behind a row of ones. Since the messages
    // must name row 2, the 1 in row 1 has to be accepted for each type, Text and Memo included.
    const auto one = [](JetType type, int size, QVariant value) {
        return std::vector<JetTable>{
            {"t", {{"ok", JetType::Long, 0}, {"c", type, size}}, {{1, 1}, {2, value}}}};
    };
    QTest::newRow("text longer than its column")
        << one(JetType::Text, 5, "123456")
        << QStringList{"table \"t\", row 2, column \"c\"", "6 characters", "Text(5)"};
    QTest::newRow("text size over 255")
        << one(JetType::Text, 256, "a") << QStringList{"column \"c\"", "Text size 256"};
    QTest::newRow("Integer out of range")
        << one(JetType::Integer, 0, 40000) << QStringList{"row 2, column \"c\"", "outside -32768 to 32767"};
    QTest::newRow("Byte below zero") << one(JetType::Byte, 0, -1) << QStringList{"row 2", "outside 0 to 255"};
    // 3e9 is a whole number but lies above 2147483647, the largest Long.
    QTest::newRow("Long out of range") << one(JetType::Long, 0, 3e9) << QStringList{"row 2", "outside"};
    QTest::newRow("fraction in a Long")
        << one(JetType::Long, 0, 2.5) << QStringList{"row 2, column \"c\"", "not a whole number"};
    QTest::newRow("words in a Double")
        << one(JetType::Double, 0, "abc") << QStringList{"row 2, column \"c\"", "not a number"};
    QTest::newRow("Single overflow") << one(JetType::Single, 0, 1e300)
                                     << QStringList{"row 2", "too large for a Single"};
    QTest::newRow("a truth value") << one(JetType::Text, 10, true)
                                   << QStringList{"row 2, column \"c\"", "cannot be stored"};
    QTest::newRow("row of the wrong width")
        << std::vector<JetTable>{{"t",
                                  {{"a", JetType::Long, 0}, {"b", JetType::Long, 0}},
                                  {{1, 2}, {1, 2, 3}}}}
        << QStringList{"table \"t\", row 2", "3 values for 2 columns"};
    // The names differ only in case and must still count as the same; the message names the second
    // one. The table names in the next row follow the same rule.
    QTest::newRow("a column named twice")
        << std::vector<JetTable>{{"t", {{"a", JetType::Long, 0}, {"A", JetType::Long, 0}}, {}}}
        << QStringList{"column \"A\"", "used twice"};
    QTest::newRow("a table named twice") << std::vector<JetTable>{{"pin", {{"a", JetType::Long, 0}}, {}},
                                                                  {"PIN", {{"a", JetType::Long, 0}}, {}}}
                                         << QStringList{"table \"PIN\"", "already taken"};
    // 0x800001 is 8,388,609 characters; at two bytes each they make 16,777,218 bytes, two more
    // than 2 to the power of 24.
    QTest::newRow("a memo longer than readers take")
        << one(JetType::Memo, 0, QString(0x800001, QChar(0x6F22)))
        << QStringList{"row 2, column \"c\"", "16777218 bytes"};
    QTest::newRow("no columns") << std::vector<JetTable>{{"t", {}, {}}}
                                << QStringList{"table \"t\"", "0 columns"};
    QTest::newRow("a nameless table")
        << std::vector<JetTable>{{"", {{"a", JetType::Long, 0}}, {}}} << QStringList{"no name"};
    {
        // Nine texts of 255 characters take 9 x 255 x 2 = 4590 bytes, more than a page of 4096,
        // though each one fits its own column.
        JetTable big{"big", {}, {{}}};
        for (int c = 0; c < 9; ++c) {
            big.columns.push_back({QString("c%1").arg(c), JetType::Text, 255});
            big.rows[0].push_back(QString(255, QChar(0x5B57)));
        }
        QTest::newRow("a row larger than a page")
            << std::vector<JetTable>{big} << QStringList{"table \"big\", row 1", "larger than a page"};
    }
}

void JetWriterTest::refusesBadTables()
{
    QFETCH(std::vector<JetTable>, tables);
    QFETCH(QStringList, expected);
    QTemporaryDir folder;
    const QString path = folder.filePath("board.qn");
    {
        // Puts a file in place first, so that the end of the test can show it untouched. The inner
        // block closes it, and so writes it out, before the writer gets the path.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    QString message;
    // Only std::runtime_error counts as a refusal; an exception of another kind leaves the test
    // function and fails it.
    try {
        WriteJetFile(path, tables);
    } catch (const std::runtime_error& e) {
        message = QString::fromUtf8(e.what());
    }
    QVERIFY2(!message.isEmpty(), "the tables were accepted");
    // Each piece must occur somewhere in the message, in any order, so the wording around the
    // pieces is free to change.
    for (const QString& piece : expected)
        QVERIFY2(message.contains(piece), qPrintable(message + " lacks " + piece));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old contents"));
    // The old file must also be the only one: a temporary or half-written file beside it fails the
    // test.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"board.qn"});
}

void JetWriterTest::readsRealAccessFiles()
{
    CheckRealFile(Libmdb);
}

// Needs no display, as it creates a QCoreApplication. The .moc include below is required because
// the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(JetWriterTest)
#include "jetwriter_test.moc"

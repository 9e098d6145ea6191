// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the lists: the order names are sorted in for people, and CSV cells as
// scripts and spreadsheets get them.
#include "lists/csv.h"
#include "lists/name_order.h"
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <numeric>

// Checks name ordering and CSV output with data-driven Qt tests: each test slot runs once per row
// supplied by the slot of the same name ending in _data. The pairwise comparison is first held to
// hand-written sequences, then serves as the reference for sorting a whole list at once. The CSV
// part compares exact bytes for the plain and the spreadsheet form of the same cell.
class ListsTextTest : public QObject
{
    Q_OBJECT
private slots:
    void naturalOrder_data();
    void naturalOrder();
    void naturalOrderOfAList_data();
    void naturalOrderOfAList();
    void csvCells_data();
    void csvCells();
};

// Each row must be strictly ascending and free of duplicates, because the position in the list is
// the expected result.
void ListsTextTest::naturalOrder_data()
{
    QTest::addColumn<QStringList>("ordered");
    QTest::newRow("digits as numbers") << QStringList{"C2", "C10", "C102", "C103", "C1000"};
    QTest::newRow("each run of digits") << QStringList{"U2.3", "U2.10", "U10.1", "U10.2", "U10.10"};
    // 18446744073709551616 is 2^64: read into an unsigned 64-bit integer it would wrap to 0 and
    // sort ahead of N9.
    QTest::newRow("numbers beyond 64 bits")
        << QStringList{"N9", "N9999999999999999999", "N18446744073709551616", "N99999999999999999999"};
    QTest::newRow("case aside") << QStringList{"a", "B", "c", "D1", "d2"};
    // Code points decide only once the whole texts tie: U01, U1 and u1 tie when case and leading
    // zeros are set aside, yet all come before U2.
    QTest::newRow("ties by code point") << QStringList{"U01", "U1", "u1", "U2", "VCC", "Vcc", "vcc", "VDD"};
    QTest::newRow("digits before letters, empty first") << QStringList{"", "1", "9", "10", "A", "A0", "AB"};
    // The sign is not part of the number: + (U+002B) precedes - (U+002D), so +5V comes before
    // -12V.
    QTest::newRow("punctuation as it stands") << QStringList{"+5V", "-12V", "A,B", "A.B", "A_B"};
    QTest::newRow("Greek and Cyrillic without case")
        << QStringList{"\u03A91", "\u03C92", "\u03A910", "\u0416", "\u0436a", "\u0417"};
    QTest::newRow("Arabic-Indic digits as numbers") << QStringList{"R\u0662", "R3", "R\u0661\u0660"};
    // In UTF-16, U+1F600 starts with the surrogate D83D, which is below FFFD; comparing code units
    // would reverse this pair.
    QTest::newRow("beyond U+FFFF after U+FFFD") << QStringList{"\uFFFD", QString::fromUtf8("\U0001F600")};
}

void ListsTextTest::naturalOrder()
{
    QFETCH(QStringList, ordered);
    QStringList sorted = ordered;
    // Reversed first, so that a comparison that finds everything equal can't pass on input already
    // in order.
    std::reverse(sorted.begin(), sorted.end());
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return CompareNatural(a, b) < 0; });
    QCOMPARE(sorted, ordered);
    // A total order: every pair one way round, and a text ties only with itself.
    for (qsizetype i = 0; i < ordered.size(); ++i)
        for (qsizetype j = 0; j < ordered.size(); ++j) {
            const int c = CompareNatural(ordered[i], ordered[j]);
            QVERIFY2(i < j ? c < 0 : i > j ? c > 0 : c == 0,
                     qPrintable(QStringLiteral("%1 against %2").arg(ordered[i], ordered[j])));
        }
}

void ListsTextTest::naturalOrderOfAList_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("names a board has") << QStringList{"U", "u", "R", "C", "TP", "1", "2", "10", "0", "007", ".", "-", "_"};
    QTest::newRow("other scripts") << QStringList{"\u03A9", "\u03C9", "\u0416", "x", "5", "00", ":", "\U0001F600",
                                                  "\uFF21", QString(QChar(0))};
    QTest::newRow("a digit of another script") << QStringList{"R", "\u0662", "3", "\u0661\u0660", "r", "."};
}

void ListsTextTest::naturalOrderOfAList()
{
    // A long list sorted at once, in either order, against the comparison pair by pair.
    QFETCH(QStringList, pieces);
    // The fixed seed gives the same names on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    QStringList names;
    for (int k = 0; k < 3000; ++k) {
        QString name;
        // The upper bound is exclusive: one to five pieces. Neighbouring digits join into one run,
        // as "1" and "007" make 1007.
        for (int n = random.bounded(1, 6); n > 0; --n)
            name += pieces[random.bounded(int(pieces.size()))];
        names << name;
    }
    // The views borrow the characters of names, which must stay unchanged while they are in use.
    std::vector<QStringView> views(names.begin(), names.end());
    std::vector<uint32_t> expected(names.size());
    std::iota(expected.begin(), expected.end(), 0u);
    // Sorts indices, not names; being stable, it leaves equal names in list order, so NaturalOrder
    // must rank duplicates by ascending index too.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](uint32_t a, uint32_t b) { return CompareNatural(names[a], names[b]) < 0; });
    QCOMPARE(NaturalOrder(views), expected);
    // Back to list order, so that ties in the second sort don't depend on the first.
    std::iota(expected.begin(), expected.end(), 0u);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](uint32_t a, uint32_t b) { return CompareCodePoints(names[a], names[b]) < 0; });
    QCOMPARE(SortedNames(views, NameOrder::CodePoints), expected);
}

void ListsTextTest::csvCells_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("forSpreadsheet");
    QTest::newRow("plain") << "GND" << QByteArray("GND") << QByteArray("GND");
    QTest::newRow("empty") << "" << QByteArray("") << QByteArray("");
    // A leading =, +, -, @, tab or carriage return gets an apostrophe in the spreadsheet form, and
    // the cell is then quoted even if its raw form needs no quotes.
    QTest::newRow("=") << "=SUM(A1)" << QByteArray("=SUM(A1)") << QByteArray("\"'=SUM(A1)\"");
    QTest::newRow("+") << "+5V" << QByteArray("+5V") << QByteArray("\"'+5V\"");
    QTest::newRow("-") << "-12V" << QByteArray("-12V") << QByteArray("\"'-12V\"");
    QTest::newRow("@") << "@X" << QByteArray("@X") << QByteArray("\"'@X\"");
    QTest::newRow("tab") << "\tT" << QByteArray("\tT") << QByteArray("\"'\tT\"");
    QTest::newRow("carriage return") << "\rR" << QByteArray("\"\rR\"") << QByteArray("\"'\rR\"");
    QTest::newRow("a formula with quotes and commas")
        << "=HYPERLINK(\"x\",1)" << QByteArray("\"=HYPERLINK(\"\"x\"\",1)\"")
        << QByteArray("\"'=HYPERLINK(\"\"x\"\",1)\"");
    QTest::newRow("signs inside stay") << "V+-=@" << QByteArray("V+-=@") << QByteArray("V+-=@");
    QTest::newRow("a leading blank is no formula") << " =X" << QByteArray(" =X") << QByteArray(" =X");
    QTest::newRow("non-Latin in UTF-8") << "\u03A9\u0416" << QByteArray("\xCE\xA9\xD0\x96")
                                        << QByteArray("\xCE\xA9\xD0\x96");
}

void ListsTextTest::csvCells()
{
    QFETCH(QString, cell);
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, forSpreadsheet);
    // The second cell pins the separator and the single \n at the end; an empty first cell gives
    // ",1\n".
    QCOMPARE(CsvLine({cell, QStringLiteral("1")}), raw + ",1\n");
    QCOMPARE(SpreadsheetCsvLine({cell, QStringLiteral("1")}), forSpreadsheet + ",1\n");
}

QTEST_MAIN(ListsTextTest)
#include "lists_text_test.moc"

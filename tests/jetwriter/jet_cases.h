// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tables the Jet writer's files are held to, shared by the two readers that read them
// back: libmdb (jetwriter_test) and mdb-reader (mdb_reader_test).
#include "tests/jetwriter/read_back.h"
#include "tools/jet/board_tables.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

// Holds the test tables and the checks that can be run against any reader described by a
// JetReader. The Add...Rows functions fill Qt Test data tables; the matching Check... functions
// fetch the current row, write or locate a file, read it through the reader and fail with the
// first difference found. Names and types given to addColumn must agree with the QFETCH lines of
// the check that uses them. The metatype declaration lets a whole vector of tables travel in such
// a column.
Q_DECLARE_METATYPE(std::vector<JetTable>)

namespace jet_cases {

using Row = std::vector<QVariant>;
// An invalid QVariant, whose isNull() is true: the mark for a null cell throughout these tables.
inline const QVariant Null;
inline const double Inf = std::numeric_limits<double>::infinity();
inline const double NaN = std::numeric_limits<double>::quiet_NaN();

// Each row gives its seven values in the order b, i, l, s, d, t, m. The Text column takes 10
// characters, which "ten chars!" fills exactly.
inline JetTable EveryType(std::vector<Row> rows)
{
    return {"every type",
            {{"b", JetType::Byte, 0},
             {"i", JetType::Integer, 0},
             {"l", JetType::Long, 0},
             {"s", JetType::Single, 0},
             {"d", JetType::Double, 0},
             {"t", JetType::Text, 10},
             {"m", JetType::Memo, 0}},
            std::move(rows)};
}

// Every text is stored twice, once as Text and once as Memo, so it may have at most 255
// characters. Column n counts from 1.
inline JetTable TextTable(const QString& name, std::vector<QString> texts)
{
    JetTable table{name, {{"n", JetType::Long, 0}, {"t", JetType::Text, 255}, {"m", JetType::Memo, 0}}, {}};
    int n = 0;
    for (const QString& t : texts)
        table.rows.push_back({++n, t, t});
    return table;
}

// Many rows with texts of varied length, so rows differ in size and pages fill unevenly.
inline JetTable ManyPins(int count)
{
    JetRows rows;
    // Row 41, for example, gets Y -4.1, then 41, 2, "2", "N41", "U2" and "(T)". Every seventh row,
    // starting with the first, has "GND" instead of a numbered net.
    for (int i = 0; i < count; ++i) {
        rows.push_back({i * 0.05, -i * 0.1, i % 97, i % 3, QString::number(i % 40 + 1),
                        i % 7 ? QString("N%1").arg(i % 1234) : "GND", QString("U%1").arg(i / 40 + 1),
                        i % 2 ? "(T)" : "(B)"});
    }
    return PinTable(std::move(rows));
}

// A variable that is unset or empty falls back to the directory compiled in as JET_SAMPLES_DIR.
inline QString SamplesDir()
{
    const QString fromEnvironment = qEnvironmentVariable("QUILLON_JET_SAMPLES");
    return fromEnvironment.isEmpty() ? QStringLiteral(JET_SAMPLES_DIR) : fromEnvironment;
}

// Gives the plain form used in the expected cells: no quotes and no shortening, and a whole number
// such as 3 prints as "3". A null cell becomes the word "null", so a text holding that word looks
// the same here.
inline QString Cell(const QVariant& v)
{
    if (v.isNull())
        return "null";
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return QString::number(v.toDouble(), 'g', 17);
}

// The tables a file is written from and read back as, in a column "tables".
inline void AddRoundTripRows()
{
    QTest::addColumn<std::vector<JetTable>>("tables");

    QTest::newRow("one row of every type")
        << std::vector<JetTable>{EveryType({{7, -12, 123456, 0.5, 1.25, "ten chars!", "memo"}})};
    QTest::newRow("no rows") << std::vector<JetTable>{PinTable({}), NailTable({})};
    // Seven columns fit a mask of one byte; ten need a second. In the table "ten", the first row
    // has a value only in the tenth column and the second row has one in the ninth but not the
    // tenth, so a mix-up of the bits in the second byte shows.
    QTest::newRow("nulls anywhere, null mask over two bytes")
        << std::vector<JetTable>{EveryType({{Null, Null, Null, Null, Null, Null, Null},
                                            {1, Null, 3, Null, 5.5, Null, "m"},
                                            {Null, 2, Null, 4.0, Null, "t", Null}}),
                                 {"ten",
                                  {{"c1", JetType::Long, 0},
                                   {"c2", JetType::Text, 5},
                                   {"c3", JetType::Long, 0},
                                   {"c4", JetType::Text, 5},
                                   {"c5", JetType::Long, 0},
                                   {"c6", JetType::Text, 5},
                                   {"c7", JetType::Long, 0},
                                   {"c8", JetType::Text, 5},
                                   {"c9", JetType::Double, 0},
                                   {"c10", JetType::Text, 5}},
                                  {{Null, Null, Null, Null, Null, Null, Null, Null, Null, "last"},
                                   {1, "a", Null, Null, Null, Null, Null, Null, 9.5, Null}}}};
    // Covers both ends of Byte, Integer and Long, and the special values of the floating types.
    // 0.1 has no exact float, "Infinity" arrives as text, and -0.0 is told from 0 only by its sign
    // bit. The first row holds empty texts where the later rows hold nulls, the difference
    // CompareOptions can excuse.
    QTest::newRow("numbers at their limits") << std::vector<JetTable>{
        EveryType({{0, -32768, std::numeric_limits<int32_t>::min(), -3.4e38, NaN, "", ""},
                   {255, 32767, std::numeric_limits<int32_t>::max(), 0.1, Inf, Null, Null},
                   {Null, 0, 0, "Infinity", -Inf, Null, Null},
                   {Null, Null, Null, Null, -0.0, Null, Null},
                   {Null, Null, Null, Null, std::numeric_limits<double>::denorm_min(), Null, Null},
                   {Null, Null, Null, Null, std::numeric_limits<double>::max(), Null, Null},
                   {Null, Null, Null, Null, 0.1, Null, Null}})};
    QTest::newRow("unicode text") << std::vector<JetTable>{
        TextTable("unicode", {"Ωμέγα λόγος", "Привет, мир", "漢字仮名交じり文", "ÄÖÜß ñ é", "é and 漢",
                              "Āā Ūū", "\u00FF\u0100", QString(QChar(0xFEFF)) + "after a BOM",
                              QString(255, 'x'), QString(255, QChar(0x5B57)), "tab\tand\nnewline"})};
    // Even at one byte a character, 5000 letters exceed a page of 4096 bytes; the 3000 CJK
    // characters take 6000. The "end" after 9000 letters shows that the last piece arrives, and
    // the column "after" and the short last memo show that what follows a long memo is still
    // found.
    QTest::newRow("memos short, at the inline limit and over pages") << std::vector<JetTable>{
        TextTable("memos", {}),
        {"long memos",
         {{"n", JetType::Long, 0}, {"m", JetType::Memo, 0}, {"after", JetType::Text, 20}},
         {{1, QString(256, 'a'), "x"},
          {2, QString(129, QChar(0x3042)), "y"},
          {3, QString(257, 'b'), "z"},
          {4, QString(5000, 'c'), "after long"},
          {5, QString(3000, QChar(0x6F22)), "cjk"},
          {6, QString(9000, 'd') + "end", Null},
          {7, "short again", "w"}}}};
    // The expected tables are whatever the helpers return, so this row checks that their result is
    // stored faithfully, not how they convert their input.
    QTest::newRow("board tables through the board helpers") << std::vector<JetTable>{
        LayoutTable(
            {{0.0, 0.0, 0.0, "1"}, {6.3, 0.0, 0.125, "1"}, {6.3, 3.9, 0.0, "2x"}, {0.0, 3.9, "0.5", ""}}),
        PinTable({{1.5, 2.0, 1, 1, "1", "GND", "U1", "(T)"},
                  {1.55, 2.0, 2, 2, "A2", "+3V3", "U1", "(B)"},
                  {3.0, 1.0, 1, 0, "1", "N00001", "J1", "(T)"}}),
        NailTable({{1.5, 2.0, "TP1", "100MIL", "A12", "GND", "(B)"}})};
    // The familiar column names come with other types here: Pin is a Double holding 2.5 and 40000,
    // Layer is Text and Name is a Long. The declared type of a column has to decide how it is
    // stored, whatever its name.
    QTest::newRow("bad board: odd columns, text numbers, NaN and nulls") << std::vector<JetTable>{
        {"layout",
         {{"x", JetType::Text, 20},
          {"y", JetType::Double, 0},
          {"r", JetType::Text, 10},
          {"Grp", JetType::Long, 0}},
         {{"1.5", NaN, "abc", 1}, {Null, 2.0, Null, Null}}},
        {"pin",
         {{"X", JetType::Double, 0},
          {"Y", JetType::Double, 0},
          {"Pin", JetType::Double, 0},
          {"Layer", JetType::Text, 4},
          {"Name", JetType::Long, 0},
          {"Net", JetType::Memo, 0},
          {"Part", JetType::Text, 8}},
         {{Inf, -Inf, 2.5, "1", 7, "GND", Null}, {1.0, 1.0, 40000.0, "x", Null, Null, "U1"}}}};
    QTest::newRow("no fixed-length columns at all") << std::vector<JetTable>{
        {"texts",
         {{"a", JetType::Text, 3}, {"b", JetType::Text, 1}},
         {{"abc", "x"}, {Null, "y"}, {"", Null}}},
        {"one memo", {{"m", JetType::Memo, 0}}, {{"only"}, {QString(600, 'q')}, {Null}}}};
    QTest::newRow("40000 rows over more pages than an in-row map covers")
        << std::vector<JetTable>{ManyPins(40000)};
    {
        JetTable tiny{"tiny rows", {{"b", JetType::Byte, 0}}, {}};
        // The remainder keeps the values within a Byte's 0 to 255: row 256 holds 255 and row 257
        // starts again at 0.
        for (int i = 0; i < 1000; ++i)
            tiny.rows.push_back({i % 256});
        QTest::newRow("more tiny rows than a page may hold") << std::vector<JetTable>{tiny};
    }
    {
        std::vector<JetTable> tables;
        for (int t = 0; t < 30; ++t)
            tables.push_back({QString("table %1").arg(t), {{"v", JetType::Long, 0}}, {{t}, {-t}}});
        QTest::newRow("more tables than one map page lists") << tables;
    }
    {
        // Starts with two empty rows, because the loop adds one column and one value to each row
        // at a time; all three must grow together.
        JetTable wide{"wide", {}, {{}, {}}};
        for (int c = 0; c < 120; ++c) {
            wide.columns.push_back(
                {QString("column number %1 with a long name to fill the definition").arg(c),
                 c % 3 ? JetType::Long : JetType::Text, 4});
            // Every third column is Text, the rest are Long. Column 0 gets "0" and "z", column 1
            // gets 1 and null, column 2 gets 2 and -2, and column 3 gets "3" and null.
            wide.rows[0].push_back(c % 3 ? QVariant(c) : QVariant(QString::number(c)));
            wide.rows[1].push_back(c % 2 ? QVariant() : (c % 3 ? QVariant(-c) : QVariant("z")));
        }
        QTest::newRow("a definition over several pages") << std::vector<JetTable>{wide};
    }
}

// A bitmap page maps 32736 pages (about 134 MB); past that a table's map needs a second
// one. Long memos fill the first stretch cheaply, so the pins' pages straddle the
// boundary. Returns the pins, the table to read back.
inline JetTable WritePastTheFirstBitmapPage(const QString& path)
{
    // Eight memos make 131,760,000 characters, about 2.3 million bytes short of the boundary at
    // 32736 x 4096 = 134,086,656 when each takes one byte. Change the length, the letter or the
    // number of rows only together with the size limits in CheckPastTheFirstBitmapPage: at two
    // bytes a character the filler alone would overrun them.
    const QString memo(16'470'000, 'm'); // shared by every row, stored once a row
    JetTable filler{"filler", {{"n", JetType::Long, 0}, {"m", JetType::Memo, 0}}, {}};
    for (int i = 0; i < 8; ++i)
        filler.rows.push_back({i, memo});
    JetTable pins = ManyPins(40000);
    WriteJetFile(path, {filler, pins});
    return pins;
}

// Three pins, written and read back.
inline const JetTable& ComparisonPins()
{
    // Built once and returned by reference, so the table written and the one Mutated copies are
    // the same. The three rows differ in X, Y, Pin, Name and Net, which lets a swap or a single
    // change show.
    static const JetTable pin = PinTable({{1.0, 1.0, 1, 1, "1", "GND", "U1", "(T)"},
                                          {2.0, 2.0, 2, 1, "2", "N1", "U1", "(T)"},
                                          {3.0, 3.0, 3, 2, "3", "N2", "U2", "(B)"}});
    return pin;
}

// The difference a reader must name once the table written is changed by `mutation`
// (Mutated), in columns "mutation" and "expected".
inline void AddComparisonRows()
{
    // The number selects the case in Mutated. The expected text is a piece of the message from
    // CompareTables, so a change to that wording must be made here too.
    QTest::addColumn<int>("mutation");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a double one step off") << 0 << "row 2, column \"X\": written 2.0000000000000004, read 2";
    QTest::newRow("one letter changed") << 1 << "row 3, column \"Name\"";
    QTest::newRow("null where a value was") << 2 << "row 1, column \"Net\": written null";
    QTest::newRow("two rows swapped") << 3 << "row 1, column \"X\"";
    // X and Y are both doubles of 8 bytes, so only the names give the swap away.
    QTest::newRow("two columns swapped") << 4 << "column 1: written Y double(8), read X double(8)";
    QTest::newRow("a row missing") << 5 << "2 rows written, 3 read";
    QTest::newRow("the table renamed") << 6 << "read as \"pin\"";
    QTest::newRow("NaN where a number is") << 7 << "row 1, column \"Y\": written nan";
    QTest::newRow("another column type") << 8 << "written Pin integer(2), read Pin long(4)";
}

// Only the copy is changed, and it plays the written side while the file keeps the original.
// Indexes count from 0 but messages from 1: rows[1][0] is reported as row 2, column "X". An
// unknown number returns an unchanged copy, in which no difference would be found.
inline JetTable Mutated(const JetTable& pin, int mutation)
{
    JetTable wrong = pin;
    switch (mutation) {
    case 0:
        // The next double above 2.0, about 4.4e-16 away: the smallest change upwards that an exact
        // comparison can be asked to notice.
        wrong.rows[1][0] = std::nextafter(2.0, 3.0);
        break;
    case 1:
        wrong.rows[2][4] = "4";
        break;
    case 2:
        wrong.rows[0][5] = Null;
        break;
    case 3:
        std::swap(wrong.rows[0], wrong.rows[1]);
        break;
    case 4:
        std::swap(wrong.columns[0], wrong.columns[1]);
        // The values move with their columns, so the table stays consistent in itself and differs
        // from the file only in column order.
        for (auto& row : wrong.rows)
            std::swap(row[0], row[1]);
        break;
    case 5:
        wrong.rows.pop_back();
        break;
    case 6:
        // Differs from "pin" only in case, so the comparison of names has to be case-sensitive.
        wrong.name = "Pin";
        break;
    case 7:
        wrong.rows[0][1] = NaN;
        break;
    case 8:
        wrong.columns[2].type = JetType::Integer;
        break;
    }
    return wrong;
}

// Real Access files: the file, its user tables, their row counts, and cells written as
// "table|row|column|value".
inline void AddRealFileRows()
{
    // file, the user tables, then table/row/column/value checks written as "table|row|column|value"
    QTest::addColumn<QString>("file");
    // Names and row counts run in parallel and in the order the reader returns the tables. Rows in
    // the cells count from 1, and a value cannot contain '|', which separates the parts.
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QList<int>>("rowCounts");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("empty database") << "mdb-reader_V2000_empty.mdb" << QStringList{} << QList<int>{}
                                    << QStringList{};
    QTest::newRow("autonumber and compressed text")
        << "mdb-reader_V2000_creation-date.mdb" << QStringList{"Table1"} << QList<int>{3}
        << QStringList{"Table1|1|ID|1", "Table1|1|Data|One", "Table1|3|ID|3", "Table1|3|Data|Three"};
    // The escapes fix U+1F79 and U+1F7B, which look like U+03CC and U+03CD but are other code
    // points; the cells are compared without normalisation.
    QTest::newRow("unicode compression")
        << "jackcess_testUnicodeCompV2003.mdb" << QStringList{"Table"} << QList<int>{8}
        << QStringList{"Table|2|Unicode|ääkkösiä", "Table|3|Unicode|Мир",
                       "Table|4|Unicode|ϰαὶ τ\u1F79τ' ἐγὼ Κ\u1F7Bϰλωπα", "Table|5|Unicode|漢字仮名交じり文",
                       "Table|7|Unicode|ümlaut"};
    // The rows are expected as the reader meets them, not by their labels: the third row holds the
    // text of row4, while those of row3 and row5 come sixth and seventh.
    QTest::newRow("overflow rows come last in page order")
        << "jackcess_overflowTestV2000.mdb" << QStringList{"Table1"} << QList<int>{7}
        << QStringList{"Table1|1|data1|row1col1", "Table1|3|data1|row4col1", "Table1|4|data1|null",
                       "Table1|6|data3|row3col3", "Table1|6|data9|row3col9", "Table1|7|data3|row5col2"};
}

// The first thing a reader got wrong in a real file, or an empty text.
inline QString RealFileDifference(const std::vector<ReadTable>& read, const QStringList& tables,
                                  const QList<int>& rowCounts, const QStringList& cells)
{
    QStringList names;
    QList<int> counts;
    for (const ReadTable& t : read) {
        names << t.name;
        counts << int(t.rows.size());
    }
    // Once the names agree in number and order, a position in tables is also a position in read,
    // which the lookup of each cell below relies on.
    if (names != tables)
        return "tables " + names.join(", ");
    if (counts != rowCounts)
        return "row counts differ";
    for (const QString& check : cells) {
        const QStringList part = check.split('|');
        // A check must name a table from the list; indexOf would give -1 for another name, and the
        // index would be out of range.
        const ReadTable& t = read[size_t(tables.indexOf(part[0]))];
        const auto column = std::find_if(t.columns.begin(), t.columns.end(),
                                         [&](const ReadColumn& c) { return c.name == part[2]; });
        if (column == t.columns.end())
            return "no column " + part[2];
        // Turns the row, counted from 1, into an index: "Table1|3|ID|3" looks at rows[2]. The row
        // must lie within the row count already compared.
        const QVariant value = t.rows[size_t(part[1].toInt() - 1)][size_t(column - t.columns.begin())];
        if (Cell(value) != part[3])
            return QString("%1 read %2").arg(check, Cell(value));
    }
    return {};
}

// A reader the files are held to: how it reads a file's tables (only those named, when
// some are), and what it cannot tell apart.
struct JetReader {
    QString name;
    std::vector<ReadTable> (*read)(const QString& path, const QStringList& only);
    CompareOptions options;
};

// The option accepts a null from libmdb where an empty text was written; mdb-reader is compared
// with the default options.
inline const JetReader Libmdb{"libmdb", ReadWithLibmdb, {.emptyTextIsNull = true}};
inline const JetReader MdbReader{"mdb-reader", ReadWithMdbReader, {}};

// The checks each reader's test runs, on the rows of the Add...Rows above.

// The tables of the row, written to path, read back as written.
inline void CheckRoundTrip(const JetReader& reader, const QString& path)
{
    QFETCH(std::vector<JetTable>, tables);
    WriteJetFile(path, tables);
    const QString difference = CompareTables(tables, reader.read(path, {}), reader.options);
    // A failing QVERIFY2 returns from this function only, so a test slot calling it should have
    // nothing left to do that depends on success.
    QVERIFY2(difference.isEmpty(), qPrintable(reader.name + ": " + difference));
}

inline void CheckPastTheFirstBitmapPage(const JetReader& reader, const QString& path)
{
    const JetTable pins = WritePastTheFirstBitmapPage(path);
    const qint64 size = QFileInfo(path).size();
    const std::vector<ReadTable> read = reader.read(path, {"pin"});
    // The file is over 134 MB and is removed before the first QVERIFY2, since a failed check
    // returns at once and would leave it behind. Its size has to be taken earlier for the same
    // reason.
    QFile::remove(path);
    QVERIFY2(size > 32736LL * 4096, "the file must reach past what one bitmap page maps");
    // Allows at most 500 pages past the boundary, or 2,048,000 bytes. A larger file would mean
    // that the filler had grown and pushed the start of the pins over it.
    QVERIFY2(size < 32736LL * 4096 + 500 * 4096, "the pins must start before the boundary");
    const QString difference = CompareTables({pins}, read, reader.options);
    QVERIFY2(difference.isEmpty(), qPrintable(reader.name + ": " + difference));
}

// The comparison names the difference a changed table makes.
inline void CheckComparison(const JetReader& reader, const QString& path)
{
    QFETCH(int, mutation);
    QFETCH(QString, expected);
    WriteJetFile(path, {ComparisonPins()});
    const std::vector<ReadTable> read = reader.read(path, {});
    // The unchanged table must match first; only then can the difference found next be put down to
    // the mutation.
    QCOMPARE(CompareTables({ComparisonPins()}, read), QString());
    const QString difference = CompareTables({Mutated(ComparisonPins(), mutation)}, read);
    QVERIFY2(difference.contains(expected), qPrintable(reader.name + ": " + difference));
}

inline void CheckRealFile(const JetReader& reader)
{
    QFETCH(QString, file);
    QFETCH(QStringList, tables);
    QFETCH(QList<int>, rowCounts);
    QFETCH(QStringList, cells);
    const QString path = SamplesDir() + "/" + file;
    // The samples are optional: without the file the row is skipped, not failed, and the reader is
    // not called.
    if (!QFileInfo::exists(path))
        QSKIP(qPrintable("the Access samples are not here: " + path + " (set QUILLON_JET_SAMPLES)"));
    const QString difference = RealFileDifference(reader.read(path, {}), tables, rowCounts, cells);
    QVERIFY2(difference.isEmpty(), qPrintable(reader.name + ": " + difference));
}

} // namespace jet_cases

// SPDX-License-Identifier: GPL-3.0-or-later
// The board statements on board files written at run time: the answers must be the ones
// Jet gives (nulls skipped by aggregates, one row of nulls over an empty table, text
// compared and grouped without case, rows in the file's order), as a load gets them.
#include "board/quick_statements.h"
#include "platform/board_database.h"
#include "tools/jet/board_tables.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QVariant Null;

// Renders a result set as "a,b;c,d" with null as "-", so a case reads as one line.
QString Render(ResultSet& rs, const QStringList& columns)
{
    QStringList rows;
    // Walks the set to its end, so a set can be rendered once and has no current row afterwards. A
    // set without rows gives an empty string, while one row of nulls gives dashes.
    for (; !rs.AtEnd(); rs.MoveNext()) {
        QStringList cells;
        for (const QString& column : columns) {
            const QVariant value = rs.Value(column);
            cells << (value.isNull() ? QStringLiteral("-") : value.toString());
        }
        rows << cells.join(u',');
    }
    return rows.join(u';');
}

// The table name is appended, hence the space at the end. Y is negated inside the aggregates, so
// Ymax comes from the smallest y in the file: y from 0 to 900 gives Ymax 0 and Ymin -900.
const char kExtents[] = "select max(x) as Xmax ,min(X) as Xmin,max(-Y) as Ymax,min(-Y) as Ymin from ";
// The side is chosen by the text in tb and not by the layer number, so a part box and a pin
// selection can disagree about the same pin.
const char kTopParts[] = " SELECT part as name,  min(x) AS X1, max(x) AS X2, min(-y) AS Y1, max(-y) AS Y2 From pin "
                         "where tb='(T)' GROUP BY part ";
const char kBottomParts[] = " SELECT part as name,  min(x) AS X1, max(x) AS X2, min(-y) AS Y1, max(-y) AS Y2 From pin "
                            "where tb='(B)' GROUP BY part ";

} // namespace

class BoardDatabaseTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString board_; // every table filled, with nulls and mixed case where it matters
    QString bare_;  // an outline only: pin and Nail exist but are empty

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        board_ = dir_.filePath(QStringLiteral("board.qn"));
        // The rows hold the awkward cases on purpose. U1's third pin lies on layer 1 but says
        // "(B)", J1 says "(X)" and belongs to neither side, C1 has no y, and the names U1 and Ä1
        // come in both cases. The expected strings below are worked out from these rows, so a
        // change here changes them too.
        WriteBoardFile(board_,
                       {{0.0, 0.0, 0.0, "1"}, {1000.0, 0.0, 0.0, "1"}, {1000.0, 500.0, 0.0, "1"}, {Null, 900.0, 0.0, "2"}},
                       {{100.0, 50.0, 1, 1, "1", "GND", "U1", "(T)"},
                        {120.0, 40.0, 2, 1, "2", "VCC", "u1", "(t)"},
                        {300.0, 60.0, 1, 2, "1", "GND", "R1", "(B)"},
                        {310.0, 70.0, 2, 0, "2", "N3", "R1", "(b)"},
                        {-50.0, 80.0, 1, 3, "A", "N4", "J1", "(X)"},
                        {200.0, Null, 1, 1, "1", "N5", "C1", "(T)"},
                        {150.0, 20.0, 3, 1, "3", "GND", "U1", "(B)"},
                        {400.0, 90.0, 1, 2, "1", "N6", QStringLiteral("Ä1"), "(T)"},
                        {410.0, 95.0, 2, 2, "2", "N6", QStringLiteral("ä1"), "(T)"}},
                       {{10.0, 20.0, "N1", "T1", "A1", "GND", "(B)"},
                        {11.0, 21.0, "N2", "T1", "A2", Null, "(t)"},
                        {12.0, 22.0, "n3", "", "A3", "VCC", "(b)"}});
        bare_ = dir_.filePath(QStringLiteral("bare.qn"));
        WriteBoardFile(bare_, {{0.0, 0.0, 0.0, "0"}, {10.0, 5.0, 0.0, "0"}}, {}, {});
    }

    void extents_data()
    {
        QTest::addColumn<bool>("bare");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("expected");
        QTest::newRow("outline: a null x is skipped, its y counts") << false << "layout" << "1000,0,0,-900";
        // The -50 comes from J1 on layer 3, as no side filter applies. C1's null y drops out, but
        // its x of 200 still takes part; the y values left run from 20 to 95 and are negated.
        QTest::newRow("pins: a null y is skipped, layer 3 counts") << false << "pin" << "410,-50,-20,-95";
        // Aggregates without GROUP BY give one row even when no row went in, so the caller gets
        // nulls here and not an empty set.
        QTest::newRow("empty table: one row of nulls") << true << "pin" << "-,-,-,-";
        QTest::newRow("outline of the bare board") << true << "layout" << "10,0,0,-5";
    }

    void extents()
    {
        QFETCH(bool, bare);
        QFETCH(QString, table);
        QFETCH(QString, expected);
        BoardDatabase db(bare ? bare_ : board_);
        ResultSet rs = RunBoardStatement(db, QLatin1String(kExtents) + table);
        QVERIFY(rs.IsOpen());
        QCOMPARE(rs.RowCount(), qsizetype(1));
        // Holds for the empty table as well: IsEmpty() cannot tell a loader that there were no
        // points, only the null values can.
        QVERIFY(!rs.IsEmpty());
        // The loader reads these names in other cases than the statement gives them.
        QCOMPARE(Render(rs, {"xMax", "xmin", "YMAX", "Ymin"}), expected);
    }

    // Rows come in the file's order; side texts compare without case.
    void sideSelections_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // R1's second pin is on layer 0 and so appears in this selection and in the bottom one. U1
        // comes last because its third pin stands later in the file; nothing is grouped here.
        QTest::newRow("top pins: layer 1 or 0") << "select * from pin where layer=1 or layer=0" << "Part"
                                                << "U1;u1;R1;C1;U1";
        QTest::newRow("bottom pins: layer 2 or 0") << "select * from pin where layer=2 or layer=0" << "Part"
                                                   << "R1;R1;Ä1;ä1";
        QTest::newRow("bottom nails, '(b)' included") << "select * from Nail where tb='(B)'" << "Nail" << "N1;n3";
        QTest::newRow("top nails, '(t)' included") << "select * from Nail where tb='(T)'" << "Nail" << "N2";
        QTest::newRow("outline in file order") << "select * from layout" << "x" << "0;1000;1000;-";
    }

    void sideSelections()
    {
        QFETCH(QString, sql);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        BoardDatabase db(board_);
        ResultSet rs = RunBoardStatement(db, sql);
        // The expected row count is the number of separators plus one: "N1;n3" has one semicolon
        // and stands for two rows. This works only while each row renders a single column.
        QCOMPARE(rs.RowCount(), qsizetype(expected.count(u';') + 1));
        QCOMPARE(Render(rs, {key}), expected);
    }

    // A part is its pins with the same part text, case aside, on the given side text.
    void partBoxes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        // U1 takes x 100 and 120 and y 50 and 40, giving -50 to -40 after the sign change; its pin
        // at 150,20 says "(B)" and stays out. C1 keeps its x range although its only y is null.
        QTest::newRow("top: U1 and u1 are one part, Ä1 and ä1 too, '(t)' counts")
            << kTopParts << QStringList{"c1:200,200,-,-", "u1:100,120,-50,-40", "ä1:400,410,-95,-90"};
        QTest::newRow("bottom: R1 over '(B)' and '(b)', U1's bottom pin alone")
            << kBottomParts << QStringList{"r1:300,310,-70,-60", "u1:150,150,-20,-20"};
    }

    void partBoxes()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        BoardDatabase db(board_);
        ResultSet rs = RunBoardStatement(db, sql);
        QCOMPARE(rs.RowCount(), qsizetype(expected.size()));
        QStringList boxes;
        for (; !rs.AtEnd(); rs.MoveNext()) {
            QStringList cells;
            for (const char* column : {"X1", "x2", "Y1", "y2"}) {
                const QVariant value = rs.Value(QLatin1String(column));
                cells << (value.isNull() ? QStringLiteral("-") : value.toString());
            }
            // Either spelling, U1 or u1, may stand for the group, so the name is lowered before
            // comparing.
            boxes << rs.Value(QStringLiteral("NAME")).toString().toLower() + u':' + cells.join(u',');
        }
        // The statement has no ORDER BY, so the order of the groups is not part of the answer. The
        // expected lists are written in this sorted order, with "ä1" after "u1".
        boxes.sort();
        QCOMPARE(boxes, expected);
    }

    void valuesKeepTheirKind()
    {
        BoardDatabase db(board_);
        ResultSet rs = RunBoardStatement(db, QStringLiteral("select * from pin"));
        QCOMPARE(rs.ColumnCount(), 8);
        QCOMPARE(rs.Value(QStringLiteral("x")).typeId(), int(QMetaType::Double));
        // Whole numbers arrive as 64-bit values whatever the width of their column, so callers
        // meet one integer type.
        QCOMPARE(rs.Value(QStringLiteral("PIN")).typeId(), int(QMetaType::LongLong));
        QCOMPARE(rs.Value(QStringLiteral("layer")).toLongLong(), 1LL);
        QCOMPARE(rs.Value(QStringLiteral("part")).typeId(), int(QMetaType::QString));

        ResultSet nails = RunBoardStatement(db, QStringLiteral("select * from Nail"));
        // A new set already stands on its first row; one step leads to N2, whose net is null, and
        // the next to n3, whose type is an empty text.
        nails.MoveNext();
        QVERIFY(nails.Value(QStringLiteral("NetName")).isNull());
        nails.MoveNext();
        // An empty text is a value, not a missing one.
        QVERIFY(!nails.Value(QStringLiteral("Type")).isNull());
        QCOMPARE(nails.Value(QStringLiteral("Type")).toString(), QString());
    }

    // Every column type a board file may use, read back through the whole road.
    void everyColumnTypeRoundTrips()
    {
        const QString path = dir_.filePath(QStringLiteral("types.qn"));
        const QString memo = QString(100000, QLatin1Char('m')) + QStringLiteral("ä"); // past 64 KiB
        // The table borrows the name of a board table so that a plain board statement can read it,
        // though its columns are quite different.
        JetTable types{QStringLiteral("layout"),
                       {{"b", JetType::Byte, 0}, {"i", JetType::Integer, 0}, {"l", JetType::Long, 0},
                        {"s", JetType::Single, 0}, {"d", JetType::Double, 0}, {"t", JetType::Text, 10},
                        {"m", JetType::Memo, 0}},
                       {{255, -32768, -2147483647, 0.1f, -1.5e300, QStringLiteral("Grüße"), memo},
                        {Null, Null, Null, Null, Null, Null, Null}}};
        WriteJetFile(path, {types});
        BoardDatabase db(path);
        ResultSet rs = RunBoardStatement(db, QStringLiteral("select * from layout"));
        QCOMPARE(rs.RowCount(), qsizetype(2));
        QCOMPARE(rs.Value(QStringLiteral("b")), QVariant(qlonglong(255)));
        QCOMPARE(rs.Value(QStringLiteral("i")), QVariant(qlonglong(-32768)));
        QCOMPARE(rs.Value(QStringLiteral("l")), QVariant(qlonglong(-2147483647)));
        // The file holds the nearest single to 0.1, about 0.1000000015, and widening keeps that
        // value. Comparing with the double 0.1 would fail.
        QCOMPARE(rs.Value(QStringLiteral("s")), QVariant(double(0.1f)));
        QCOMPARE(rs.Value(QStringLiteral("d")), QVariant(-1.5e300));
        QCOMPARE(rs.Value(QStringLiteral("t")), QVariant(QStringLiteral("Grüße")));
        QCOMPARE(rs.Value(QStringLiteral("m")), QVariant(memo));
        rs.MoveNext();
        // The second row is null in each type, so a null must not turn into 0 or an empty text on
        // the way.
        for (const char* column : {"b", "i", "l", "s", "d", "t", "m"})
            QVERIFY2(rs.Value(QLatin1String(column)).isNull(), column);
    }

    // A Text column's longest values, in every form the file keeps them (one byte a
    // character, two, or both in one text), come through the reader helper whole.
    void longestTextsComeWhole()
    {
        const QString path = dir_.filePath(QStringLiteral("long-texts.qn"));
        // In UTF-8 these texts take more bytes than the column has characters: 510 for the first,
        // 765 for the second, and 127 * 2 + 128 * 3 = 638 for the mixed one. A buffer sized by
        // characters would cut them. The short text at the end follows long ones, so leftovers of
        // an earlier row would show.
        const QStringList texts{QString(255, QChar(0xE9)),   // compressed, two UTF-8 bytes each
                                QString(255, QChar(0x6F22)), // UCS-2, three UTF-8 bytes each
                                QString(255, QLatin1Char('x')),
                                QString(127, QChar(0xE9)) + QString(128, QChar(0x6F22)),
                                QStringLiteral("é")};
        JetTable table{QStringLiteral("layout"), {{"n", JetType::Long, 0}, {"t", JetType::Text, 255}}, {}};
        for (qsizetype i = 0; i < texts.size(); ++i)
            table.rows.push_back({int(i), texts[i]});
        WriteJetFile(path, {table});
        BoardDatabase db(path);
        ResultSet rs = RunBoardStatement(db, QStringLiteral("select * from layout"));
        QCOMPARE(rs.RowCount(), texts.size());
        for (const QString& text : texts) {
            QCOMPARE(rs.Value(QStringLiteral("t")).toString(), text);
            rs.MoveNext();
        }
    }

    void resultSetCountsBeforeReading()
    {
        BoardDatabase db(board_);
        // The fixture's layers run from 0 to 3, so nothing matches. The set must still be open and
        // know its eight columns, which sets it apart from a closed one.
        ResultSet none = RunBoardStatement(db, QStringLiteral("select * from pin where layer=7"));
        QVERIFY(none.IsOpen());
        QVERIFY(none.IsEmpty());
        QVERIFY(none.AtEnd());
        QCOMPARE(none.RowCount(), qsizetype(0));
        QCOMPARE(none.ColumnCount(), 8);

        ResultSet outline = RunBoardStatement(db, QStringLiteral("select * from layout"));
        // The count is asked for before the first MoveNext(), so it must be known without walking
        // the rows.
        QCOMPARE(outline.RowCount(), qsizetype(4));
        QCOMPARE(outline.ColumnCount(), 4);
        QCOMPARE(outline.Value(QStringLiteral("group")).toString(), QStringLiteral("1"));
        for (int i = 0; i < 4; ++i)
            outline.MoveNext();
        QVERIFY(outline.AtEnd());
        // Reading past the last row throws; a null here would look like a missing value in the
        // file.
        QVERIFY_THROWS_EXCEPTION(LoadError, outline.Value(QStringLiteral("x")));
        outline.Close();
        QVERIFY(!outline.IsOpen());
    }

    void unknownResultColumnIsAnError()
    {
        BoardDatabase db(board_);
        ResultSet rs = RunBoardStatement(db, QStringLiteral("select * from layout"));
        // Caught by hand because the message matters too: it must quote the name as it was asked
        // for.
        try {
            rs.Value(QStringLiteral("Grop"));
            QFAIL("a column that is not there was read");
        } catch (const LoadError& e) {
            QVERIFY2(e.text().contains(QStringLiteral("\"Grop\"")), qPrintable(e.text()));
        }
    }

    void missingTableOrColumnIsNamed_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no Nail table") << "no-nail" << "select * from Nail where tb='(B)'"
                                       << "has no table \"Nail\"";
        QTest::newRow("no tb column") << "no-tb" << kTopParts << "has no column \"tb\"";
        QTest::newRow("not SQL at all") << "no-nail" << "selec * from pin" << "A statement failed on the board file";
    }

    void missingTableOrColumnIsNamed()
    {
        QFETCH(QString, variant);
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        // Two data rows share the variant "no-nail" and so write the same path, one after the
        // other.
        const QString path = dir_.filePath(variant + QStringLiteral(".qn"));
        JetTable pin = PinTable({{1.0, 2.0, 1, 1, "1", "N", "U1", "(T)"}});
        // The side text is the last column of a pin. The column and its cell go together, or the
        // row would be wider than its table.
        if (variant == QLatin1String("no-tb"))
            pin.columns.pop_back(), pin.rows[0].pop_back();
        std::vector<JetTable> tables{LayoutTable({{0.0, 0.0, 0.0, "0"}}), pin};
        // The "no-tb" variant keeps its Nail table, so each file lacks exactly one thing and the
        // message can have only one cause.
        if (variant != QLatin1String("no-nail"))
            tables.push_back(NailTable({}));
        WriteJetFile(path, tables);
        // Opened outside the try block: a board that lacks a table must still open, and the error
        // belongs to the statement that needs it.
        BoardDatabase db(path);
        try {
            RunBoardStatement(db, sql);
            QFAIL("the statement ran");
        } catch (const LoadError& e) {
            QVERIFY2(e.text().contains(expected), qPrintable(e.text()));
            QVERIFY2(e.text().contains(path), qPrintable(e.text()));
        }
    }

    // The viewer never writes a board file: bytes and modification time stay as they
    // were, though the file is writable.
    void loadingLeavesTheFileUntouched()
    {
        const QString path = dir_.filePath(QStringLiteral("untouched.qn"));
        QVERIFY(QFile::copy(board_, path));
        QFile file(path);
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QDateTime past = QDateTime::currentDateTimeUtc().addDays(-3);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Three days back, so a write during the load would show as a much newer time.
        QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
        const QByteArray before = file.readAll();
        file.close();

        {
            // The inner scope destroys the database before the file is looked at again, so
            // whatever closing it does is covered too.
            BoardDatabase db(path);
            QCOMPARE(RunBoardStatement(db, QStringLiteral("select * from pin")).RowCount(), qsizetype(9));
        }

        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // Compared in whole seconds, as file systems differ in the fractions they keep.
        QCOMPARE(file.fileTime(QFileDevice::FileModificationTime).toSecsSinceEpoch(), past.toSecsSinceEpoch());
    }

    // The largest boards spread a table over thousands of pages and their usage maps
    // over pages of their own; every row must come back, in the file's order. The
    // limits are raised so a slow machine (or a sanitizer build) cannot fail this.
    void hugeBoardLoadsWhole()
    {
        const int count = 250000;
        const QString path = dir_.filePath(QStringLiteral("huge.qn"));
        JetRows pins;
        pins.reserve(count);
        // The position encodes the row number, so order can be checked without a second list: row
        // 123456 has x 456 and y 123. Forty pins in a row make a part, and odd rows are on top.
        for (int i = 0; i < count; ++i)
            pins.push_back({double(i % 1000), double(i / 1000), i % 40 + 1, i % 3, QString::number(i % 40 + 1),
                            QStringLiteral("NET%1").arg(i % 5000), QStringLiteral("U%1").arg(i / 40),
                            i % 2 ? "(T)" : "(B)"});
        WriteBoardFile(path, {{0.0, 0.0, 0.0, "0"}, {1000.0, 250.0, 0.0, "0"}}, std::move(pins), {});
        ReaderLimits patient;
        patient.wallMilliseconds = 600000;
        patient.maxCpuSeconds = 600;
        BoardDatabase db(path, patient);
        ResultSet all = RunBoardStatement(db, QStringLiteral("select * from pin"));
        QCOMPARE(all.RowCount(), qsizetype(count));
        for (int i = 0; !all.AtEnd(); all.MoveNext(), ++i) {
            if (all.Value(QStringLiteral("X")).toInt() != i % 1000 || all.Value(QStringLiteral("Y")).toInt() != i / 1000)
                QFAIL(qPrintable(QStringLiteral("row %1 is out of place").arg(i)));
        }
        // The layer is i % 3, so two rows of every three match: 83333 full threes give 166666, and
        // the last row, 249999, has layer 0 and makes 166667.
        QCOMPARE(RunBoardStatement(db, QStringLiteral("select * from pin where layer=1 or layer=0")).RowCount(), qsizetype(166667));
        // Every part has 20 of its 40 pins on top, so all 250000 / 40 = 6250 parts must appear.
        QCOMPARE(RunBoardStatement(db, QLatin1String(kTopParts)).RowCount(), qsizetype(count / 40));
    }

    // Table and column names of the file match the statements without case.
    void namesMatchWithoutCase()
    {
        const QString path = dir_.filePath(QStringLiteral("upper.qn"));
        JetTable layout = LayoutTable({{5.0, 6.0, 0.0, "0"}});
        layout.name = QStringLiteral("LAYOUT");
        // Only x changes case while y stays small, so the match is tested for the table and the
        // column in one statement. With a single point, 5,6, each maximum equals its minimum.
        layout.columns[0].name = QStringLiteral("X");
        WriteJetFile(path, {layout, PinTable({}), NailTable({})});
        BoardDatabase db(path);
        ResultSet rs = RunBoardStatement(db, QLatin1String(kExtents) + QStringLiteral("layout"));
        QCOMPARE(Render(rs, {"Xmax", "Xmin", "Ymax", "Ymin"}), QStringLiteral("5,5,-6,-6"));
    }
};

QTEST_GUILESS_MAIN(BoardDatabaseTest)
#include "board_database_test.moc"

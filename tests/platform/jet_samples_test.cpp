// SPDX-License-Identifier: GPL-3.0-or-later
// The reader helper on real Jet files written by Access, kept beside the repository
// (never in it): row order as Jet gives it, text as UTF-8, tables found without case, all
// read inside the helper's sandbox. Without the files every case skips, and ctest says so.
#include "collecting_sink.h"
#include "platform/board_database.h"
#include "platform/reader_process.h"
#include "sample_files.h"

#include <QTest>

namespace {

CollectedTable ReadOneTable(const QString& path, const QString& table)
{
    CollectingSink sink;
    const ReaderOutput output = RunReaderHelper(path, {table}, ReaderLimits{});
    DecodeReaderStream(output.stream, path, sink);
    if (sink.tables.size() != 1)
        throw std::runtime_error("expected one table");
    return sink.tables.front();
}

} // namespace

class JetSamplesTest : public QObject
{
    Q_OBJECT

private slots:
    // Two of the seven rows live on overflow pages; Jet returns them in their own place.
    void movedRowsKeepTheirPlace()
    {
        const QString path = JetSample(QStringLiteral("jackcess_overflowTestV2000.mdb"));
        REQUIRE_SAMPLE(path);
        const CollectedTable table = ReadOneTable(path, QStringLiteral("Table1"));
        QCOMPARE(table.columns.size(), size_t(9));
        QCOMPARE(table.columns[0].name, QStringLiteral("data1"));
        QCOMPARE(table.columns[1].name, QStringLiteral("data3")); // data2 was deleted
        QCOMPARE(table.rows.size(), size_t(7));
        for (size_t i = 0; i < table.rows.size(); ++i) {
            QStringList texts;
            for (const QVariant& value : table.rows[i])
                if (!value.isNull())
                    texts << value.toString();
            const QString prefix = QStringLiteral("row%1col").arg(i + 1);
            QVERIFY2(!texts.isEmpty() && texts.filter(prefix).size() == texts.size(),
                     qPrintable(texts.join(u',')));
        }
        // The moved row 3 keeps all its values: col3 and col9, nothing in data1.
        QVERIFY(table.rows[2][0].isNull());
        QCOMPARE(table.rows[2][1].toString(), QStringLiteral("row3col3"));
        QCOMPARE(table.rows[2][7].toString(), QStringLiteral("row3col9"));
    }

    void textComesAsUtf8AndNumbersAsNumbers()
    {
        const QString path = JetSample(QStringLiteral("jackcess_testUnicodeCompV2003.mdb"));
        REQUIRE_SAMPLE(path);
        const CollectedTable table = ReadOneTable(path, QStringLiteral("Table"));
        QCOMPARE(table.columns.size(), size_t(2));
        QVERIFY(!table.columns[0].isText);
        QVERIFY(table.columns[1].isText);
        QVERIFY(table.rows.size() >= 5);
        const QStringList expected{QStringLiteral("only ascii chars"), QStringLiteral("ääkkösiä"),
                                   QStringLiteral("Мир"),
                                   QStringLiteral("\u03F0\u03B1\u1F76 \u03C4\u1F79\u03C4' \u1F10\u03B3\u1F7C "
                                                  "\u039A\u1F7B\u03F0\u03BB\u03C9\u03C0\u03B1"),
                                   QStringLiteral("漢字仮名交じり文")};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(table.rows[i][0].typeId(), int(QMetaType::LongLong));
            QCOMPARE(table.rows[i][0].toLongLong(), qlonglong(i + 1));
            QCOMPARE(table.rows[i][1].toString(), expected[i]);
        }
    }

    // Names match without case; a table the file lacks is simply not in the stream.
    void tablesAreFoundWithoutCase()
    {
        const QString path = JetSample(QStringLiteral("mdb-reader_V2000_creation-date.mdb"));
        REQUIRE_SAMPLE(path);
        CollectingSink sink;
        const ReaderOutput output =
            RunReaderHelper(path, {QStringLiteral("TABLE1"), QStringLiteral("nosuch")}, {});
        DecodeReaderStream(output.stream, path, sink);
        QCOMPARE(output.exitCode, 0);
        QCOMPARE(sink.tables.size(), size_t(1));
        QCOMPARE(sink.tables[0].name, QStringLiteral("Table1"));
        QCOMPARE(sink.tables[0].rows.size(), size_t(3));
        QCOMPARE(sink.tables[0].rows[2][1].toString(), QStringLiteral("Three"));
    }

    // Without names the helper reads the board tables only, so other tables stay unseen.
    void onlyTheBoardTablesAreRead()
    {
        const QString path = JetSample(QStringLiteral("mdb-reader_V2000_creation-date.mdb"));
        REQUIRE_SAMPLE(path);
        BoardDatabase db(path);
        try {
            db.Run(QStringLiteral("select * from Table1"));
            QFAIL("a table other than the board's was copied");
        } catch (const LoadError& e) {
            QVERIFY2(e.text().contains(QStringLiteral("has no table \"Table1\"")), qPrintable(e.text()));
            QVERIFY(e.text().contains(path));
        }
    }
};

QTEST_GUILESS_MAIN(JetSamplesTest)
#include "jet_samples_test.moc"

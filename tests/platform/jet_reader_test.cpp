// The reader helper on real Jet files and on files it must refuse: row order as Jet
// gives it, text as UTF-8, and damaged input ending in a clear error under the limits.
#include "collecting_sink.h"
#include "platform/board_database.h"
#include "platform/reader_process.h"
#include "sample_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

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

QString LoadError_(const QString& path, const ReaderLimits& limits = ReaderLimits{})
{
    try {
        BoardDatabase db(path, limits);
    } catch (const LoadError& e) {
        return e.text();
    }
    return QString();
}

} // namespace

class JetReaderTest : public QObject {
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
            QVERIFY2(!texts.isEmpty() && texts.filter(prefix).size() == texts.size(), qPrintable(texts.join(u',')));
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
        const QStringList expected{QStringLiteral("only ascii chars"), QStringLiteral("ääkkösiä"), QStringLiteral("Мир"),
                                   QStringLiteral("\u03F0\u03B1\u1F76 \u03C4\u1F79\u03C4' \u1F10\u03B3\u1F7C \u039A\u1F7B\u03F0\u03BB\u03C9\u03C0\u03B1"), QStringLiteral("漢字仮名交じり文")};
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
        const ReaderOutput output = RunReaderHelper(path, {QStringLiteral("TABLE1"), QStringLiteral("nosuch")}, {});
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

    void filesThatAreNotBoardsAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString damaged = QStringLiteral("the file is damaged or is not a board file");
        QTest::newRow("missing file") << "missing" << QStringLiteral("the file does not exist");
        QTest::newRow("directory") << "directory" << QStringLiteral("it is a folder, not a file");
        QTest::newRow("empty file") << "empty" << damaged;
        QTest::newRow("text file") << "text" << damaged;
        QTest::newRow("truncated Jet file") << "truncated" << damaged;
        QTest::newRow("Jet header, then zeros") << "header-only" << damaged;
    }

    void filesThatAreNotBoardsAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString path = dir.filePath(QStringLiteral("board.qn"));
        const QString sample = JetSample(QStringLiteral("mdb-reader_V2000_creation-date.mdb"));
        if (kind == QLatin1String("directory")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("board.qn")));
        } else if (kind != QLatin1String("missing")) {
            QByteArray bytes;
            if (kind == QLatin1String("text")) {
                bytes = "x,y,r\n0,0,0\n1000,500,0\n";
            } else if (kind == QLatin1String("truncated") || kind == QLatin1String("header-only")) {
                REQUIRE_SAMPLE(sample);
                QFile in(sample);
                QVERIFY(in.open(QIODevice::ReadOnly));
                bytes = in.read(kind == QLatin1String("truncated") ? 3 * 4096 + 1000 : 4096);
                if (kind == QLatin1String("header-only"))
                    bytes += QByteArray(16 * 4096, '\0');
            }
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        const QString error = LoadError_(path);
        QCOMPARE(error.left(error.indexOf(QLatin1String(": ")) + 2),
                 QStringLiteral("Cannot read the board file \"%1\": ").arg(path));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void unreadableFileIsNamedAsSuch()
    {
        if (geteuid() == 0)
            QSKIP("root reads every file, so permission cannot be refused here");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("locked.qn"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("data");
        out.close();
        QVERIFY(out.setPermissions(QFileDevice::WriteOwner));
        QVERIFY2(LoadError_(path).contains(QStringLiteral("permission to read the file is denied")),
                 qPrintable(LoadError_(path)));
    }

    // libmdb crashes or never returns on these: each limit on its own must end the read.
    void failingReaderIsStopped_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("wallMilliseconds");
        QTest::addColumn<int>("cpuSeconds");
        QTest::addColumn<qint64>("memoryBytes");
        QTest::addColumn<QString>("detail");
        const qint64 plenty = qint64(4) << 30;
        const QString loop = JetSample(QStringLiteral("damaged/hang-cpu-loop.mdb"));
        const QString growth = JetSample(QStringLiteral("damaged/hang-memory-growth.mdb"));
        const QString crash = QStringLiteral(QUILLON_FIXTURES_DIR "/damaged/pin-usage-map-crash.qn");
        QTest::newRow("endless loop, wall clock")
            << loop << 1500 << 600 << plenty << QStringLiteral("reading it took longer than 1.5 seconds");
        QTest::newRow("endless loop, CPU time") << loop << 120000 << 1 << plenty
                                                << QStringLiteral("the reader stopped abnormally");
        QTest::newRow("growing memory, address space")
            << growth << 120000 << 600 << (qint64(256) << 20) << QStringLiteral("the reader stopped abnormally");
        QTest::newRow("crash on a bad usage map") << crash << 60000 << 60 << plenty
                                                  << QStringLiteral("the reader stopped abnormally");
    }

    void failingReaderIsStopped()
    {
        QFETCH(QString, path);
        QFETCH(int, wallMilliseconds);
        QFETCH(int, cpuSeconds);
        QFETCH(qint64, memoryBytes);
        QFETCH(QString, detail);
        REQUIRE_SAMPLE(path);
#if defined(__SANITIZE_ADDRESS__)
        if (memoryBytes < (qint64(4) << 30))
            QSKIP("AddressSanitizer cannot run under an address-space limit");
#endif
        ReaderLimits limits;
        limits.wallMilliseconds = wallMilliseconds;
        limits.maxCpuSeconds = cpuSeconds;
        limits.maxMemoryBytes = memoryBytes;
        QCOMPARE(LoadError_(path, limits),
                 QStringLiteral("Cannot read the board file \"%1\": the file is damaged or is not a board file (%2).")
                     .arg(path, detail));
    }

    void outputBeyondItsBoundIsRefused()
    {
        const QString path = JetSample(QStringLiteral("jackcess_testUnicodeCompV2003.mdb"));
        REQUIRE_SAMPLE(path);
        ReaderLimits limits;
        limits.maxStreamBytes = 64;
        try {
            RunReaderHelper(path, {QStringLiteral("Table")}, limits);
            QFAIL("an output larger than its bound was taken");
        } catch (const LoadError& e) {
            QVERIFY2(e.text().contains(QStringLiteral("larger than 64 bytes")), qPrintable(e.text()));
        }
    }
};

QTEST_GUILESS_MAIN(JetReaderTest)
#include "jet_reader_test.moc"

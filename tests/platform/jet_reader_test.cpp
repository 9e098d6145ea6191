// SPDX-License-Identifier: GPL-3.0-or-later
// The reader helper on files it must refuse and under its limits: a file that is not a
// board ends in a clear error, and a helper that loops, stalls, eats memory, floods its
// output or stops short is ended by the limit meant for it. The misbehaving helper is the
// helper's own test build, so nothing here needs a file from outside the repository.
#include "platform/board_database.h"
#include "platform/reader_process.h"
#include "test_reader.h"
#include "tools/jet/board_tables.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString LoadError_(const QString& path, const ReaderLimits& limits = ReaderLimits{})
{
    try {
        BoardDatabase db(path, limits);
    } catch (const LoadError& e) {
        return e.text();
    }
    return QString();
}

QString DamagedText(const QString& path, const QString& detail)
{
    return QStringLiteral(
               "Cannot read the board file \"%1\": the file is damaged or is not a board file (%2).")
        .arg(path, detail);
}

} // namespace

class JetReaderTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString board_; // a small board written by our Jet writer

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        board_ = dir_.filePath(QStringLiteral("board.qn"));
        WriteBoardFile(board_, {{0.0, 0.0, 0.0, "1"}, {1000.0, 500.0, 0.0, "1"}},
                       {{100.0, 50.0, 1, 1, "1", "GND", "U1", "(T)"}},
                       {{10.0, 10.0, "1", "S", "A1", "GND", "(B)"}});
        QVERIFY(QFile::exists(board_));
    }

    // The board reads in the sandbox, also when a library on the way prints a warning.
    void boardIsRead()
    {
        QCOMPARE(LoadError_(board_), QString());
        QCOMPARE(LoadError_(board_, TestReader(QStringLiteral("warn"))), QString());
    }

    // Without seccomp in the kernel the reader still reads, and says once that it has no
    // sandbox.
    void kernelWithoutSeccompStillReads()
    {
        QProcess helper;
        helper.start(
            TestReader(QString()).helperProgram,
            {QStringLiteral("--test-act"), QStringLiteral("no-seccomp"), QStringLiteral("--"), board_});
        QVERIFY(helper.waitForFinished(60000));
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 0);
        const QByteArray said = helper.readAllStandardError();
        QCOMPARE(said.count("no sandbox"), 1);
        QVERIFY2(said.contains("quillon-jet-reader: no sandbox, the kernel refuses a seccomp filter"), said);
        QVERIFY(helper.readAllStandardOutput().endsWith(QByteArray("Z\0\0\0\0", 5))); // the end frame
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
        QTest::newRow("Jet 3 file") << "jet3" << QStringLiteral("(it is not a Jet 4.0 database)");
        QTest::newRow("Access 2007 file") << "accdb" << QStringLiteral("(it is not a Jet 4.0 database)");
    }

    void filesThatAreNotBoardsAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("board.qn"));
        QFile in(board_);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray board = in.readAll();
        QByteArray bytes;
        if (kind == QLatin1String("text"))
            bytes = "x,y,r\n0,0,0\n1000,500,0\n";
        else if (kind == QLatin1String("truncated"))
            bytes = board.left(2 * 4096 + 1000); // the catalog cut short
        else if (kind == QLatin1String("header-only"))
            bytes = board.left(4096) + QByteArray(16 * 4096, '\0');
        else if (kind == QLatin1String("jet3") || kind == QLatin1String("accdb"))
            bytes = QByteArray(board).replace(0x14, 1, kind == QLatin1String("jet3") ? "\x00" : "\x02", 1);
        if (kind == QLatin1String("directory")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("board.qn")));
        } else if (kind != QLatin1String("missing")) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        const QString error = LoadError_(path);
        QCOMPARE(error.left(error.indexOf(QLatin1String(": ")) + 2),
                 QStringLiteral("Cannot read the board file \"%1\": ").arg(path));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // Root reads every file, so as root the load runs in a child that has given root up.
    void unreadableFileIsNamedAsSuch()
    {
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFileDevice::ExeOther));
        const QString path = dir.filePath(QStringLiteral("locked.qn"));
        QVERIFY(QFile::copy(board_, path));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        const QString expected = QStringLiteral("permission to read the file is denied");
        if (geteuid() != 0) {
            QVERIFY2(LoadError_(path).contains(expected), qPrintable(LoadError_(path)));
            return;
        }
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            const bool denied =
                setgid(65534) == 0 && setuid(65534) == 0 && LoadError_(path).contains(expected);
            _exit(denied ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                 "without root the file still read, or said otherwise");
    }

    // Each limit on its own ends a helper that would otherwise never finish.
    void failingReaderIsStopped_data()
    {
        QTest::addColumn<QString>("act"); // empty: the installed helper on the crash file
        QTest::addColumn<int>("wallMilliseconds");
        QTest::addColumn<int>("cpuSeconds");
        QTest::addColumn<qint64>("memoryBytes");
        QTest::addColumn<QString>("detail");
        const qint64 plenty = qint64(4) << 30;
        QTest::newRow("endless loop, wall clock")
            << "loop" << 1500 << 600 << plenty << QStringLiteral("reading it took longer than 1.5 seconds");
        QTest::newRow("endless loop, CPU time")
            << "loop" << 120000 << 1 << plenty << QStringLiteral("the reader stopped abnormally");
        // Asleep, it spends no CPU time: only the wall clock can end it.
        QTest::newRow("stalled, wall clock")
            << "stall" << 1500 << 1 << plenty << QStringLiteral("reading it took longer than 1.5 seconds");
        QTest::newRow("growing memory, address space")
            << "allocate" << 120000 << 600 << (qint64(256) << 20)
            << QStringLiteral("reading it needs more than the 256 MiB of memory the reader may use");
        QTest::newRow("ends without its end frame")
            << "exit-early" << 60000 << 60 << plenty << QStringLiteral("the reader's output ends early");
        QTest::newRow("crash on a bad usage map")
            << "" << 60000 << 60 << plenty << QStringLiteral("the reader stopped abnormally");
    }

    void failingReaderIsStopped()
    {
        QFETCH(QString, act);
        QFETCH(int, wallMilliseconds);
        QFETCH(int, cpuSeconds);
        QFETCH(qint64, memoryBytes);
        QFETCH(QString, detail);
#if defined(__SANITIZE_ADDRESS__)
        if (memoryBytes < (qint64(4) << 30))
            QSKIP("AddressSanitizer cannot run under an address-space limit");
#endif
        ReaderLimits limits;
        limits.wallMilliseconds = wallMilliseconds;
        limits.maxCpuSeconds = cpuSeconds;
        limits.maxMemoryBytes = memoryBytes;
        const QString path =
            act.isEmpty() ? QStringLiteral(QUILLON_FIXTURES_DIR "/damaged/pin-usage-map-crash.qn") : board_;
        QCOMPARE(LoadError_(path, act.isEmpty() ? limits : TestReader(act, limits)),
                 DamagedText(path, detail));
    }

    void outputBeyondItsBoundIsRefused()
    {
        ReaderLimits limits;
        limits.maxStreamBytes = qint64(1) << 20;
        try {
            RunReaderHelper(board_, {}, TestReader(QStringLiteral("flood"), limits));
            QFAIL("an output larger than its bound was taken");
        } catch (const LoadError& e) {
            QCOMPARE(e.text(),
                     QStringLiteral("Cannot read the board file \"%1\": the board is too large: its tables "
                                    "come to more than the 1 MiB the viewer takes in.")
                         .arg(board_));
        }
    }

    // The acts are the test build's alone: the helper users run refuses the option.
    void installedHelperHasNoTestActs()
    {
        ReaderLimits limits = TestReader(QStringLiteral("socket"));
        limits.helperProgram.clear();
        QCOMPARE(LoadError_(board_, limits),
                 QStringLiteral("Cannot read the board file \"%1\": the reader program refused its arguments "
                                "(unknown option --test-act).")
                     .arg(board_));
    }
};

QTEST_GUILESS_MAIN(JetReaderTest)
#include "jet_reader_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// A hostile board file must not reach past the reader helper. Each forbidden act, tried by
// the helper's test build once its filter is on, ends the reader through the filter: the
// user reads the usual damage message, keeps the board they had, and nothing got out. A
// board beyond the reader's or the viewer's size limits is told as too large, and the
// board they had stays too.
#include "board/board_loader.h"
#include "platform/board_database.h"
#include "platform/load_error.h"
#include "tests/board/board_fixtures.h"
#include "tests/platform/test_reader.h"
#include "tests/support/scripted_dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

constexpr float W = 12000, H = 9000;

} // namespace

class ReaderSandboxTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void forbiddenActEndsTheReader_data();
    void forbiddenActEndsTheReader();
    void tooLargeBoardIsToldSo_data();
    void tooLargeBoardIsToldSo();

private:
    // Loads a file over the good board as LoadBoard does, with the reader under these
    // limits, and gives the error the user reads (empty when it loaded).
    QString LoadOverGoodBoard(const QString& path, const ReaderLimits& limits)
    {
        model_ = good_;
        ScriptedDialogs dialogs;
        try {
            BoardDatabase db(path, limits);
            LoadBoardFrom(model_, db, path, W, H, dialogs);
        } catch (const LoadError& e) {
            return e.text();
        }
        return QString();
    }

    QTemporaryDir dir_;
    QString demo_;
    BoardModel good_;
    QByteArray goodDump_;
    BoardModel model_;
};

void ReaderSandboxTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    demo_ = QStringLiteral(QUILLON_DEMO_BOARD);
    ScriptedDialogs dialogs;
    QVERIFY(LoadBoard(good_, WriteBoard(dir_, QStringLiteral("good"), ExampleBoard()), W, H, dialogs));
    good_.TopPinMarks = QStringLiteral(" 0");
    good_.TopPins[0].colour = good_.NetMarkColour;
    goodDump_ = DumpModel(good_);
}

void ReaderSandboxTest::forbiddenActEndsTheReader_data()
{
    QTest::addColumn<QString>("act");
    // A file the act would create or write "escaped" into; it must stay empty or absent.
    QTest::addColumn<QString>("trace");
    const QString trace = dir_.filePath(QStringLiteral("escaped-%1"));
    QTest::newRow("open another file") << "open-file=" + trace.arg(1) << trace.arg(1);
    QTest::newRow("write to a descriptor it was not given") << "write-fd=" + trace.arg(2) << trace.arg(2);
    QTest::newRow("create a socket") << "socket" << QString();
    QTest::newRow("run /bin/true") << "exec" << QString();
    QTest::newRow("signal the viewer") << "signal" << QString();
    QTest::newRow("ask to be traced") << "ptrace" << QString();
}

void ReaderSandboxTest::forbiddenActEndsTheReader()
{
    QFETCH(QString, act);
    QFETCH(QString, trace);
    QCOMPARE(
        LoadOverGoodBoard(demo_, TestReader(act)),
        QStringLiteral("Cannot read the board file \"%1\": the file is damaged or is not a board file (the "
                       "reader made a system call its sandbox forbids).")
            .arg(demo_));
    QCOMPARE(DumpModel(model_), goodDump_);
    if (!trace.isEmpty())
        QCOMPARE(QFileInfo(trace).size(), qint64(0));
}

void ReaderSandboxTest::tooLargeBoardIsToldSo_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("memoryBytes");
    QTest::addColumn<qint64>("streamBytes");
    QTest::addColumn<QString>("detail");
    const qint64 memory = ReaderLimits().maxMemoryBytes, stream = ReaderLimits().maxStreamBytes;
    // The demo board's pages, then a gigabyte of holes: the reader would have to hold it.
    const QString gigabyte = dir_.filePath(QStringLiteral("gigabyte.qn"));
    QVERIFY(QFile::copy(demo_, gigabyte));
    QVERIFY(QFile::resize(gigabyte, qint64(1) << 30));
    QTest::newRow("file beyond the reader's memory")
        << gigabyte << (qint64(256) << 20) << stream
        << QStringLiteral("reading its 1024 MiB needs more than the 256 MiB of memory the reader may use");
    QTest::newRow("tables beyond what the viewer takes in")
        << demo_ << memory << (qint64(64) << 10)
        << QStringLiteral("its tables come to more than the 64 KiB the viewer takes in");
}

void ReaderSandboxTest::tooLargeBoardIsToldSo()
{
    QFETCH(QString, path);
    QFETCH(qint64, memoryBytes);
    QFETCH(qint64, streamBytes);
    QFETCH(QString, detail);
    ReaderLimits limits;
    limits.maxMemoryBytes = memoryBytes;
    limits.maxStreamBytes = streamBytes;
    QCOMPARE(
        LoadOverGoodBoard(path, limits),
        QStringLiteral("Cannot read the board file \"%1\": the board is too large: %2.").arg(path, detail));
    QCOMPARE(DumpModel(model_), goodDump_);
}

QTEST_GUILESS_MAIN(ReaderSandboxTest)
#include "reader_sandbox_test.moc"

#include "tests/window/board_fixtures.h"
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class SnapshotTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writesTheWindowWithTheBoard();
    void refusesWhatItCannotDo_data();
    void refusesWhatItCannotDo();

private:
    int Run(const QStringList& arguments, QByteArray* errors = nullptr);
    QTemporaryDir dir_;
    QString board_;
};

int SnapshotTest::Run(const QStringList& arguments, QByteArray* errors)
{
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/quillon-snapshot"), arguments);
    if (!process.waitForFinished(60000))
        return -1;
    if (errors)
        *errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void SnapshotTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    board_ = dir_.filePath(QStringLiteral("small.qn"));
    WriteSmallBoard(board_);
}

void SnapshotTest::writesTheWindowWithTheBoard()
{
    const QString out = dir_.filePath(QStringLiteral("shot.png"));
    QCOMPARE(Run({board_, out, QStringLiteral("640x480")}), 0);
    const QImage shot(out);
    QCOMPARE(shot.size(), QSize(640, 480));
    // The outline is drawn in red somewhere on the picture.
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            red += shot.pixel(x, y) == qRgb(255, 0, 0);
    QVERIFY2(red > 100, qPrintable(QString::number(red)));
}

void SnapshotTest::refusesWhatItCannotDo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    QTest::newRow("no arguments") << QStringList() << 2 << QStringLiteral("usage");
    QTest::newRow("a size that is no size") << QStringList{"b.qn", "o.png", "big"} << 2 << QStringLiteral("usage");
    QTest::newRow("a missing board") << QStringList{"/no/such/board.qn", "o.png"} << 1
                                     << QStringLiteral("Can't find the file /no/such/board.qn");
}

void SnapshotTest::refusesWhatItCannotDo()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, says);
    QByteArray errors;
    QCOMPARE(Run(arguments, &errors), status);
    QVERIFY2(QString::fromUtf8(errors).contains(says), errors.constData());
}

QTEST_MAIN(SnapshotTest)
#include "snapshot_test.moc"

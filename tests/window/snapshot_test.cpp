// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-snapshot from the command line: each option, each format, the window picture,
// and the refusals (a message, status 1, no file).
#include "tests/export/svg_reading.h"
#include "tests/window/board_fixtures.h"
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Runs the quillon-snapshot program as a process of its own and judges it from outside: by its
// exit status, what it writes to standard error and the file it leaves. initTestCase writes one
// small board into a temporary folder, and the tests then read that board through Run. Rows of one
// test write to the same output name there, so each picture replaces the one before it. The
// refusals use a new folder for each row instead, because they check that nothing was written at
// all.
class SnapshotTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void writesPng_data();
    void writesPng();
    void svgShowsTheViewAsAsked_data();
    void svgShowsTheViewAsAsked();
    void pdfOfANet();
    void windowPictureStaysBehindAnOption();
    void refusesWhatItCannotDo_data();
    void refusesWhatItCannotDo();

private:
    int Run(const QStringList& arguments, QByteArray* errors = nullptr);
    QTemporaryDir dir_;
    QString board_;
};

// Gives the exit code, or -1 when the program did not start, ran past a minute or crashed. The
// tests compare with 0 or 1, so -1 fails them in either case. `errors` is filled only when the
// program came to an end.
int SnapshotTest::Run(const QStringList& arguments, QByteArray* errors)
{
    QProcess process;
    // The program is looked for beside the test's own executable, so both have to be built into
    // the same folder.
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/quillon-snapshot"), arguments);
    if (!process.waitForFinished(60000))
        return -1;
    if (errors)
        *errors = process.readAllStandardError();
    // exitCode() means something only after a normal exit, so a crash is told apart first.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void SnapshotTest::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, which could not run without the folder
    // and its board.
    QVERIFY(dir_.isValid());
    board_ = dir_.filePath(QStringLiteral("small.qn"));
    WriteSmallBoard(board_);
}

// The background is the colour expected in the corner pixel, and it also decides which outline
// colour writesPng looks for.
void SnapshotTest::writesPng_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRgb>("background");
    QTest::newRow("the default size") << QStringList() << QSize(1920, 1080) << qRgb(0, 0, 0);
    QTest::newRow("a size of its own") << QStringList{"640x480"} << QSize(640, 480) << qRgb(0, 0, 0);
    QTest::newRow("black on white") << QStringList{"--paper", "300x200"} << QSize(300, 200)
                                    << qRgb(255, 255, 255);
}

void SnapshotTest::writesPng()
{
    QFETCH(QStringList, options);
    QFETCH(QSize, size);
    QFETCH(QRgb, background);
    const QString out = dir_.filePath(QStringLiteral("board.png"));
    QCOMPARE(Run(QStringList{board_, out} + options), 0);
    const QImage picture(out);
    QCOMPARE(picture.size(), size);
    // The corner lies outside the fitted outline, so it shows the bare background.
    QCOMPARE(picture.pixel(0, 0), background);
    // The outline fitted as the window fits it: a tenth to spare, so its left edge runs
    // down the canvas short of the picture's left side.
    int outline = 0;
    // Each comparison adds 0 or 1, so this counts the pixels of exactly the outline's colour: red
    // on black, or black when --paper gives a white background.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            outline += picture.pixel(x, y) == (background == qRgb(0, 0, 0) ? qRgb(255, 0, 0) : qRgb(0, 0, 0));
    // There must be more such pixels than the picture is wide, over 640 for the 640x480 row, so a
    // few stray dots do not pass for an outline.
    QVERIFY2(outline > size.width(), qPrintable(QString::number(outline)));
}

// `pins` and `parts` count the elements drawn on the side in view, and `labels` lists the texts in
// the order they are written. `atFindSpan` says whether the view is zoomed in on a part, which the
// test reads from the scale.
void SnapshotTest::svgShowsTheViewAsAsked_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("pins");
    QTest::addColumn<int>("parts");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<bool>("atFindSpan");
    // The small board: U1 (pins 1 GND, 2 VCC) and nail 1 (GND) on top, R1 (pin 1 GND) and
    // nail 2 (VCC) on the bottom.
    QTest::newRow("the top side as opened") << QStringList() << 2 << 1 << QStringList() << false;
    QTest::newRow("--bottom") << QStringList{"--bottom"} << 1 << 1 << QStringList() << false;
    // The net adds labels but hides nothing: both pins of U1 are still drawn, and only U1.1 and
    // nail 1, the GND ones on top, are named.
    QTest::newRow("--net GND") << QStringList{"--net", "GND"} << 2 << 1 << QStringList{"U1.1", "1"} << false;
    QTest::newRow("--net typed small, on the bottom")
        << QStringList{"--bottom", "--net", "gnd"} << 1 << 1 << QStringList{"R1.1"} << false;
    // No --bottom is given here. One pin instead of two shows that the view turned to R1's side by
    // itself.
    QTest::newRow("--part R1: turned to it and zoomed in")
        << QStringList{"--part", "R1"} << 1 << 1 << QStringList{"R1"} << true;
    QTest::newRow("--part U1.2: the pin too")
        << QStringList{"--part", "U1.2"} << 2 << 1 << QStringList{"U1.2", "U1"} << true;
}

void SnapshotTest::svgShowsTheViewAsAsked()
{
    QFETCH(QStringList, options);
    QFETCH(int, pins);
    QFETCH(int, parts);
    QFETCH(QStringList, labels);
    QFETCH(bool, atFindSpan);
    const QString out = dir_.filePath(QStringLiteral("board.svg"));
    QByteArray errors;
    QCOMPARE(Run(QStringList{board_, out, QStringLiteral("800x600")} + options, &errors), 0);
    // Status 0 alone would let a complaint of the program slip by, so its name must not appear in
    // the error output. Other text there is let through.
    QVERIFY2(!errors.contains("quillon-snapshot"), errors.constData());
    const SvgDocument svg = ReadSvg(out);
    QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
    QCOMPARE(svg.root.value(QLatin1String("width")).toString(), QStringLiteral("800"));
    QCOMPARE(svg.root.value(QLatin1String("height")).toString(), QStringLiteral("600"));
    QCOMPARE(int(svg.In(QStringLiteral("pins")).size()), pins);
    QCOMPARE(int(svg.In(QStringLiteral("parts")).size()), parts);
    QStringList written;
    for (const SvgElement& e : svg.In(QStringLiteral("labels")))
        written << e.text;
    // The lists are compared in order, so U1.2 has to come before U1 in the last row.
    QCOMPARE(written, labels);
    // A missing or unreadable attribute gives 0, which fails both branches below.
    const int scale = svg.root.value(QLatin1String("data-board-scale")).toInt();
    QVERIFY2(atFindSpan ? scale == 4000 : scale > 0 && scale < 4000, qPrintable(QString::number(scale)));
}

void SnapshotTest::pdfOfANet()
{
    const QString out = dir_.filePath(QStringLiteral("GND.pdf"));
    QCOMPARE(Run({board_, out, QStringLiteral("--net"), QStringLiteral("GND")}), 0);
    QProcess text;
    // Needs pdftotext on the search path; without it the wait below fails and the test with it.
    // The "-" sends the text to standard output instead of a file.
    text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {out, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(words.contains(QLatin1String("U1.1")), qPrintable(words));
    // U1.2 is on VCC, so a label for it would mean that more than the asked net was named.
    QVERIFY(!words.contains(QLatin1String("U1.2")));
}

void SnapshotTest::windowPictureStaysBehindAnOption()
{
    const QString out = dir_.filePath(QStringLiteral("window.png"));
    QCOMPARE(Run({QStringLiteral("--window"), board_, out, QStringLiteral("640x480")}), 0);
    const QImage shot(out);
    QCOMPARE(shot.size(), QSize(640, 480));
    // The menu bar above the black canvas.
    QCOMPARE(qGray(shot.pixel(1, 1)) > 128, true);
}

// Each row pairs a command line with a part of the message it must bring, so the rest of the
// wording may change.
void SnapshotTest::refusesWhatItCannotDo_data()
{
    QTest::addColumn<QStringList>("arguments"); // BOARD stands for the small board, OUT for the picture
    QTest::addColumn<QString>("says");
    QTest::newRow("no arguments") << QStringList() << QStringLiteral("Usage");
    QTest::newRow("a size that is no size")
        << QStringList{"BOARD", "OUT.png", "big"} << QStringLiteral("WIDTHxHEIGHT");
    QTest::newRow("a size too small") << QStringList{"BOARD", "OUT.png", "8x8"} << QStringLiteral("between");
    QTest::newRow("a missing board") << QStringList{"/no/such/board.qn", "OUT.png"}
                                     << QStringLiteral("Can't find the file /no/such/board.qn");
    QTest::newRow("another format") << QStringList{"BOARD", "OUT.jpg"}
                                    << QStringLiteral(".png, .svg or .pdf");
    QTest::newRow("a net not on the board")
        << QStringList{"BOARD", "OUT.svg", "--net", "NOPE"}
        << QStringLiteral("no pin or nail of the board is on the net \"NOPE\"");
    QTest::newRow("a part not on the board")
        << QStringList{"BOARD", "OUT.pdf", "--part", "Q9"} << QStringLiteral("the board has no part \"Q9\"");
    QTest::newRow("a net and a part")
        << QStringList{"BOARD", "OUT.png", "--net", "GND", "--part", "U1"} << QStringLiteral("not both");
    QTest::newRow("--net without a name")
        << QStringList{"BOARD", "OUT.png", "--net"} << QStringLiteral("takes a name");
    QTest::newRow("an option it does not know")
        << QStringList{"BOARD", "OUT.png", "--mirror"} << QStringLiteral("unexpected argument \"--mirror\"");
    // OUT becomes a path inside the row's empty folder, so this asks for a file in a subfolder
    // that was never made.
    QTest::newRow("a folder that is not there")
        << QStringList{"BOARD", "OUT/none.png"} << QStringLiteral("No such file or directory");
}

void SnapshotTest::refusesWhatItCannotDo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    // New and empty for each row, which is what lets the last check look for any file and not just
    // the one asked for.
    QTemporaryDir folder;
    // The words are replaced inside the arguments, so "OUT.png" turns into the folder's path
    // followed by "/out.png" and keeps the ending that picks the format.
    for (QString& a : arguments)
        a.replace(QLatin1String("BOARD"), board_)
            .replace(QLatin1String("OUT"), folder.filePath(QStringLiteral("out")));
    QByteArray errors;
    QCOMPARE(Run(arguments, &errors), 1);
    QVERIFY2(QString::fromUtf8(errors).contains(says), errors.constData());
    QVERIFY(QDir(folder.path()).isEmpty());
}

// The .moc file is included below because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(SnapshotTest)
#include "snapshot_test.moc"

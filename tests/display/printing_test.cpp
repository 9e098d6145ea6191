// SPDX-License-Identifier: GPL-3.0-or-later
// File > Print: what reaches the page, at which size and in which colours, and what
// happens when there is nothing, or nothing sensible, to print.
#include "display/printing.h"
#include "display/turn_rotate.h"
#include "platform/printer_page.h"
#include "tests/display/display_board.h"
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Runs PrintCommand with scripted dialog answers and a page factory that logs instead of printing.
// Recorder hands out a RecordingPage, which PrintCommand owns and destroys, so everything it is
// told goes into a PageLog that the test keeps. The command first needs a loaded board, then a
// page from the factory, and only then asks for the size; it draws the outline and the boxes of
// the side shown and ends the job. The PDF test uses real pages and looks at the files left
// behind.
struct PageLog {
    struct Item {
        QString op;
        // Coordinates arrive as floats and are widened here, so expected values are rounded
        // through float before they are compared.
        std::vector<double> args;
        QRgb colour;
    };
    std::vector<Item> items;
    // Counts calls of the factory, which tells a command refused before it wanted a page from one
    // that gave up later.
    int pagesMade = 0;
    int ended = 0;
};

// Holds the log by reference, so the log must outlive the page. The entries stay readable once the
// command has destroyed the page.
class RecordingPage : public PrintPage {
public:
    explicit RecordingPage(PageLog& log) : log_(log) {}
    void DrawLine(float x1, float y1, float x2, float y2, QRgb colour) override
    {
        log_.items.push_back({QStringLiteral("DrawLine"), {x1, y1, x2, y2}, colour});
    }
    void DrawBox(float x1, float y1, float x2, float y2, QRgb colour) override
    {
        log_.items.push_back({QStringLiteral("DrawBox"), {x1, y1, x2, y2}, colour});
    }
    bool EndPrintJob() override
    {
        ++log_.ended;
        // Reports success, so the command goes on as after a finished job.
        return true;
    }

private:
    PageLog& log_;
};

// The factory captures the log by reference and must not be called after the log is gone.
PrintPageFactory Recorder(PageLog& log)
{
    return [&log] {
        ++log.pagesMade;
        return std::make_unique<RecordingPage>(log);
    };
}

// Copies the matching entries in the order they were drawn, so an index here follows the order of
// the model's items.
std::vector<PageLog::Item> Only(const PageLog& log, const QString& op)
{
    std::vector<PageLog::Item> found;
    for (const auto& i : log.items)
        if (i.op == op)
            found.push_back(i);
    return found;
}
} // namespace

class PrintingTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test and each data row. The default locale is shared by the
    // whole process, so a German row would otherwise change how later tests read their answers.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void defaultSizeDoublesEveryCoordinate();
    void outlineFollowsTheGroupRule();
    void bottomSidePrintsBottomPartsMirrored();
    void boxesInTheirPaletteColours();
    void answers_data();
    void answers();
    void nothingToPrintBeforeALoad();
    void noPrinter();
    void pdfPageIsWritten();
};

void PrintingTest::defaultSizeDoublesEveryCoordinate()
{
    CallBoard b;
    PageLog log;
    b.dialogs.inputAnswers = {QStringLiteral("2")};
    PrintCommand(b.viewer, Recorder(log));
    // The size prompt is the only dialog; a successful print shows no message.
    QCOMPARE(b.dialogs.shown.size(), size_t(1));
    QCOMPARE(b.dialogs.shown[0].text, QStringLiteral("Please input size "));
    QCOMPARE(b.dialogs.shown[0].title, QStringLiteral("Input"));
    QCOMPARE(b.dialogs.shown[0].preset, QStringLiteral("2"));
    QCOMPARE(log.ended, 1);

    const auto lines = Only(log, QStringLiteral("DrawLine"));
    // One line fewer than there are points, as the points of the fixture's outline all join.
    QCOMPARE(lines.size(), b.model.Outline.size() - 1);
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& a = b.model.Outline[i];
        const auto& c = b.model.Outline[i + 1];
        QCOMPARE(lines[i].args, (std::vector<double>{float(2 * a.x), float(2 * a.y), float(2 * c.x), float(2 * c.y)}));
        QCOMPARE(lines[i].colour, qRgb(255, 0, 0));
    }
    const auto boxes = Only(log, QStringLiteral("DrawBox"));
    QCOMPARE(boxes.size(), b.model.TopParts.size());
    const PartBox& p = b.model.TopParts[0];
    // A box is sent from its second corner to its first, so x2 and y2 come first.
    QCOMPARE(boxes[0].args, (std::vector<double>{float(2 * p.x2), float(2 * p.y2), float(2 * p.x1), float(2 * p.y1)}));
    // Outline first, then the boxes; pins, nails and labels never.
    QCOMPARE(log.items.back().op, QStringLiteral("DrawBox"));
    QCOMPARE(log.items.size(), lines.size() + boxes.size());
}

void PrintingTest::outlineFollowsTheGroupRule()
{
    BoardModel m;
    // Only neighbours of one group are joined. The groups run 1, 2, 1, 2, 2, so just the last pair
    // makes a line, and size 1.5 takes 30 and 40 to 45 and 60.
    m.Outline = {{0, 0, 0, 1}, {10, 0, 0, 2}, {20, 0, 0, 1}, {30, 0, 0, 2}, {40, 0, 0, 2}};
    PageLog log;
    RecordingPage page(log);
    PrintOutline(page, m, 1.5f);
    QCOMPARE(log.items.size(), size_t(1));
    QCOMPARE(log.items[0].args, (std::vector<double>{45, 0, 60, 0}));
}

void PrintingTest::bottomSidePrintsBottomPartsMirrored()
{
    CallBoard b;
    // Read before the turn, so the expected value is worked out from the board as loaded.
    const double topX = b.model.TopParts[0].x1, bottomX = b.model.BottomParts[0].x1;
    TurnBoard(b.viewer);
    PageLog log;
    // Size 1 leaves the coordinates unscaled, so only the mirroring shows.
    b.dialogs.inputAnswers = {QStringLiteral("1")};
    PrintCommand(b.viewer, Recorder(log));
    const auto boxes = Only(log, QStringLiteral("DrawBox"));
    QCOMPARE(boxes.size(), b.model.BottomParts.size());
    // args[2] is the box's first corner, mirrored across the canvas width of 8895.
    QCOMPARE(boxes[0].args[2], double(float(8895 - bottomX)));
    // Rules out the top part's box having been printed mirrored in place of the bottom one.
    QVERIFY(boxes[0].args[2] != double(float(8895 - topX)));
    const auto lines = Only(log, QStringLiteral("DrawLine"));
    QCOMPARE(lines[0].args[0], double(float(b.model.Outline[0].x)));
}

void PrintingTest::boxesInTheirPaletteColours()
{
    CallBoard b;
    // The three boxes lie on one spot, so only their order and their codes 10, 8 and 12 tell them
    // apart.
    b.model.TopParts = {Box(0, 0, 100, 100, QStringLiteral("U1"), 10), Box(0, 0, 100, 100, QStringLiteral("U2"), 8),
                        Box(0, 0, 100, 100, QStringLiteral("U3"), 12)};
    PageLog log;
    b.dialogs.inputAnswers = {QStringLiteral("2")};
    PrintCommand(b.viewer, Recorder(log));
    const auto boxes = Only(log, QStringLiteral("DrawBox"));
    QCOMPARE(boxes.size(), size_t(3));
    QCOMPARE(boxes[0].colour, qRgb(0, 255, 0));
    QCOMPARE(boxes[1].colour, qRgb(128, 128, 128));
    QCOMPARE(boxes[2].colour, qRgb(255, 0, 0));
}

void PrintingTest::answers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<double>("size");   // 0: nothing printed
    QTest::addColumn<bool>("message");
    QTest::newRow("cancelled") << "en_US" << "" << 0.0 << false;
    // Blanks count as no answer and end the command quietly; text that is no usable size brings an
    // error message.
    QTest::newRow("blanks only") << "en_US" << "   " << 0.0 << false;
    QTest::newRow("not a number") << "en_US" << "big" << 0.0 << true;
    QTest::newRow("zero") << "en_US" << "0" << 0.0 << true;
    QTest::newRow("negative") << "en_US" << "-2" << 0.0 << true;
    // Reads well as a double but lies beyond the largest float, about 3.4e38, and the page takes
    // floats.
    QTest::newRow("too large for single precision") << "en_US" << "1e300" << 0.0 << true;
    QTest::newRow("a fraction") << "en_US" << "0.5" << 0.5 << false;
    QTest::newRow("blanks around") << "en_US" << " 3 " << 3.0 << false;
    QTest::newRow("decimal comma where the locale writes one") << "de_DE" << "1,5" << 1.5 << false;
    // German writes the point between thousands, so this must be refused and not taken for 15 or
    // 1.5.
    QTest::newRow("decimal point where the locale writes a comma") << "de_DE" << "1.5" << 0.0 << true;
}

void PrintingTest::answers()
{
    QFETCH(QString, locale);
    QFETCH(QString, answer);
    QFETCH(double, size);
    QFETCH(bool, message);
    // Set before the command runs, as the answer is read by the default locale.
    QLocale::setDefault(QLocale(locale));
    CallBoard b;
    // A single segment makes items[0] predictable: size 1.5 gives 150, 300, 450, 300.
    b.model.Outline = {{100, 200, 0, 0}, {300, 200, 0, 0}};
    PageLog log;
    b.dialogs.inputAnswers = {answer};
    PrintCommand(b.viewer, Recorder(log));
    // messages() leaves the size prompt out, so a successful print counts none.
    QCOMPARE(b.dialogs.messages().size(), message ? 1 : 0);
    QCOMPARE(b.dialogs.icons, std::vector<Dialogs::Icon>(message ? 1 : 0, Dialogs::Icon::Error));
    if (size == 0) {
        // A page may already have been made by now, but nothing may be drawn on it and the job may
        // not be ended.
        QCOMPARE(log.ended, 0);
        QVERIFY(log.items.empty());
        return;
    }
    QCOMPARE(log.ended, 1);
    QCOMPARE(log.items[0].args, (std::vector<double>{float(100 * size), float(200 * size), float(300 * size), float(200 * size)}));
}

void PrintingTest::nothingToPrintBeforeALoad()
{
    ScriptedDialogs dialogs;
    RecordingSurface canvas, navigator;
    Viewer viewer{canvas, navigator, dialogs};
    PageLog log;
    PrintCommand(viewer, Recorder(log));
    QCOMPARE(dialogs.icons, std::vector<Dialogs::Icon>{Dialogs::Icon::Error});
    // The one dialog is the error, and the factory was not called either: the missing board is
    // noticed before both.
    QCOMPARE(dialogs.shown.size(), size_t(1));   // no size asked for
    QCOMPARE(log.pagesMade, 0);
}

void PrintingTest::noPrinter()
{
    CallBoard b;
    // A null page stands for no printer. The single dialog is the error, so the page is fetched
    // before the size is asked for.
    PrintCommand(b.viewer, [] { return std::unique_ptr<PrintPage>(); });
    QCOMPARE(b.dialogs.icons, std::vector<Dialogs::Icon>{Dialogs::Icon::Error});
    QCOMPARE(b.dialogs.shown.size(), size_t(1));
}

void PrintingTest::pdfPageIsWritten()
{
    // Declared first and so destroyed last, after the open file, which lets the directory be
    // removed.
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    const QString dropped = dir.filePath(QStringLiteral("dropped.pdf"));
    CallBoard b;
    // Used up in order: the first print gets size 2, the second an empty answer, which cancels it.
    b.dialogs.inputAnswers = {QStringLiteral("2"), QString()};
    PrintCommand(b.viewer, [&] { return PrinterPage::ForPdf(printed); });
    PrintCommand(b.viewer, [&] { return PrinterPage::ForPdf(dropped); });   // cancelled
    QFile file(printed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(4) == "%PDF");
    // A bare header would pass the check above; the size asks for some content as well.
    QVERIFY(file.size() > 500);
    // A page dropped without ending its job must leave no file.
    QVERIFY(!QFile::exists(dropped));
}

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"

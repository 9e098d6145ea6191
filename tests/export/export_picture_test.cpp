// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the board in files: the SVG's elements against the renderer's own calls, the
// SVG drawn back against the PNG, the PNG against the canvas, the PDF's text, paper
// colours, board texts that XML must escape, and writes that fail.
#include "display/palette.h"
#include "display/renderer.h"
#include "export/export_picture.h"
#include "export/paper_surface.h"
#include "platform/thread_pool.h"
#include "tests/display/display_board.h"
#include "tests/export/svg_reading.h"
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace {
constexpr float W = 8895, H = 6135; // 593 x 409 pixels at 15 twips per pixel
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb LightGreen = qRgb(0, 255, 0);
constexpr QRgb Yellow = qRgb(255, 255, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb Dark = qRgb(64, 64, 64);

// The renderer's calls with the layer each was made in.
class LayeredRecording : public RecordingSurface
{
public:
    using RecordingSurface::RecordingSurface;
    void BeginLayer(const QString& name) override
    {
        calls.push_back({QStringLiteral("BeginLayer"), {}, {}, name, {}});
    }
};

// The rectangle board with what a picture must show and leave out: marked items with
// labels, a pin and a part box off the canvas, names that XML must escape.
BoardModel TestBoard()
{
    BoardModel m;
    LoadRectangle(m, 50, 25, W, H);
    const PinRecord p = m.TopPins[0];
    m.TopPins.push_back(Pin(p.x + 600, p.y, QStringLiteral("U2"), QStringLiteral("2"), 10));
    m.TopPins.push_back(Pin(-50, p.y, QStringLiteral("U9"), QStringLiteral("9")));
    m.TopParts.push_back(Box(p.x + 900, p.y - 600, p.x + 1800, p.y + 300, QStringLiteral("<B>"), 10));
    m.TopParts.push_back(Box(p.x + 2100, p.y - 600, p.x + 2900, p.y + 300, QStringLiteral("a&b")));
    m.TopParts.push_back(Box(-6000, -6000, -5000, -5000, QStringLiteral("OFF")));
    m.TopNails.push_back(Nail(p.x, p.y + 900, QStringLiteral("N7"), 13));
    return m;
}

PictureRequest Request(ExportFormat format, bool paper = false, double scale = 1)
{
    return {.format = format,
            .width = W,
            .height = H,
            .twipsPerPixel = 15,
            .pixelsPerCanvasPixel = scale,
            .paper = paper,
            .showPartNames = true};
}

bool OnCanvas(double x1, double y1, double x2, double y2)
{
    return std::max(x1, x2) >= -15 && std::max(y1, y2) >= -15 && std::min(x1, x2) <= W + 15 &&
           std::min(y1, y2) <= H + 15;
}

QString Hex(std::optional<QRgb> rgb)
{
    return QStringLiteral("#%1").arg(rgb.value_or(0) & 0xffffffu, 6, 16, QLatin1Char('0'));
}

int Distance(QRgb a, QRgb b)
{
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The pixels of a inked more than half-way from the background that find no pixel of
// nearly their colour in b within one pixel: smoothed edges are left out of the count.
int InkWithoutMatch(const QImage& a, const QImage& b, QRgb background)
{
    int missing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb c = a.pixel(x, y);
            if (Distance(c, background) <= 128)
                continue;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = b.rect().contains(x + dx, y + dy) && Distance(b.pixel(x + dx, y + dy), c) <= 96;
            missing += !found;
        }
    return missing;
}

// Where a file drawn back and the PNG disagree: empty when every pixel inked more than
// half-way in either finds its colour (within 96 of 255 in each channel) in the other
// within one pixel, but for at most 1 in 1000 pixels of the picture.
QString Disagreement(const QImage& png, const QImage& drawn)
{
    const QRgb background = png.pixel(0, 0);
    const int allowed = png.width() * png.height() / 1000;
    const int notInDrawn = InkWithoutMatch(png, drawn, background);
    const int notInPng = InkWithoutMatch(drawn, png, background);
    if (notInDrawn <= allowed && notInPng <= allowed)
        return {};
    return QStringLiteral("%1 and %2 pixels unmatched, %3 allowed")
        .arg(notInDrawn)
        .arg(notInPng)
        .arg(allowed);
}

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

class ExportPictureTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void svgHoldsOneElementPerVisibleRecord();
    void svgRootKeepsTheSizeAndBoardScale();
    void otherSideIsItsOwnFadedGroup();
    void boardTextsEscapedAndWhole();
    void svgDrawnBackAgreesWithThePng_data();
    void svgDrawnBackAgreesWithThePng();
    void pngIsTheCanvasPicture_data();
    void pngIsTheCanvasPicture();
    void pdfHoldsTheLabelsAsText();
    void pdfDrawnBackAgreesWithThePng_data();
    void pdfDrawnBackAgreesWithThePng();
    void blackOnWhite_data();
    void blackOnWhite();
    void paperPassesOnAllItDoesNotChange();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();

private:
    QString Export(const BoardModel& m, const PictureRequest& request, const QString& name);
    QTemporaryDir dir_;
    ThreadPool threads_;
};

void ExportPictureTest::initTestCase()
{
    QVERIFY(dir_.isValid());
}

QString ExportPictureTest::Export(const BoardModel& m, const PictureRequest& request, const QString& name)
{
    const QString path = dir_.filePath(name);
    const QString failure = ExportPicture(m, request, path, threads_);
    if (!failure.isEmpty())
        QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
    return path;
}

void ExportPictureTest::svgHoldsOneElementPerVisibleRecord()
{
    const BoardModel m = TestBoard();
    LayeredRecording recording(W, H);
    DrawBoard(recording, m, true);
    const SvgDocument svg = ReadSvg(Export(m, Request(ExportFormat::Svg), QStringLiteral("records.svg")));
    QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
    QCOMPARE(svg.groups, (QStringList{"outline", "pins", "parts", "nails", "labels"}));

    // What the renderer asked for, layer by layer, as the elements the file must hold.
    std::map<QString, std::vector<QStringList>> expected;
    QString layer;
    std::vector<RecordingSurface::Call> lines;
    double atX = 0;
    int leftOut = 0;
    for (const RecordingSurface::Call& c : recording.calls) {
        const auto& a = c.args;
        if (c.op == QLatin1String("BeginLayer")) {
            layer = c.text;
        } else if (c.op == QLatin1String("DrawLine")) {
            // The outline's rectangle and each nail's diamond: four sides, one polygon.
            lines.push_back(c);
            if (lines.size() == 4) {
                QStringList points;
                for (const auto& l : lines)
                    points << QStringLiteral("%1,%2").arg(l.args[0]).arg(l.args[1]);
                expected[layer].push_back({"polygon", points.join(' '), Hex(c.colour)});
                lines.clear();
            }
            atX = a[2];
        } else if (c.op == QLatin1String("DrawCircle")) {
            expected[layer].push_back({"circle", QString::number(a[0]), QString::number(a[1]),
                                       QString::number(a[2]), Hex(c.colour)});
            atX = a[0];
        } else if (c.op == QLatin1String("DrawBox")) {
            if (OnCanvas(a[0], a[1], a[2], a[3]))
                expected[layer].push_back({"rect", QString::number(std::min(a[0], a[2])),
                                           QString::number(std::min(a[1], a[3])),
                                           QString::number(std::fabs(a[2] - a[0])),
                                           QString::number(std::fabs(a[3] - a[1])), Hex(c.colour)});
            else
                ++leftOut;
            atX = a[2];
        } else if (c.op == QLatin1String("DrawText")) {
            if (atX >= 0)
                expected[QStringLiteral("labels")].push_back({"text", QString::number(atX), c.text});
        }
    }
    QCOMPARE(leftOut, 1); // the box off the canvas

    std::map<QString, std::vector<QStringList>> written;
    for (const SvgElement& e : svg.elements) {
        if (e.name == QLatin1String("polygon")) {
            QStringList points;
            for (const QString& point : e.Value("points").split(' ')) {
                const QStringList xy = point.split(',');
                points << QStringLiteral("%1,%2").arg(double(xy[0].toFloat())).arg(double(xy[1].toFloat()));
            }
            written[e.group].push_back({"polygon", points.join(' '), e.Value("stroke")});
        } else if (e.name == QLatin1String("circle")) {
            written[e.group].push_back({"circle", QString::number(e.Number("cx")),
                                        QString::number(e.Number("cy")), QString::number(e.Number("r")),
                                        e.Value("stroke")});
        } else if (e.name == QLatin1String("rect") && !e.group.isEmpty()) {
            written[e.group].push_back({"rect", QString::number(e.Number("x")),
                                        QString::number(e.Number("y")), QString::number(e.Number("width")),
                                        QString::number(e.Number("height")), e.Value("stroke")});
        } else if (e.name == QLatin1String("text")) {
            written[e.group].push_back({"text", QString::number(e.Number("x")), e.text});
        }
    }
    for (const char* group : {"outline", "pins", "parts", "nails", "labels"})
        QCOMPARE(written[group], expected[group]);
    // One each: the outline, the pins inside the canvas, the boxes but the one off it, the
    // nails, and the labels of the marked pin, the named boxes and the marked nail.
    QCOMPARE(written["outline"].size(), size_t(1));
    QCOMPARE(written["pins"].size(), size_t(3));
    QCOMPARE(written["parts"].size(), size_t(3));
    QCOMPARE(written["nails"].size(), size_t(2));
    QCOMPARE(written["labels"].size(), size_t(5));
}

// The side not shown comes first, in a group of its own: its records faded, no labels,
// and a pin of both sides only once, among the pins of the side shown.
void ExportPictureTest::otherSideIsItsOwnFadedGroup()
{
    BoardModel m = TestBoard();
    PinRecord bothSides = m.TopPins[0];
    bothSides.x += 300;
    bothSides.layer = 0;
    m.TopPins.push_back(bothSides);
    m.BottomPins.push_back(bothSides);
    m.BottomPins[0].colour = 10; // a marked bottom pin keeps its mark colour, faded
    PictureRequest request = Request(ExportFormat::Svg);
    request.showOtherSide = true;
    const SvgDocument svg = ReadSvg(Export(m, request, QStringLiteral("both-sides.svg")));
    QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
    QCOMPARE(svg.groups, (QStringList{"other-side", "outline", "pins", "parts", "nails", "labels"}));

    QStringList other;
    for (const SvgElement& e : svg.In(QStringLiteral("other-side")))
        other << e.name + QLatin1Char(' ') + e.Value("stroke");
    // R1.1 marked green, R1's grey box, the nail N2 in the pin grey: each at 40 %.
    QCOMPARE(other, (QStringList{"circle #006600", "rect #333333", "polygon #4c4c4c"}));
    QCOMPARE(svg.In(QStringLiteral("pins")).size(), size_t(4));

    // On paper the same inks fade towards the white page instead.
    request.paper = true;
    const SvgDocument paper = ReadSvg(Export(m, request, QStringLiteral("both-sides-paper.svg")));
    QStringList onPaper;
    for (const SvgElement& e : paper.In(QStringLiteral("other-side")))
        onPaper << e.name + QLatin1Char(' ') + e.Value("stroke");
    QCOMPARE(onPaper, (QStringList{"circle #99ff99", "rect #b3b3b3", "polygon #b3b3b3"}));

    request.paper = false;
    request.showOtherSide = false;
    const SvgDocument oneSide = ReadSvg(Export(m, request, QStringLiteral("one-side.svg")));
    QVERIFY(!oneSide.groups.contains(QStringLiteral("other-side")));
}

void ExportPictureTest::svgRootKeepsTheSizeAndBoardScale()
{
    BoardModel m = TestBoard();
    m.BoardScale = 4000;
    const SvgDocument svg = ReadSvg(Export(m, Request(ExportFormat::Svg), QStringLiteral("root.svg")));
    QCOMPARE(svg.root.value(QLatin1String("width")).toString(), QStringLiteral("593"));
    QCOMPARE(svg.root.value(QLatin1String("height")).toString(), QStringLiteral("409"));
    QCOMPARE(svg.root.value(QLatin1String("viewBox")).toString(), QStringLiteral("0 0 8895 6135"));
    QCOMPARE(svg.root.value(QLatin1String("data-board-scale")).toString(), QStringLiteral("4000"));
}

void ExportPictureTest::boardTextsEscapedAndWhole()
{
    BoardModel m = TestBoard();
    m.TopPins[2].colour = m.TopNails[1].colour = 7; // only the boxes' names
    const QStringList names{"<B>", "a&b", "\"q\" 'r'", "two  blanks", QStringLiteral("X\x01Y"), "]]>"};
    m.TopParts.clear();
    double x = 1000;
    for (const QString& name : names) {
        m.TopParts.push_back(Box(x, 1000, x + 200, 1200, name));
        x += 1200;
    }
    const QString path = Export(m, Request(ExportFormat::Svg), QStringLiteral("names.svg"));
    const SvgDocument svg = ReadSvg(path);
    QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
    QStringList texts;
    for (const SvgElement& e : svg.In(QStringLiteral("labels")))
        texts << e.text;
    QStringList wanted = names;
    wanted[4] = QStringLiteral("X\uFFFDY"); // a control character XML cannot carry
    QCOMPARE(texts, wanted);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    QVERIFY(raw.contains("&lt;B&gt;"));
    QVERIFY(raw.contains("a&amp;b"));
    QVERIFY(!raw.contains("<B>"));
}

void ExportPictureTest::svgDrawnBackAgreesWithThePng_data()
{
    QTest::addColumn<bool>("paper");
    QTest::addColumn<bool>("top");
    QTest::newRow("top side on the canvas's black") << false << true;
    QTest::newRow("bottom side on the canvas's black") << false << false;
    QTest::newRow("black on white") << true << true;
}

// Qt SVG draws lines one pixel wide centred on the coordinates and letters at their own
// size, both smoothed; the canvas puts each line on the nearest pixel and smooths letters
// at its own pixel size. The pictures agree when every pixel inked more than half-way in
// either finds its colour (within 96 of 255 in each channel) in the other within one
// pixel, but for at most 1 in 1000 pixels of the picture.
void ExportPictureTest::svgDrawnBackAgreesWithThePng()
{
    QFETCH(bool, paper);
    QFETCH(bool, top);
    BoardModel m = TestBoard();
    m.ShowingTop = top;
    m.MarkerDivisor = 2; // markers of several pixels, circles and diamonds to compare
    const QImage png(Export(m, Request(ExportFormat::Png, paper), QStringLiteral("back.png")));
    QCOMPARE(png.size(), QSize(593, 409));
    QSvgRenderer svg(Export(m, Request(ExportFormat::Svg, paper), QStringLiteral("back.svg")));
    QVERIFY(svg.isValid());
    QImage drawn(png.size(), QImage::Format_RGB32);
    drawn.fill(Qt::magenta);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing, false);
        svg.render(&painter);
    }
    const QString disagreement = Disagreement(png, drawn);
    QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
}

void ExportPictureTest::pngIsTheCanvasPicture_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
    QTest::newRow("4x") << 4.0;
}

void ExportPictureTest::pngIsTheCanvasPicture()
{
    QFETCH(double, scale);
    PixelBoard b;
    b.model = TestBoard();
    b.canvas.SetDevicePixelRatio(scale);
    b.viewer.showPartNames = true;
    RedrawBoard(b.viewer);
    QImage canvas = b.canvas.Image().convertToFormat(QImage::Format_RGB32);
    const QImage png =
        QImage(Export(b.model, Request(ExportFormat::Png, false, scale), QStringLiteral("canvas.png")))
            .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(png.size(), QSize(593, 409) * scale);
    canvas.setDevicePixelRatio(1);
    QCOMPARE(png, canvas);
    // The resolution says how large the canvas was: 96 dots per inch at 1x.
    QCOMPARE(qRound(png.dotsPerMeterX() * 0.0254 / scale), 96);
}

void ExportPictureTest::pdfHoldsTheLabelsAsText()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed; scripts/setup.sh installs it");
    const BoardModel m = TestBoard();
    const QString path = Export(m, Request(ExportFormat::Pdf), QStringLiteral("labels.pdf"));
    const QString text = Run(pdftotext, {path, QStringLiteral("-")});
    for (const char* label : {"U2.2", "U1", "<B>", "a&b", "N7"})
        QVERIFY2(text.contains(QLatin1String(label)), qPrintable(label + QStringLiteral(" not in: ") + text));
    QVERIFY(!text.contains(QLatin1String("OFF"))); // the box off the page
    const QString info = Run(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {path});
    // 8895 x 6135 twips, 444.75 x 306.75 points, to whole points.
    QVERIFY2(info.contains(QLatin1String("445 x 307 pts")), qPrintable(info));
}

void ExportPictureTest::pdfDrawnBackAgreesWithThePng_data()
{
    svgDrawnBackAgreesWithThePng_data();
}

// The page drawn by poppler at the canvas's 96 dpi, shapes unsmoothed, judged as the SVG is.
void ExportPictureTest::pdfDrawnBackAgreesWithThePng()
{
    QFETCH(bool, paper);
    QFETCH(bool, top);
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    QVERIFY2(!pdftoppm.isEmpty(), "pdftoppm (poppler-utils) is needed; scripts/setup.sh installs it");
    BoardModel m = TestBoard();
    m.ShowingTop = top;
    m.MarkerDivisor = 2;
    // The last shape drawn has no label after it.
    const PinRecord& p = m.TopPins[0];
    m.TopNails.push_back(Nail(p.x + 1500, p.y + 900, QStringLiteral("N8")));
    const QImage png(Export(m, Request(ExportFormat::Png, paper), QStringLiteral("page.png")));
    const QString pdf = Export(m, Request(ExportFormat::Pdf, paper), QStringLiteral("page.pdf"));
    const QString drawnPath = dir_.filePath(QStringLiteral("page-drawn"));
    // The page is whole points, a little larger than the canvas: cut to the canvas.
    const QString failure =
        Run(pdftoppm,
            {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-W"), QString::number(png.width()),
             QStringLiteral("-H"), QString::number(png.height()), QStringLiteral("-aaVector"),
             QStringLiteral("no"), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, drawnPath});
    QVERIFY2(!failure.startsWith(QLatin1Char('<')), qPrintable(failure));
    const QImage drawn(drawnPath + QStringLiteral(".png"));
    QCOMPARE(drawn.size(), png.size());
    const QString disagreement = Disagreement(png, drawn.convertToFormat(QImage::Format_RGB32));
    QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
    // A few pixels of one colour hide in that tolerance; every colour drawn is on the page.
    for (const QRgb colour : Palette)
        if (CountColour(png, png.rect(), colour) >= 4)
            QVERIFY2(CountColour(drawn, drawn.rect(), colour) > 0, qPrintable(Hex(colour)));
    if (top) {
        // The unlabelled last nail, at its left corner.
        const NailRecord& last = m.TopNails.back();
        const int x = int(std::lround((last.x - m.BoardScale / double(m.MarkerDivisor)) / 15)),
                  y = int(std::lround(last.y / 15));
        const QRgb ink = png.pixel(x, y);
        QVERIFY(Distance(ink, png.pixel(0, 0)) > 128);
        QVERIFY2(CountColour(drawn, QRect(x - 1, y - 1, 3, 3), ink) > 0, qPrintable(Hex(ink)));
    }
}

void ExportPictureTest::blackOnWhite_data()
{
    QTest::addColumn<bool>("paper");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<QRgb>("outline");
    QTest::addColumn<QRgb>("box");
    QTest::addColumn<QRgb>("label");
    QTest::newRow("the canvas's colours") << false << Black << Red << qRgb(128, 128, 128) << Yellow;
    QTest::newRow("black on white") << true << White << Black << Dark << Black;
}

void ExportPictureTest::blackOnWhite()
{
    QFETCH(bool, paper);
    QFETCH(QRgb, background);
    QFETCH(QRgb, outline);
    QFETCH(QRgb, box);
    QFETCH(QRgb, label);
    const BoardModel m = TestBoard();
    const QImage png(Export(m, Request(ExportFormat::Png, paper), QStringLiteral("paper.png")));
    QCOMPARE(PixelAt(png, 30, 30), background);
    const OutlinePoint& corner = m.Outline[0];
    QCOMPARE(PixelAt(png, corner.x, corner.y), outline);
    const PartBox& unmarked = m.TopParts[0];
    QCOMPARE(PixelAt(png, unmarked.x1, (unmarked.y1 + unmarked.y2) / 2), box);
    const PinRecord& marked = m.TopPins[2];
    QCOMPARE(PixelAt(png, marked.x + m.BoardScale / double(m.MarkerDivisor), marked.y), LightGreen); // kept
    const QRect text = QRect(QPoint(int(marked.x / 15), int(marked.y / 15)), QSize(30, 16));
    QVERIFY(CountColour(png, text, label) > 5);

    const SvgDocument svg =
        ReadSvg(Export(m, Request(ExportFormat::Svg, paper), QStringLiteral("paper.svg")));
    QCOMPARE(svg.elements.front().Value("fill"), Hex(background));
    QCOMPARE(svg.In(QStringLiteral("outline")).front().Value("stroke"), Hex(outline));
}

void ExportPictureTest::failedWriteLeavesNothing_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name"); // in a fresh folder
    QTest::addColumn<bool>("discFull");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder that is not there") << int(ExportFormat::Svg) << QStringLiteral("none/pic.svg")
                                                << false << QStringLiteral("No such file or directory");
    QTest::newRow("a folder in the file's place")
        << int(ExportFormat::Png) << QStringLiteral("folder.png") << false << QString();
    for (auto [format, name] :
         {std::pair{ExportFormat::Png, "old.png"}, std::pair{ExportFormat::Svg, "old.svg"},
          std::pair{ExportFormat::Pdf, "old.pdf"}})
        QTest::newRow(qPrintable(QStringLiteral("no room for the whole %1").arg(name)))
            << int(format) << QString::fromLatin1(name) << true << QString();
}

void ExportPictureTest::failedWriteLeavesNothing()
{
    QFETCH(int, format);
    QFETCH(QString, name);
    QFETCH(bool, discFull);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QDir d(folder.path());
    QVERIFY(d.mkdir(QStringLiteral("folder.png")));
    // A file already in the place keeps what it held.
    for (const char* old : {"old.png", "old.svg", "old.pdf"}) {
        QFile f(d.filePath(QLatin1String(old)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("as it was");
    }
    const QStringList before = d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    if (discFull) {
        // Writes past 256 bytes fail as they would on a full disc.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 256;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    const QString failure =
        ExportPicture(TestBoard(), Request(ExportFormat(format)), d.filePath(name), threads_);
    setrlimit(RLIMIT_FSIZE, &saved);

    QVERIFY(!failure.isEmpty());
    QVERIFY2(!failure.contains(QLatin1String("Unknown error")), qPrintable(failure));
    if (!reason.isEmpty())
        QVERIFY2(failure.contains(reason), qPrintable(failure));
    QCOMPARE(d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    QFile old(d.filePath(name));
    if (name.startsWith(QLatin1String("old")) && old.open(QIODevice::ReadOnly))
        QCOMPARE(old.readAll(), QByteArray("as it was"));
}

// Black on white changes the colours and nothing else: every other operation, and what
// the surface under it says of itself (its size, the rows a band writes), are the target's.
void ExportPictureTest::paperPassesOnAllItDoesNotChange()
{
    struct Band : RecordingSurface {
        using RecordingSurface::RecordingSurface;
        float TwipsPerPixel() const override { return 7.5f; }
        Rows RowsDrawn() const override { return {100, 200, 40, 260}; }
        void BeginLayer(const QString& name) override
        {
            calls.push_back({QStringLiteral("BeginLayer"), {}, {}, name, {}});
        }
    } band(3000, 2000);
    BoardModel m;
    PaperSurface paper(band, m);
    QCOMPARE(paper.Width(), 3000.0f);
    QCOMPARE(paper.Height(), 2000.0f);
    QCOMPARE(paper.TwipsPerPixel(), 7.5f);
    const Surface::Rows rows = paper.RowsDrawn();
    QCOMPARE(rows.top, 100.0f);
    QCOMPARE(rows.bottom, 200.0f);
    QCOMPARE(rows.namesTop, 40.0f);
    QCOMPARE(rows.namesBottom, 260.0f);

    QImage patch(2, 2, QImage::Format_RGB32);
    patch.fill(Qt::green);
    paper.ClearDrawing();
    paper.SetBackdrop(&patch);
    QCOMPARE(paper.CaptureImage().pixel(0, 0), QRgb(1) | 0xff000000u); // the target's first capture
    paper.BeginLayer(QStringLiteral("pins"));
    paper.DrawText(QStringLiteral("U1.3"));
    paper.PaintImage(patch, 1, 2, 3, 4, 5, 6, 7, 8);
    paper.PaintImage(patch, 9, 10);
    paper.SetPersistentDrawing(false);
    QCOMPARE(band.Ops(), (QStringList{"ClearDrawing", "SetBackdrop", "CaptureImage", "BeginLayer", "DrawText",
                                      "PaintImage", "PaintImage", "SetPersistentDrawing"}));
    QCOMPARE(band.calls[3].text, QStringLiteral("pins"));
    QCOMPARE(band.calls[4].text, QStringLiteral("U1.3"));
    QCOMPARE(band.calls[5].args, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
    QCOMPARE(band.calls[6].args, (std::vector<double>{9, 10}));
    QCOMPARE(band.calls[7].args, std::vector<double>{0});
}

QTEST_MAIN(ExportPictureTest)
#include "export_picture_test.moc"

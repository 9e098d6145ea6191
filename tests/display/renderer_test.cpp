// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the board: which items reach the canvas, in which colours and with which
// labels, checked on the pixels and on the calls to the surface.
#include "display/forwarding_surface.h"
#include "display/renderer.h"
#include "display/view_transform.h"
#include "tests/display/display_board.h"
#include <QTest>
#include <new>

namespace {
// Puts small hand-made items into a board's model, calls RedrawBoard and looks at the result. A
// PixelBoard shows what is visible in the image; a CallBoard logs the calls, for order, exact
// coordinates and texts. A redraw clears the backdrop and the drawing, then goes through outline,
// pins, parts and nails of the side shown, each name following its item. The last test draws in
// bands on several threads and makes some of them fail. Coordinates are canvas twips, 15 to a
// pixel.
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Yellow = qRgb(255, 255, 0);

// The middle of the segment from point i to i + 1 of the outline.
QPointF Middle(const BoardModel& m, size_t i)
{
    // Point i + 1 must exist, so i may not be the last point.
    return {(m.Outline[i].x + m.Outline[i + 1].x) / 2, (m.Outline[i].y + m.Outline[i + 1].y) / 2};
}
} // namespace

class RendererTest : public QObject {
    Q_OBJECT
private slots:
    void outlineJoinsOnlyEqualGroups_data();
    void outlineJoinsOnlyEqualGroups();
    void outlineOnDevicePixelsAtRatio2();
    void pinsOnlyStrictlyInsideTheCanvas_data();
    void pinsOnlyStrictlyInsideTheCanvas();
    void pinCircleInItsPaletteColour_data();
    void pinCircleInItsPaletteColour();
    void markedItemsAreLabelledInYellow();
    void labels_data();
    void labels();
    void callsInOrderWithTheirCorners();
    void sideShownAndSideLabel();
    void redrawClearsTheBackdrop();
    void failedRedrawIsToldAndKeepsThePicture();
};

void RendererTest::outlineJoinsOnlyEqualGroups_data()
{
    QTest::addColumn<QList<int>>("groups");
    QTest::addColumn<QList<bool>>("joined");   // segment i joins point i to i + 1
    // Groups are compared for equality only, so five zeros join just as any other shared group
    // would.
    QTest::newRow("no group column: all joined") << QList<int>{0, 0, 0, 0, 0} << QList<bool>{true, true, true, true};
    // Points one and three share a group, but only neighbours are compared, so nothing joins them
    // across the point between.
    QTest::newRow("alternating groups: nothing") << QList<int>{1, 2, 1, 2, 1} << QList<bool>{false, false, false, false};
    QTest::newRow("two polylines, not joined to each other")
        << QList<int>{1, 1, 1, 2, 2} << QList<bool>{true, true, false, true};
    QTest::newRow("a lone point between") << QList<int>{3, 3, 4, 3, 3} << QList<bool>{true, false, false, true};
}

void RendererTest::outlineJoinsOnlyEqualGroups()
{
    QFETCH(QList<int>, groups);
    QFETCH(QList<bool>, joined);
    PixelBoard b;
    // A closed square drawn as five points; the last segment would close it.
    b.model.Outline = {{1500, 1500, 0, 0}, {4500, 1500, 0, 0}, {4500, 4500, 0, 0}, {1500, 4500, 0, 0},
                       {1500, 1500, 0, 0}};
    // Each row must give no more groups than the five points above; joined has one entry fewer,
    // one for each segment.
    for (int i = 0; i < groups.size(); ++i)
        b.model.Outline[size_t(i)].group = int16_t(groups[i]);
    RedrawBoard(b.viewer);
    const QImage& image = b.canvas.Image();
    for (int i = 0; i < joined.size(); ++i) {
        // Looked at in the middle, because a corner pixel may belong to the neighbouring segment
        // and hide a missing one.
        const QPointF mid = Middle(b.model, size_t(i));
        QCOMPARE(PixelAt(image, mid.x(), mid.y()) == Red, joined[i]);
    }
}

// Half a logical pixel apart is a whole device pixel apart at ratio 2.
void RendererTest::outlineOnDevicePixelsAtRatio2()
{
    PixelBoard b;
    b.canvas.SetDevicePixelRatio(2);
    // Two upright lines in separate groups: the first at 1500 twips, logical pixel 100, the second
    // at 1507.5, pixel 100.5. At ratio 2 these are device columns 200 and 201.
    b.model.Outline = {{1500, 300, 0, 0}, {1500, 3000, 0, 0}, {1500, 3000, 0, 1}, {1507.5, 3000, 0, 1},
                       {1507.5, 300, 0, 1}};
    RedrawBoard(b.viewer);
    const QImage& image = b.canvas.Image();
    QCOMPARE(image.size(), QSize(2 * CanvasWidthPx, 2 * CanvasHeightPx));
    // Logical row 100 is 1500 twips, between the lines' ends at 300 and 3000, so it crosses both
    // away from where they meet.
    const int row = 2 * 100;
    // Exactly two red pixels in the row means each line is one device pixel wide; at logical
    // resolution they would merge or widen.
    QCOMPARE(CountColour(image, QRect(0, row, image.width(), 1), Red), 2);
    QCOMPARE(image.pixel(200, row) | 0xff000000u, Red);
    QCOMPARE(image.pixel(201, row) | 0xff000000u, Red);
    QCOMPARE(image.pixel(199, row) | 0xff000000u, Black);
    QCOMPARE(image.pixel(202, row) | 0xff000000u, Black);
}

void RendererTest::pinsOnlyStrictlyInsideTheCanvas_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("drawn");
    // The canvas size in twips. Floats near 8895 lie about 0.001 apart, so W - 1 stays inside
    // while W less 0.00001 rounds back to W.
    const double W = 8895, H = 6135;
    QTest::newRow("x = 0") << 0.0 << 3000.0 << false;
    QTest::newRow("x = 1 twip") << 1.0 << 3000.0 << true;
    QTest::newRow("x = W") << W << 3000.0 << false;
    QTest::newRow("x just inside W") << W - 1 << 3000.0 << true;
    QTest::newRow("y = 0") << 3000.0 << 0.0 << false;
    QTest::newRow("y = 1 twip") << 3000.0 << 1.0 << true;
    QTest::newRow("y = H") << 3000.0 << H << false;
    QTest::newRow("left of the canvas") << -500.0 << 3000.0 << false;
    QTest::newRow("below the canvas") << 3000.0 << H + 500 << false;
    // Compared as 32-bit floats: a hair inside W in double is W in single precision.
    QTest::newRow("W less a hair is W") << W - 1e-5 << 3000.0 << false;
}

void RendererTest::pinsOnlyStrictlyInsideTheCanvas()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, drawn);
    CallBoard b;
    b.model.TopPins = {Pin(x, y, QStringLiteral("U9"), QStringLiteral("1"), 12)};   // marked: would be labelled
    RedrawBoard(b.viewer);
    // The list is replaced by this one pin, so any circle is its own.
    QCOMPARE(b.canvas.Calls(QStringLiteral("DrawCircle")).size(), size_t(drawn ? 1 : 0));
    // A pin left out must take its label with it. With drawn false no text at all is allowed, so
    // this counts on the rest of the fixture having nothing to label.
    QCOMPARE(b.canvas.Calls(QStringLiteral("DrawText")).size() >= 1, drawn);
}

void RendererTest::pinCircleInItsPaletteColour_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("normal pin, light grey") << 7;
    QTest::newRow("net mark, light green") << 10;
    QTest::newRow("find mark, light magenta") << 13;
    QTest::newRow("blank record, black on black") << 0;
}

void RendererTest::pinCircleInItsPaletteColour()
{
    QFETCH(int, code);
    PixelBoard b;
    // The marker size is the scale divided by 130, hence the product.
    b.model.BoardScale = 130 * 150;   // marker 150 twips: ten pixels
    b.model.TopPins = {Pin(3000, 3000, QStringLiteral("U1"), QStringLiteral("1"), int16_t(code))};
    // Blank records replace the fixture's parts and nails, so none of those is drawn over the
    // circle.
    b.model.TopParts = {PartBox{}};
    b.model.TopNails = {NailRecord{}};
    RedrawBoard(b.viewer);
    const QImage& image = b.canvas.Image();
    // A circle is only an outline, so it is probed ten pixels right, left and above the centre,
    // not at the centre itself.
    QCOMPARE(PixelAt(image, 3000 + 150, 3000), PaletteColour(int16_t(code)));
    QCOMPARE(PixelAt(image, 3000 - 150, 3000), PaletteColour(int16_t(code)));
    QCOMPARE(PixelAt(image, 3000, 3000 - 150), PaletteColour(int16_t(code)));
}

void RendererTest::markedItemsAreLabelledInYellow()
{
    PixelBoard b;
    // The last argument is the colour code: 10 marks the item, and without it the item has the
    // normal colour and gets no name.
    b.model.TopPins = {Pin(1500, 1500, QStringLiteral("U1"), QStringLiteral("7"), 10),
                       Pin(1500, 4500, QStringLiteral("U2"), QStringLiteral("8"))};
    b.model.TopParts = {Box(6000, 1500, 7500, 2500, QStringLiteral("R1"), 10),
                        Box(6000, 4000, 7500, 5000, QStringLiteral("R2"))};
    b.model.TopNails = {Nail(3000, 3000, QStringLiteral("N5"), 12)};
    // A single point has no neighbour to join, so no outline line crosses the areas searched.
    b.model.Outline = {{0, 0, 0, 0}};
    RedrawBoard(b.viewer);
    const QImage& image = b.canvas.Image();
    // Searches 40 by 25 pixels to the right of and below the given point, where a label starting
    // there must fall. Twips are divided by 15 to get pixels.
    auto yellowNear = [&](double x, double y) { return CountColour(image, QRect(int(x / 15), int(y / 15), 40, 25), Yellow); };
    QVERIFY(yellowNear(1500, 1500) > 10);    // marked pin
    QCOMPARE(yellowNear(1500, 4500), 0);     // normal pin
    QVERIFY(yellowNear(6000, 1500) > 10);    // marked part
    QCOMPARE(yellowNear(6000, 4000), 0);     // normal part
    // A nail's label starts at the top corner of its diamond, one marker size above the centre:
    // 1300 / 130 = 10 twips.
    QVERIFY(yellowNear(3000, 3000 - 1300.0 / 130) > 10);   // marked nail, from its top corner
    // Nothing is labelled above or left of its anchor.
    QCOMPARE(CountColour(image, QRect(0, 0, 90, 90), Yellow), 0);
}

void RendererTest::labels_data()
{
    QTest::addColumn<bool>("showPartNames");
    QTest::addColumn<QStringList>("texts");
    // A blank pin inside the canvas is labelled ".", a blank box and a blank nail with
    // their empty names: code 0 is not a normal colour.
    QTest::newRow("names of marked items only") << false << QStringList{"U1.A7", ".", "R1", "", "N5", ""};
    // Only R2 is added. The unmarked pin U2 and nail N6 stay without a name, and the order stays
    // pins, parts, nails.
    QTest::newRow("every part name when ticked") << true << QStringList{"U1.A7", ".", "R1", "R2", "", "N5", ""};
}

// Text follows the item it names; pins and nails ignore the option.
void RendererTest::labels()
{
    QFETCH(bool, showPartNames);
    QFETCH(QStringList, texts);
    CallBoard b;
    b.viewer.showPartNames = showPartNames;
    // A blank record moved inside the canvas. Its label is the bare point that otherwise stands
    // between part and pin name, as both are empty.
    PinRecord blankInside;
    blankInside.x = blankInside.y = 2500;
    // The third pin is blank at (0, 0), on the edge and so not strictly inside: it gets neither
    // circle nor label, which is why the expected texts hold a single point.
    b.model.TopPins = {Pin(1500, 1500, QStringLiteral("U1"), QStringLiteral("A7"), 10),
                       Pin(1500, 4500, QStringLiteral("U2"), QStringLiteral("8")), PinRecord{}, blankInside};
    b.model.TopParts = {Box(6000, 1500, 7500, 2500, QStringLiteral("R1"), 10),
                        Box(6000, 4000, 7500, 5000, QStringLiteral("R2")), PartBox{}};
    b.model.TopNails = {Nail(3000, 3000, QStringLiteral("N5"), 12), Nail(3500, 3000, QStringLiteral("N6")),
                        NailRecord{}};
    RedrawBoard(b.viewer);
    QStringList drawn;
    // Empty texts are collected too, as the blank box and nail do make a DrawText call.
    for (const auto& c : b.canvas.Calls(QStringLiteral("DrawText")))
        drawn << c.text;
    QCOMPARE(drawn, texts);
}

void RendererTest::callsInOrderWithTheirCorners()
{
    CallBoard b;
    b.model.BoardScale = 2600;   // marker 20 twips
    // Two points of one group make exactly one line, which keeps the call indices below simple.
    b.model.Outline = {{100, 100, 0, 5}, {200, 100, 0, 5}};
    b.model.TopPins = {Pin(1000, 1000, QStringLiteral("U1"), QStringLiteral("1"))};
    b.model.TopParts = {Box(10, 20, 30, 40, QStringLiteral("U1"), 10)};
    // With a marker of 20 the diamond round (500, 600) has its corners at (500, 580), (480, 600),
    // (500, 620) and (520, 600), drawn in that order and closed.
    b.model.TopNails = {Nail(500, 600, QStringLiteral("N1"), 11)};
    RedrawBoard(b.viewer);
    // The order within an item matters: the box and the diamond both end on the point where the
    // name that follows starts. The pin is unmarked, so no text comes after its circle.
    QCOMPARE(b.canvas.Ops(), (QStringList{"SetBackdrop", "ClearDrawing", "DrawLine", "DrawCircle", "DrawBox",
                                          "DrawText", "DrawLine", "DrawLine", "DrawLine", "DrawLine", "DrawText"}));
    const auto& c = b.canvas.calls;
    // A null image is how the redraw takes the backdrop away.
    QVERIFY(c[0].image.isNull());
    QCOMPARE(c[2].args, (std::vector<double>{100, 100, 200, 100}));
    QCOMPARE(c[2].colour, Red);
    QCOMPARE(c[3].args, (std::vector<double>{1000, 1000, 20}));
    QCOMPARE(c[3].colour, PaletteColour(7));
    // Drawn from the second corner to the first, where the name starts.
    QCOMPARE(c[4].args, (std::vector<double>{30, 40, 10, 20}));
    QCOMPARE(c[4].colour, PaletteColour(10));
    // The diamond, ending on its top corner.
    QCOMPARE(c[6].args, (std::vector<double>{500, 580, 480, 600}));
    QCOMPARE(c[7].args, (std::vector<double>{480, 600, 500, 620}));
    QCOMPARE(c[8].args, (std::vector<double>{500, 620, 520, 600}));
    QCOMPARE(c[9].args, (std::vector<double>{520, 600, 500, 580}));
    QCOMPARE(c[9].colour, PaletteColour(11));
}

void RendererTest::sideShownAndSideLabel()
{
    CallBoard b;
    // Until the first redraw the label says that nothing is shown; it is RedrawBoard that sets the
    // side's name.
    QCOMPARE(b.viewer.sideLabel, QStringLiteral("No image"));
    RedrawBoard(b.viewer);
    QCOMPARE(b.viewer.sideLabel, QStringLiteral("TOP"));
    auto circles = b.canvas.Calls(QStringLiteral("DrawCircle"));
    QCOMPARE(circles.size(), b.model.TopPins.size());
    QCOMPARE(circles[0].args[0], float(b.model.TopPins[0].x));

    // The flag is set directly, without a turn, so the bottom items are expected at their stored
    // coordinates, not mirrored.
    b.model.ShowingTop = false;
    // Emptied so that the checks below see only the second drawing.
    b.canvas.calls.clear();
    RedrawBoard(b.viewer);
    QCOMPARE(b.viewer.sideLabel, QStringLiteral("Bottom"));
    circles = b.canvas.Calls(QStringLiteral("DrawCircle"));
    QCOMPARE(circles.size(), b.model.BottomPins.size());
    QCOMPARE(circles[0].args[0], float(b.model.BottomPins[0].x));
    // The first argument of a box is its second corner, hence x2.
    QCOMPARE(b.canvas.Calls(QStringLiteral("DrawBox"))[0].args[0], float(b.model.BottomParts[0].x2));
    const auto lines = b.canvas.Calls(QStringLiteral("DrawLine"));
    // Nails come last and take four lines each, so the fourth line from the end opens the last
    // diamond. Comparing it with the first nail counts on a fixture with one bottom nail.
    QCOMPARE(lines[lines.size() - 4].args[0], float(b.model.BottomNails[0].x));   // the diamond's top corner
}

void RendererTest::redrawClearsTheBackdrop()
{
    PixelBoard b;
    QImage logo(20, 20, QImage::Format_RGB32);
    logo.fill(Qt::white);
    b.canvas.SetBackdrop(&logo);
    RedrawBoard(b.viewer);
    // 75 twips is pixel 5, inside the 20 by 20 logo, so white here would mean that the backdrop
    // had stayed.
    QCOMPARE(PixelAt(b.canvas.Image(), 75, 75), Black);
    // Twenty pixels along the first outline segment: the board itself must still be drawn once the
    // backdrop is gone.
    QCOMPARE(PixelAt(b.canvas.Image(), b.model.Outline[0].x + 300, b.model.Outline[0].y), Red);
}

// The canvas, whose bands may be made to run out of memory once they have drawn.
class FailingBands : public ForwardingSurface
{
public:
    // The base class gets the canvas for the calls it forwards; canvas_ keeps it as an
    // ImageSurface for the one call changed here.
    explicit FailingBands(ImageSurface& canvas) : ForwardingSurface(canvas), canvas_(canvas) {}
    // Changed only between redraws, as the bands may read it on the pool's threads.
    bool fail = false;
    // Hands the canvas a wrapped draw function, so the real banding runs and the error arises
    // inside a band.
    void DrawInBands(ThreadPool& threads, const std::function<void(Surface&)>& draw) override
    {
        canvas_.DrawInBands(threads, [&](Surface& band) {
            draw(band);
            // The band that starts at row 0 succeeds and those below fail after drawing. The
            // redraw thus breaks off with finished pixels in hand, which must not reach the
            // picture shown.
            if (fail && band.RowsDrawn().top > 0)
                throw std::bad_alloc();
        });
    }

private:
    ImageSurface& canvas_;
};

// A redraw whose bands fail is told in a message box; the canvas keeps the picture it
// showed until a redraw succeeds.
void RendererTest::failedRedrawIsToldAndKeepsThePicture()
{
    // The designed sizes in pixels: 8895 by 6135 twips for the canvas and 1815 by 1455 for the
    // navigator, divided by 15.
    ImageSurface canvas(593, 409), navigator(121, 97);
    FailingBands failing(canvas);
    ScriptedDialogs dialogs;
    // The picture must be split into more than one band, or no band would start below row 0 and
    // nothing would fail.
    Viewer viewer{failing, navigator, dialogs, ThreadPool(3)};
    LoadRectangle(viewer.model, 50, 25, canvas.Width(), canvas.Height());
    RedrawBoard(viewer);
    // Copied, because later redraws write to the canvas's own image.
    const QImage shown = canvas.Image().copy();
    QVERIFY(dialogs.messages().isEmpty());

    failing.fail = true;
    // The pan redraws by itself, and a moved picture would differ from the one kept, so a partly
    // replaced canvas shows in the comparison.
    PanBy(viewer, 1200, 900);
    QCOMPARE(dialogs.messages().size(), 1);
    // Only the opening words are compared; what follows them is left open.
    QVERIFY2(dialogs.messages()[0].startsWith(QStringLiteral("The board could not be drawn: ")),
             qPrintable(dialogs.messages()[0]));
    QCOMPARE(canvas.Image(), shown);

    failing.fail = false;
    RedrawBoard(viewer);
    // The count is still one, so the redraw that succeeded added no message.
    QCOMPARE(dialogs.messages().size(), 1);
    // The picture now differs from the one kept: the pan still holds although its own drawing
    // failed.
    QVERIFY(canvas.Image() != shown);
}

QTEST_MAIN(RendererTest)
#include "renderer_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The navigator: the cached outline, mirrored after a turn, the view rectangle; and the
// window layout that sizes it.
#include "display/navigator.h"
#include "display/renderer.h"
#include "display/turn_rotate.h"
#include "display/view_transform.h"
#include "display/window_layout.h"
#include "tests/display/display_board.h"
#include <QTest>

namespace {
// Checks the navigator on the calls logged by a CallBoard's recording surfaces and on the pixels
// of a PixelBoard. The first drawing captures the outline into viewer.NavigatorImage, shows that
// image as the backdrop and draws the view rectangle over it; pans and zooms then reuse the image
// until model.NavigatorStale is set. A turn shows the same image mirrored instead of capturing
// again. The layout rows need no board, as LayoutWindow works on plain numbers. Board and layout
// coordinates are in twips, 15 to a pixel.
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);

// Takes the last rectangle logged, as left, top, right, bottom in navigator twips. At least one
// DrawBox must have been logged, since back() on an empty list is undefined.
std::vector<double> ViewBox(const RecordingSurface& navigator)
{
    return navigator.Calls(QStringLiteral("DrawBox")).back().args;
}
} // namespace

class NavigatorTest : public QObject {
    Q_OBJECT
private slots:
    void firstDrawingCachesTheOutlineAndShowsIt();
    void cachedImageIsReusedUntilStale();
    void outlineScaledDownByTheCanvasRatio();
    void turnShowsTheCachedImageMirrored();
    void turnMirrorsThePixels_data();
    void turnMirrorsThePixels();
    void viewBoxAtTheFittedView();
    void viewBoxLeavesWhenThePictureDoes();
    void layout_data();
    void layout();
    void logoInTheMiddleOfTheCanvas();
};

void NavigatorTest::firstDrawingCachesTheOutlineAndShowsIt()
{
    CallBoard b;
    // Hidden at the start, so the check after the drawing proves that DrawNavigator itself makes
    // it visible.
    QVERIFY(!b.viewer.navigatorVisible);
    DrawNavigator(b.viewer);
    QVERIFY(b.viewer.navigatorVisible);
    QVERIFY(b.viewer.NavigatorImage.has_value());
    QVERIFY(!b.model.NavigatorStale);
    QCOMPARE(b.model.NavigatorImageSide, true);
    // The capture comes before DrawBox, so the cached image holds the outline alone. With the
    // rectangle in it, every later pan would show a stale rectangle beside the current one.
    QCOMPARE(b.navigator.Ops(), (QStringList{"ClearDrawing", "SetBackdrop", "ClearDrawing", "DrawLine", "DrawLine",
                                             "DrawLine", "DrawLine", "CaptureImage", "SetBackdrop", "DrawBox"}));
    // The backdrop is the captured image; the rectangle is in the fore colour.
    QCOMPARE(b.navigator.calls[8].image, *b.viewer.NavigatorImage);
    QVERIFY(!b.navigator.calls[9].colour.has_value());
}

void NavigatorTest::cachedImageIsReusedUntilStale()
{
    CallBoard b;
    DrawNavigator(b.viewer);
    b.viewer.navigatorVisible = false;   // F3 hid it
    PanBy(b.viewer, 100, 100);
    ZoomIn(b.viewer);
    // Both commands redraw, but they move only the view rectangle, so the count stays at the one
    // capture made by DrawNavigator.
    QCOMPARE(b.navigator.captures, 1);
    QVERIFY(!b.viewer.navigatorVisible);   // an ordinary redraw leaves it hidden
    b.model.NavigatorStale = true;         // a load or a rotation
    // The stale flag has two effects here: the outline is captured a second time, and the
    // navigator hidden above comes back.
    RedrawBoard(b.viewer);
    QCOMPARE(b.navigator.captures, 2);
    QVERIFY(b.viewer.navigatorVisible);
}

void NavigatorTest::outlineScaledDownByTheCanvasRatio()
{
    CallBoard b;
    // The last field is the group. Points one and two share group 1 and are joined; the third is
    // in group 2, so a single line is left to check.
    b.model.Outline = {{8895, 6135, 0, 1}, {4447.5, 0, 0, 1}, {0, 0, 0, 2}};
    DrawNavigator(b.viewer);
    const auto lines = b.navigator.Calls(QStringLiteral("DrawLine"));
    QCOMPARE(lines.size(), size_t(1));
    // The ratio of the widths, about 4.9, scales both axes and so keeps the board's shape: 8895
    // becomes 1815, 4447.5 becomes 907.5 and 6135 becomes about 1252, which stays within the
    // height of 1455.
    const double k = 8895.0 / 1815;
    QCOMPARE(lines[0].args, (std::vector<double>{float(8895 / k), float(6135 / k), float(4447.5 / k), 0}));
    QCOMPARE(lines[0].colour, Red);
}

void NavigatorTest::turnShowsTheCachedImageMirrored()
{
    CallBoard b;
    RedrawBoard(b.viewer);
    const QImage cached = *b.viewer.NavigatorImage;
    b.navigator.calls.clear();
    TurnCommand(b.viewer);
    QCOMPARE(b.navigator.captures, 1);   // not drawn again
    const auto painted = b.navigator.Calls(QStringLiteral("PaintImage"));
    QCOMPARE(painted.size(), size_t(1));
    QCOMPARE(painted[0].image, cached);
    // The first four numbers cover the whole navigator. The last four start at the right edge,
    // 1815, and run back by a width of -1815, which is what mirrors the image left to right.
    QCOMPARE(painted[0].args, (std::vector<double>{0, 0, 1815, 1455, 1815, 0, -1815, 1455}));

    b.navigator.calls.clear();
    TurnCommand(b.viewer);   // back to the side it was drawn for
    QVERIFY(b.navigator.Calls(QStringLiteral("PaintImage")).empty());
    QCOMPARE(b.navigator.Calls(QStringLiteral("SetBackdrop")).back().image, cached);
}

void NavigatorTest::turnMirrorsThePixels_data()
{
    QTest::addColumn<double>("dpr");
    QTest::newRow("plain screen") << 1.0;
    QTest::newRow("ratio 2") << 2.0;
}

void NavigatorTest::turnMirrorsThePixels()
{
    QFETCH(double, dpr);
    PixelBoard b;
    // Both surfaces get the ratio before anything is drawn, so the cached image and its mirrored
    // copy are made at the same device size.
    b.canvas.SetDevicePixelRatio(dpr);
    b.navigator.SetDevicePixelRatio(dpr);
    // An outline segment only in the left part of the board.
    b.model.Outline = {{1500, 1500, 0, 0}, {1500, 4500, 0, 0}};
    RedrawBoard(b.viewer);
    // The turn draws on this same surface, so the pixels are copied out first.
    const QImage before = b.navigator.Image().copy();
    TurnCommand(b.viewer);
    const QImage after = b.navigator.Image();
    const int w = before.width();
    int compared = 0;
    // A red pixel in column x must turn up in column w - 1 - x, and column x must be black
    // afterwards, which rules out the old outline showing through. This works because the segment
    // lies wholly in the left half.
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < w; ++x)
            if ((before.pixel(x, y) | 0xff000000u) == Red) {
                QCOMPARE(after.pixel(w - 1 - x, y) | 0xff000000u, Red);
                QCOMPARE(after.pixel(x, y) | 0xff000000u, Black);
                ++compared;
            }
    // Without this a navigator with no red pixel would pass. The segment is 3000 twips long, about
    // 612 in the navigator, or some 40 pixels at ratio 1.
    QVERIFY(compared > 10);
}

void NavigatorTest::viewBoxAtTheFittedView()
{
    CallBoard b;
    DrawNavigator(b.viewer);
    // At the load's view (0.9 of the fitting scale, centred) the rectangle is the
    // whole navigator, but for the rounding of the load's scale (160 for 160.2).
    const auto box = ViewBox(b.navigator);
    // Ten twips is less than one pixel, so the rounding allowed for cannot move an edge by more
    // than a pixel.
    QVERIFY(std::fabs(box[0]) < 10 && std::fabs(box[1]) < 10);
    QVERIFY(std::fabs(box[2] - 1815) < 10 && std::fabs(box[3] - 1455) < 10);
    QVERIFY(box[0] < box[2] && box[1] < box[3]);
    // Pixels: white along the navigator's edges.
    PixelBoard p;
    RedrawBoard(p.viewer);
    QCOMPARE(p.navigator.Image().pixel(60, 0) | 0xff000000u, White);
    QCOMPARE(p.navigator.Image().pixel(0, 50) | 0xff000000u, White);
}

void NavigatorTest::viewBoxLeavesWhenThePictureDoes()
{
    CallBoard b;
    // The rectangle is not held inside the navigator. Moving the picture right moves the canvas
    // left relative to the board, so even the right edge becomes negative.
    PanBy(b.viewer, 20000, 0);   // the board far to the right of the canvas
    const auto box = ViewBox(b.navigator);
    QVERIFY(box[2] < 0);   // the canvas lies left of the board's frame
    // Undoes the first pan and goes 20000 twips the other way, which puts the left edge beyond the
    // navigator's width.
    PanBy(b.viewer, -40000, 0);
    QVERIFY(ViewBox(b.navigator)[0] > 1815);
}

// A navigator still at its designed left, 1320, marks the first layout; left 10 marks a later one.
// The canvas height is the window height less 1625, that is 600 above, 375 for the status bar and
// 650 more: 7760 gives 6135.
void NavigatorTest::layout_data()
{
    QTest::addColumn<double>("windowWidth");
    QTest::addColumn<double>("windowHeight");
    QTest::addColumn<double>("navigatorLeft");
    QTest::addColumn<double>("canvasWidth");
    QTest::addColumn<double>("canvasHeight");
    QTest::addColumn<double>("navigatorWidth");
    QTest::addColumn<double>("navigatorHeight");
    QTest::addColumn<bool>("logo");
    // The status bar is 375 twips high; the canvas's top stays at 600.
    QTest::newRow("first layout, designed height: ratio 4")
        << 9240.0 << 7760.0 << 1320.0 << 9240.0 << 6135.0 << 9240.0 / 4 << 6135.0 / 4 << true;
    // The ratio comes from the heights: 9457.5 / 1455 is 6.5, which must give 6 and not 7. Both
    // navigator sides are then the canvas's divided by 6.
    QTest::newRow("first layout, ratio 6.5 halves to 6")
        << 12000.0 << 600 + 375 + 650 + 9457.5 << 1320.0 << 12000.0 << 9457.5 << 2000.0 << 9457.5 / 6 << true;
    QTest::newRow("later resize: only the canvas follows")
        << 12000.0 << 9000.0 << 10.0 << 12000.0 << 9000.0 - 1625 << 1815.0 << 1455.0 << false;
    QTest::newRow("too small for the canvas: its height stays")
        << 3000.0 << 1000.0 << 10.0 << 3000.0 << 6135.0 << 1815.0 << 1455.0 << false;
    // 500 / 1455 comes to ratio 0, and dividing by it must be avoided.
    QTest::newRow("ratio 0: the navigator keeps its designed size")
        << 9240.0 << 1625 + 500.0 << 1320.0 << 9240.0 << 500.0 << 1815.0 << 1455.0 << true;
    // 1000 - 1625 is negative, so the canvas keeps 6135, and 6135 / 1455 gives ratio 4.
    QTest::newRow("too small at the first layout: the old height gives the ratio")
        << 9240.0 << 1000.0 << 1320.0 << 9240.0 << 6135.0 << 9240.0 / 4 << 6135.0 / 4 << true;
}

void NavigatorTest::layout()
{
    QFETCH(double, windowWidth);
    QFETCH(double, windowHeight);
    QFETCH(double, navigatorLeft);
    QFETCH(double, canvasWidth);
    QFETCH(double, canvasHeight);
    QFETCH(double, navigatorWidth);
    QFETCH(double, navigatorHeight);
    QFETCH(bool, logo);
    const ControlGeometry canvas{120, 600, 8895, 6135};
    const ControlGeometry navigator{navigatorLeft, 720, 1815, 1455};
    const WindowLayout out = LayoutWindow(windowWidth, windowHeight, 375, canvas, navigator);
    QCOMPARE(out.canvas.left, 0.0);
    QCOMPARE(out.canvas.top, 600.0);
    QCOMPARE(out.canvas.width, canvasWidth);
    QCOMPARE(out.canvas.height, canvasHeight);
    QCOMPARE(out.navigator.left, 10.0);
    // The first layout lifts the navigator from 720 to the canvas's top; a later one leaves it
    // where it is.
    QCOMPARE(out.navigator.top, navigatorLeft == 10 ? 720.0 : 600.0);
    QCOMPARE(out.navigator.width, navigatorWidth);
    QCOMPARE(out.navigator.height, navigatorHeight);
    QCOMPARE(out.paintLogo, logo);
}

void NavigatorTest::logoInTheMiddleOfTheCanvas()
{
    ImageSurface canvas(100, 50);
    QImage logo(10, 4, QImage::Format_RGB32);
    logo.fill(White);
    PaintLogo(canvas, logo);
    const QImage& image = canvas.Image();
    // All 40 pixels of the 10 by 4 logo must be there, unscaled. Centred, it starts at (100 - 10)
    // / 2 = 45 and (50 - 4) / 2 = 23 and ends at 54 and 26.
    QCOMPARE(CountColour(image, image.rect(), White), 40);
    QCOMPARE(image.pixel(45, 23) | 0xff000000u, White);
    QCOMPARE(image.pixel(54, 26) | 0xff000000u, White);
    QCOMPARE(image.pixel(44, 23) | 0xff000000u, Black);
}

QTEST_MAIN(NavigatorTest)
#include "navigator_test.moc"

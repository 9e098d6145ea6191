// SPDX-License-Identifier: GPL-3.0-or-later
// The screen surface at the pixel level: where lines, circles, text and images land in
// device pixels, and what persistent and screen-only drawing keep.
#include "platform/image_surface.h"
#include "platform/thread_pool.h"
#include "tests/display/display_board.h"
#include <QTest>
#include <stdexcept>

namespace {
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Green = qRgb(0, 255, 0);
constexpr QRgb Yellow = qRgb(255, 255, 0);

// The top byte is set because an RGB32 image gives it no meaning, while the colours above carry
// 255 there.
QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xff000000u;
}
} // namespace

class ImageSurfaceTest : public QObject {
    Q_OBJECT
private slots:
    void sizeInTwips_data();
    void sizeInTwips();
    void lineLandsOnDevicePixels_data();
    void lineLandsOnDevicePixels();
    void hugeCoordinatesStillDrawTheVisiblePart();
    void circleOutline_data();
    void circleOutline();
    void boxIsNotFilled();
    void textInForeColourBelowRightOfCurrentPoint();
    void screenOnlyDrawingIsDroppedByClear();
    void backdropShowsAfterClear();
    void rubberBandOverABackdrop();
    void captureIsIndependent();
    void keptImageStaysAsItWas_data();
    void keptImageStaysAsItWas();
    void paintImageMirrorsOnNegativeWidth();
    void paintImageNaturalSize_data();
    void paintImageNaturalSize();
    void changeCallbackOncePerRead();
    void resizeKeepsTheDrawing();
    void failedBandsLeaveThePictureAsItWas_data();
    void failedBandsLeaveThePictureAsItWas();
    void namesInBandsAsInOnePiece_data();
    void namesInBandsAsInOnePiece();
};

// An inch is 1440 twips, so a logical pixel is 1440 / dpi twips: 600 pixels are 600 x 15 = 9000
// twips at 96 dpi and 600 x 12 = 7200 at 120. The device ratio changes only the image's own size.
void ImageSurfaceTest::sizeInTwips_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("dpr");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<QSize>("imageSize");
    QTest::newRow("96 dpi: 15 twips a pixel") << 96.0 << 1.0 << 9000.0f << 4500.0f << QSize(600, 300);
    QTest::newRow("120 dpi: 12 twips a pixel") << 120.0 << 1.0 << 7200.0f << 3600.0f << QSize(600, 300);
    QTest::newRow("ratio 2 doubles the image, not the twips")
        << 96.0 << 2.0 << 9000.0f << 4500.0f << QSize(1200, 600);
}

void ImageSurfaceTest::sizeInTwips()
{
    QFETCH(double, dpi);
    QFETCH(double, dpr);
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(QSize, imageSize);
    ImageSurface s(600, 300, dpi, dpr);
    QCOMPARE(s.Width(), width);
    QCOMPARE(s.Height(), height);
    QCOMPARE(s.Image().size(), imageSize);
    // 1440 x 720 twips is a whole number of pixels at both resolutions, 96 x 48 and 120 x 60, so
    // the size reads back without rounding.
    s.SetSizeTwips(1440, 720);
    QCOMPARE(s.Width(), 1440.0f);
    QCOMPARE(s.Height(), 720.0f);
}

void ImageSurfaceTest::lineLandsOnDevicePixels_data()
{
    QTest::addColumn<double>("dpr");
    QTest::addColumn<float>("x");
    QTest::addColumn<int>("column");
    QTest::newRow("ratio 1, 150 twips") << 1.0 << 150.0f << 10;
    QTest::newRow("ratio 1, 165 twips") << 1.0 << 165.0f << 11;
    QTest::newRow("ratio 2, 150 twips") << 2.0 << 150.0f << 20;
    // Half a logical pixel is a whole device pixel at ratio 2.
    QTest::newRow("ratio 2, 157.5 twips") << 2.0 << 157.5f << 21;
    QTest::newRow("ratio 2, 165 twips") << 2.0 << 165.0f << 22;
    // 164 / 15 x 2 is 21.87, which goes to the nearest column, 22, and is not cut down to 21.
    QTest::newRow("ratio 2, one twip short of 165") << 2.0 << 164.0f << 22;
}

void ImageSurfaceTest::lineLandsOnDevicePixels()
{
    QFETCH(double, dpr);
    QFETCH(float, x);
    QFETCH(int, column);
    ImageSurface s(40, 40, 96, dpr);
    s.DrawLine(x, 150, x, 450, Red);
    const QImage& image = s.Image();
    // The row is taken at y = 300, the middle of a line from 150 to 450, so how the ends are drawn
    // does not matter.
    const int row = int(300 / 15 * dpr);
    QCOMPARE(At(image, column, row), Red);
    // One device pixel wide.
    QCOMPARE(CountColour(image, QRect(0, row, image.width(), 1), Red), 1);
}

void ImageSurfaceTest::hugeCoordinatesStillDrawTheVisiblePart()
{
    ImageSurface s(100, 100);
    // 1e12 twips are about 6.7e10 pixels, more than a 32-bit int holds, so the ends cannot simply
    // be converted to int pixels. The second line's ends overflow such an int as twips, but not as
    // pixels (about 2e8).
    s.DrawLine(-1e12f, 750, 1e12f, 750, Red);
    s.DrawLine(750, -3e9f, 750, 4e9f, Green);
    const QImage& image = s.Image();
    // The points checked lie away from (50, 50), where the green line crosses the red one.
    QCOMPARE(At(image, 10, 50), Red);
    QCOMPARE(At(image, 90, 50), Red);
    QCOMPARE(At(image, 50, 10), Green);
    QCOMPARE(At(image, 50, 90), Green);
}

void ImageSurfaceTest::circleOutline_data()
{
    QTest::addColumn<double>("dpr");
    QTest::addColumn<float>("radius");
    QTest::addColumn<int>("radiusPx");
    QTest::newRow("ten pixels") << 1.0 << 150.0f << 10;
    QTest::newRow("ten pixels at ratio 2") << 2.0 << 150.0f << 20;
    // 3 twips are a fifth of a pixel. The circle must not vanish: it leaves the one pixel at its
    // centre.
    QTest::newRow("smaller than a pixel: one pixel") << 1.0 << 3.0f << 0;
}

void ImageSurfaceTest::circleOutline()
{
    QFETCH(double, dpr);
    QFETCH(float, radius);
    QFETCH(int, radiusPx);
    ImageSurface s(100, 100, 96, dpr);
    const QRgb grey = PaletteColour(7);
    s.DrawCircle(750, 750, radius, grey);
    const QImage& image = s.Image();
    const int c = int(50 * dpr);
    // The rightmost, leftmost, lowest and highest points of the circle. With a radius of 0 all
    // four are the centre.
    for (auto [dx, dy] : {std::pair{radiusPx, 0}, {-radiusPx, 0}, {0, radiusPx}, {0, -radiusPx}})
        QCOMPARE(At(image, c + dx, c + dy), grey);
    if (radiusPx > 1) {
        QCOMPARE(At(image, c, c), Black);   // an outline, not a disc
        QCOMPARE(At(image, c + radiusPx + 1, c), Black);
    } else {
        QCOMPARE(CountColour(image, image.rect(), grey), 1);
    }
}

void ImageSurfaceTest::boxIsNotFilled()
{
    ImageSurface s(100, 100);
    // The corners given are pixels (80, 20) and (10, 80). The checks look at the other two, (10,
    // 20) and (80, 80), which are there only if the box was worked out from both.
    s.DrawBox(1500 - 300, 300, 150, 1200, PaletteColour(10));   // corners in any order
    const QImage& image = s.Image();
    QCOMPARE(At(image, 10, 20), Green);
    QCOMPARE(At(image, 80, 80), Green);
    QCOMPARE(At(image, 45, 50), Black);
    s.SetForeColour(Red);
    // Without a colour argument the box takes the fore colour. Its left edge is at 300 / 15 =
    // column 20.
    s.DrawBox(300, 300, 600, 600);
    QCOMPARE(At(s.Image(), 20, 30), Red);
}

void ImageSurfaceTest::textInForeColourBelowRightOfCurrentPoint()
{
    ImageSurface s(200, 100);
    s.DrawCircle(750, 750, 1, Red);   // moves the current point to (50, 50) pixels
    s.DrawText(QStringLiteral("MWM"));
    const QImage& image = s.Image();
    // Only a rough lower bound, since the number of pixels depends on the font found. Yellow is
    // the fore colour of a surface on which none has been set.
    QVERIFY(CountColour(image, QRect(50, 50, 100, 40), Yellow) > 20);
    // Nothing may land above or left of the current point; the two areas stop one pixel short of
    // it.
    QCOMPARE(CountColour(image, QRect(0, 0, 200, 49), Yellow), 0);
    QCOMPARE(CountColour(image, QRect(0, 0, 49, 100), Yellow), 0);
}

void ImageSurfaceTest::screenOnlyDrawingIsDroppedByClear()
{
    ImageSurface s(100, 100);
    s.DrawLine(0, 150, 1500, 150, Red);
    // From here on drawing reaches Shown() only, while Image() and CaptureImage() keep the
    // persistent picture.
    s.SetPersistentDrawing(false);
    s.DrawLine(0, 750, 1500, 750, Green);
    QCOMPARE(At(s.Shown(), 50, 50), Green);
    QCOMPARE(At(s.Image(), 50, 50), Black);   // not in the persistent image
    QCOMPARE(At(s.CaptureImage(), 50, 50), Black);
    // With persistent drawing off, a clear drops the screen-only drawing and leaves the red line.
    // The same call after switching it on again removes the red line too.
    s.ClearDrawing();
    QCOMPARE(At(s.Shown(), 50, 50), Black);
    QCOMPARE(At(s.Shown(), 50, 10), Red);   // the persistent image shows unchanged
    s.SetPersistentDrawing(true);
    s.ClearDrawing();
    QCOMPARE(At(s.Shown(), 50, 10), Black);
}

void ImageSurfaceTest::backdropShowsAfterClear()
{
    for (double dpr : {1.0, 2.0}) {
        ImageSurface s(100, 100, 96, dpr);
        s.DrawLine(0, 150, 1500, 150, Red);
        const QImage picture = s.CaptureImage();
        s.ClearDrawing();
        QCOMPARE(At(s.Image(), int(50 * dpr), int(10 * dpr)), Black);
        // The surface is blank at this point, so the picture can only come from the backdrop, and
        // no clear is needed to bring it up.
        s.SetBackdrop(&picture);   // at once, as if cleared
        QCOMPARE(s.CaptureImage(), picture);
        s.DrawLine(0, 750, 1500, 750, Green);
        // With a backdrop set, a clear goes back to that picture and not to the plain background:
        // the green line goes and the red one stays.
        s.ClearDrawing();
        QCOMPARE(s.CaptureImage(), picture);
        // Taking the backdrop away also works at once: every pixel is black without another clear.
        s.SetBackdrop(nullptr);
        QCOMPARE(CountColour(s.Image(), s.Image().rect(), Black), s.Image().width() * s.Image().height());
    }
}

// The pointer's rubber band: the press-time picture as backdrop, the band screen-only.
void ImageSurfaceTest::rubberBandOverABackdrop()
{
    ImageSurface s(100, 100);
    s.DrawLine(0, 150, 1500, 150, Red);
    const QImage pressed = s.CaptureImage();
    // The red line is cleared from the surface while drawing is still persistent, so wherever it
    // shows below it comes from the backdrop.
    s.ClearDrawing();
    s.SetPersistentDrawing(false);
    // Each turn is one pointer move: backdrop, clear, new band. The right edge is at 600 twips,
    // column 40, in the first turn and at 900, column 60, in the second.
    for (int step = 0; step < 2; ++step) {
        s.SetBackdrop(&pressed);
        s.ClearDrawing();
        s.DrawBox(300, 300, 600 + 300 * step, 600, Green);
    }
    const QImage shown = s.Shown();
    QCOMPARE(At(shown, 50, 10), Red);
    QCOMPARE(At(shown, 60, 20), Green);   // the second band
    // Column 40 lies inside the second box, which is not filled, so green here could only be left
    // over from the first.
    QCOMPARE(At(shown, 40, 30), Black);   // the first band's right edge is gone
    // The backdrop belongs to the persistent image, the band does not.
    QCOMPARE(At(s.Image(), 50, 10), Red);
    QCOMPARE(At(s.Image(), 60, 20), Black);
    s.ClearDrawing();
    QCOMPARE(At(s.Shown(), 60, 20), Black);
    QCOMPARE(At(s.Shown(), 50, 10), Red);
}

void ImageSurfaceTest::captureIsIndependent()
{
    ImageSurface s(50, 50);
    // Taken before the line is drawn, so this capture must stay black where the surface turns red.
    const QImage before = s.CaptureImage();
    s.DrawLine(0, 150, 750, 150, Red);
    QCOMPARE(At(before, 20, 10), Black);
    QCOMPARE(At(s.Image(), 20, 10), Red);
}

void ImageSurfaceTest::keptImageStaysAsItWas_data()
{
    QTest::addColumn<QString>("drawing");
    QTest::newRow("a line") << QStringLiteral("line");
    QTest::newRow("a box") << QStringLiteral("box");
    QTest::newRow("a circle") << QStringLiteral("circle");
    QTest::newRow("a text") << QStringLiteral("text");
    QTest::newRow("an image") << QStringLiteral("image");
    QTest::newRow("a clear") << QStringLiteral("clear");
}

// A copy of Image() shares its pixels until one side writes: the next drawing, by
// pixels or by painter, must go to the surface's own pixels, never into the copy.
void ImageSurfaceTest::keptImageStaysAsItWas()
{
    QFETCH(QString, drawing);
    ImageSurface s(60, 40);
    // Draws the kind named by the data row. The text ignores the colour passed and uses the fore
    // colour, which is why the test sets that between its two drawings.
    const auto draw = [&](QRgb colour) {
        if (drawing == QLatin1String("line"))
            s.DrawLine(0, 150, 750, 300, colour);
        else if (drawing == QLatin1String("box"))
            s.DrawBox(150, 150, 600, 450, colour);
        else if (drawing == QLatin1String("circle"))
            s.DrawCircle(450, 300, 150, colour);
        else if (drawing == QLatin1String("text"))
            s.DrawText(QStringLiteral("MWM"));
        else if (drawing == QLatin1String("image")) {
            QImage patch(10, 10, QImage::Format_RGB32);
            patch.fill(colour);
            s.PaintImage(patch, 150, 150);
        } else {
            s.ClearDrawing();
            s.DrawLine(0, 0, 0, 0, colour); // the clear takes effect at the next drawing
        }
    };
    // Makes the clear case tell its two drawings apart: first a red dot on green, then a green dot
    // on green.
    s.SetBackgroundColour(Green);
    draw(Red); // whatever the surface keeps open for drawing is open now
    const QImage kept = s.Image();
    // A deep copy with pixels of its own. If the surface wrote into pixels shared with the kept
    // image, that image would change and this one would not.
    const QImage before = kept.copy();
    s.SetForeColour(Red);
    draw(Green);
    QCOMPARE(kept, before);
    // Shows that the second drawing did change the surface; without this, a drawing that did
    // nothing would pass the check above.
    QVERIFY(s.Image() != before);
}

void ImageSurfaceTest::paintImageMirrorsOnNegativeWidth()
{
    QImage strip(4, 1, QImage::Format_RGB32);
    const QRgb colours[4] = {Red, Green, qRgb(0, 0, 255), Yellow};
    for (int i = 0; i < 4; ++i)
        strip.setPixel(i, 0, colours[i]);
    ImageSurface s(4, 1);
    // The first four numbers are the target, the last four the part of the source, all in twips.
    // The source starts at its right edge, 60 twips or 4 pixels, and runs back by 60, so column 0
    // gets the last colour.
    s.PaintImage(strip, 0, 0, 60, 15, 60, 0, -60, 15);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(At(s.Image(), i, 0), colours[3 - i]);
    // The same source read forwards, painted over the mirrored one, puts the colours back in
    // order.
    s.PaintImage(strip, 0, 0, 60, 15, 0, 0, 60, 15);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(At(s.Image(), i, 0), colours[i]);
}

void ImageSurfaceTest::paintImageNaturalSize_data()
{
    QTest::addColumn<double>("surfaceRatio");
    QTest::addColumn<double>("imageRatio");
    QTest::addColumn<int>("devicePixels");
    QTest::newRow("logo on a plain screen") << 1.0 << 1.0 << 10;
    QTest::newRow("logo on a ratio 2 screen") << 2.0 << 1.0 << 20;
    // Ten image pixels at ratio 2 are 5 logical pixels, and these cover 10 device pixels on a
    // ratio 2 surface. The capture keeps its size pixel for pixel, where the logo above is
    // doubled.
    QTest::newRow("a capture of a ratio 2 screen") << 2.0 << 2.0 << 10;
}

// An image's natural size is its size in logical pixels.
void ImageSurfaceTest::paintImageNaturalSize()
{
    QFETCH(double, surfaceRatio);
    QFETCH(double, imageRatio);
    QFETCH(int, devicePixels);
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Green);
    logo.setDevicePixelRatio(imageRatio);
    ImageSurface s(40, 40, 96, surfaceRatio);
    s.PaintImage(logo, 150, 150);
    const QImage& image = s.Image();
    const int origin = int(10 * surfaceRatio);
    // Counting exact green over the whole image checks the size and also that scaling leaves no
    // blended edge.
    QCOMPARE(CountColour(image, image.rect(), Green), devicePixels * devicePixels);
    QCOMPARE(At(image, origin, origin), Green);
    QCOMPARE(At(image, origin - 1, origin), Black);
}

void ImageSurfaceTest::changeCallbackOncePerRead()
{
    ImageSurface s(50, 50);
    int calls = 0;
    s.SetChangeCallback([&] { ++calls; });
    s.DrawLine(0, 0, 300, 300, Red);
    s.DrawCircle(300, 300, 60, Green);
    s.DrawText(QStringLiteral("x"));
    // Three drawings with no read between them give one call, the one for the first change.
    QCOMPARE(calls, 1);
    (void)s.Image();
    // Reading the image arms the callback again, and a clear counts as a change like any drawing.
    s.ClearDrawing();
    QCOMPARE(calls, 2);
}

void ImageSurfaceTest::resizeKeepsTheDrawing()
{
    ImageSurface s(50, 50);
    s.DrawLine(0, 150, 750, 150, Red);
    s.SetPixelSize(80, 60);
    QCOMPARE(s.Image().size(), QSize(80, 60));
    QCOMPARE(At(s.Image(), 20, 10), Red);
    // The line ended at 750 twips, pixel 50, so column 70 lies in the area added by the resize and
    // has the background colour.
    QCOMPARE(At(s.Image(), 70, 10), Black);
}

void ImageSurfaceTest::failedBandsLeaveThePictureAsItWas_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<QString>("before");
    for (int threads : {1, 3})
        for (const char* before : {"a clear", "nothing", "a backdrop", "a new surface"})
            QTest::addRow("%d threads, after %s", threads, before) << threads << QString::fromLatin1(before);
}

// Every band draws a line across its rows, then one band fails: the exception reaches the
// caller, and the picture is the one before the call, not part of a new one.
void ImageSurfaceTest::failedBandsLeaveThePictureAsItWas()
{
    QFETCH(int, threads);
    QFETCH(QString, before);
    ThreadPool pool(threads);
    ImageSurface s(100, 300);
    QImage backdrop(100, 300, QImage::Format_RGB32);
    backdrop.fill(Yellow);
    if (before != QLatin1String("a new surface")) {
        s.DrawLine(0, 1500, 1500, 1500, Red);
        (void)s.Image();
    }
    if (before == QLatin1String("a clear"))
        s.ClearDrawing();
    if (before == QLatin1String("a backdrop"))
        s.SetBackdrop(&backdrop);
    // The expected picture is copied before the failing call, so that later drawing cannot reach
    // it. After a clear it is blank, after a backdrop all yellow, and after nothing it still has
    // the red line.
    const QImage shown = s.Image().copy();
    // In these cases the surface already shows what a clear leaves, so clearing again does not
    // change the picture expected. The case without it has no clear under way, and its red line
    // has to survive.
    if (before != QLatin1String("nothing"))
        s.ClearDrawing(); // as every redraw begins
    const auto draw = [](Surface& band) {
        for (float y = 0; y < band.Height(); y += 150)
            band.DrawLine(0, y, 1500, y, Green);
    };
    QString thrown;
    try {
        s.DrawInBands(pool, [&](Surface& band) {
            draw(band);
            // The surface is 300 pixels or 4500 twips high, so only a band reaching below row 200
            // throws. It does so after drawing, when new lines have already been made that must
            // not show.
            if (band.RowsDrawn().bottom > 3000) // the last band
                throw std::runtime_error("no memory left");
        });
    } catch (const std::runtime_error& error) {
        thrown = QString::fromLatin1(error.what());
    }
    // The message proves that the exception thrown while drawing a band, perhaps on another
    // thread, is the one that reached the caller.
    QCOMPARE(thrown, QStringLiteral("no memory left"));
    const QImage kept = s.Image();
    if (before == QLatin1String("a new surface"))
        QCOMPARE(CountColour(kept, kept.rect(), Black), kept.width() * kept.height());
    else
        QCOMPARE(kept, shown);
    // The next drawing draws.
    s.DrawInBands(pool, draw);
    // y = 3000 is row 200, where the last of three equal bands begins, so the band that failed
    // before is drawn this time.
    QCOMPARE(At(s.Image(), 50, 200), Green);
}

void ImageSurfaceTest::namesInBandsAsInOnePiece_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("exact");
    QTest::newRow("16 px, from glyph runs") << 16 << true;
    QTest::newRow("64 px, from glyph runs") << 64 << true;
    // 64 and 65 pixels sit on either side of the change from glyph runs to outlines; small
    // differences are allowed only above it.
    QTest::newRow("65 px, an outline") << 65 << false;
    QTest::newRow("80 px, an outline") << 80 << false;
    QTest::newRow("130 px, an outline") << 130 << false;
}

// Names scattered over seven bands come out as drawn in one piece: to the pixel where
// the glyphs are written from runs, and where Qt fills a name's outline (a font larger
// than it rasterises glyphs for) but for a few levels in the first rows of a band.
void ImageSurfaceTest::namesInBandsAsInOnePiece()
{
    QFETCH(int, pixels);
    QFETCH(bool, exact);
    QFont font;
    font.setBold(true);
    // Converts pixels to points at 96 dpi: 16 pixels are 12 points and 65 are 48.75, so the size
    // must be allowed a fraction.
    font.setPointSizeF(pixels * 72.0 / 96);
    // Runs once for each band, possibly on several threads at once, so it must draw the same names
    // every time and change nothing outside the band it is given.
    const auto names = [](Surface& band) {
        for (int i = 0; i < 80; ++i) {
            // Large prime steps wrapped to the surface's size scatter the names but repeat on
            // every run: name 1 is at (7919, 14729), name 2 at (15838, 14458). Many cross the edge
            // between two bands.
            const float x = float(i * 7919 % 17000), y = float(i * 104729 % 15000);
            // A line from a point to itself moves the current point there, and the text starts
            // from it.
            band.DrawLine(x, y, x, y, Red);
            band.DrawText(QStringLiteral("Wg%1@Q").arg(i));
        }
    };
    ThreadPool one(1), seven(7);
    ImageSurface whole(1200, 1000), banded(1200, 1000);
    whole.SetFont(font);
    banded.SetFont(font);
    whole.DrawInBands(one, names);
    banded.DrawInBands(seven, names);
    const QImage expected = whole.Image(), drawn = banded.Image();
    // Makes sure there are names to compare; two blank pictures would agree as well.
    QVERIFY(CountColour(expected, expected.rect(), Yellow) > 1000);
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        // Finds how many rows y lies below the top of its band. The tops are at 1000 x band / 7,
        // that is 0, 142, 285 and so on, and the last one not past y counts: row 290 is 5 rows
        // into its band.
        int below = drawn.height();
        for (int band = 0; band < 7; ++band)
            if (const int top = drawn.height() * band / 7; top <= y)
                below = y - top;
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = expected.pixel(x, y), b = drawn.pixel(x, y);
            if (a == b)
                continue;
            ++differing;
            // The largest difference in any one of the three colour channels.
            const int levels = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                         std::abs(qBlue(a) - qBlue(b))});
            // For glyph runs any difference fails. For outlines it must lie in the first 8 rows of
            // a band and be at most 8 levels of 255.
            QVERIFY2(!exact && below < 8 && levels <= 8,
                     qPrintable(QStringLiteral("(%1, %2), %3 rows into its band, differs by %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(below)
                                    .arg(levels)));
        }
    }
    // Even small differences must stay rare: fewer than 100 of the 1.2 million pixels.
    QVERIFY(differing < 100);
}

// The tests draw text, and Qt's fonts need a GUI application object, which this main creates.
QTEST_MAIN(ImageSurfaceTest)
#include "image_surface_test.moc"

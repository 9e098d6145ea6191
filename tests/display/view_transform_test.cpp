// SPDX-License-Identifier: GPL-3.0-or-later
// Zoom and pan rewrite every coordinate of both sides; the bounds of the scale.
#include "display/view_transform.h"
#include "tests/display/display_board.h"
#include <QTest>

namespace {
// Largest difference between two coordinate lists of equal length.
double Drift(const std::vector<double>& a, const std::vector<double>& b)
{
    // Reads b at each index of a, so b must not be the shorter list. Two empty lists give 0.
    double d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

// Returns a copy of the latest box's corners, in the order x1, y1, x2, y2, so a box taken earlier
// stays valid while more calls are recorded. At least one DrawBox must have been made before.
std::vector<double> NavigatorBox(const RecordingSurface& navigator)
{
    return navigator.Calls(QStringLiteral("DrawBox")).back().args;
}
} // namespace

// The coordinates carry the exact scale of the picture, while BoardScale is a whole number rounded
// after each zoom. Many of these tests pin down how far the two may part. ZoomAbout changes the
// model alone; ZoomIn, ZoomOut and PanBy redraw as well.
class ViewTransformTest : public QObject {
    Q_OBJECT
private slots:
    void zoomBounds_data();
    void zoomBounds();
    void zoomAboutMovesEveryPointOfBothSides();
    void zoomInAndOutAboutTheCanvasCentre_data();
    void zoomInAndOutAboutTheCanvasCentre();
    void zoomOutThenInRestoresCoordinates();
    void refusedZoomStillRedraws();
    void panMovesBothSidesAndRedraws();
    void zoomToFitCentresAndSettles();
    void zoomToFitDoesNotCreep_data();
    void zoomToFitDoesNotCreep();
    void zoomToFitFollowsTheCanvasSize();
    void navigatorBoxHalvesAboutItsCentreOnZoomIn();
};

void ViewTransformTest::zoomBounds_data()
{
    // Two lower limits are at work. A result above 30 is accepted whatever the floor; a result of
    // 30 or less is accepted only if it reaches the floor. The floor of 250 in the first rows
    // therefore leaves 30 as the limit.
    QTest::addColumn<double>("floor"); // the model's ZoomFloor
    QTest::addColumn<int>("scale");
    QTest::addColumn<float>("factor");
    QTest::addColumn<int>("expected");
    QTest::newRow("zoom in at the upper bound is refused") << 250.0 << 128000 << 2.0f << 128000;
    QTest::newRow("just under the upper bound") << 250.0 << 127999 << 2.0f << 255998;
    QTest::newRow("60 halved reaches 30, refused") << 250.0 << 60 << 0.5f << 60;
    // The bound is checked before rounding: 61 * 0.5 = 30.5 is above 30 and accepted, then the
    // half goes to the even neighbour, 30. From 60 the result is exactly 30 and is refused.
    QTest::newRow("61 halves to 30") << 250.0 << 61 << 0.5f << 30;
    QTest::newRow("30 halved is refused") << 250.0 << 30 << 0.5f << 30;
    QTest::newRow("30 doubled is accepted") << 250.0 << 30 << 2.0f << 60;
    QTest::newRow("63 halves to 32, the even neighbour") << 250.0 << 63 << 0.5f << 32;
    // NaN makes each ordered comparison false, so a zoom must be accepted by a comparison that
    // holds, not refused by one that fails.
    QTest::newRow("not a number is refused") << 250.0 << 100 << std::numeric_limits<float>::quiet_NaN() << 100;
    // A board that fits at 30 or less comes down to its floor, and no further.
    QTest::newRow("floor 8: 8 doubled is accepted") << 8.0 << 8 << 2.0f << 16;
    QTest::newRow("floor 8: 16 halves to 8") << 8.0 << 16 << 0.5f << 8;
    QTest::newRow("floor 8: 8 halved is refused") << 8.0 << 8 << 0.5f << 8;
    QTest::newRow("floor 8: 15 halves to 7.5, under it: refused") << 8.0 << 15 << 0.5f << 15;
    QTest::newRow("floor 8: 4000 straight down to it") << 8.0 << 4000 << float(8.0 / 4000) << 8;
    // A factor that aims at the floor is rounded to single precision and may land a hair below it.
    // So 7.999995 counts as reaching 8, while 7.9992 in the next row, 0.0008 short, does not.
    QTest::newRow("floor 8: a factor a few millionths short is accepted")
        << 8.0 << 4000 << float(7.999995 / 4000) << 8;
    QTest::newRow("floor 8: a ten-thousandth short is refused") << 8.0 << 4000 << float(7.9992 / 4000) << 4000;
    QTest::newRow("floor 8: not a number is refused") << 8.0 << 100 << std::numeric_limits<float>::quiet_NaN() << 100;
    // The accepted result is the floor itself, but the stored scale is 14, above it. The next
    // halving starts from 14 and gives 7, under the floor.
    QTest::newRow("floor 13.5: 27 halves to 13.5, which rounds to 14") << 13.5 << 27 << 0.5f << 14;
    QTest::newRow("floor 13.5: 14 halved is refused") << 13.5 << 14 << 0.5f << 14;
    QTest::newRow("floor 29.7: 60 halves to 30") << 29.7 << 60 << 0.5f << 30;
    QTest::newRow("floor 29.7: 57 halves to 28.5, refused") << 29.7 << 57 << 0.5f << 57;
    // 60 * 0.5 = 30 is neither above 30 nor as high as 30.6, so a floor higher than 30 does not
    // loosen the fixed limit.
    QTest::newRow("floor 30.6: 60 halved is refused, as always") << 30.6 << 60 << 0.5f << 60;
    QTest::newRow("floor 0.9: 2 halves to 1") << 0.9 << 2 << 0.5f << 1;
    QTest::newRow("floor 0.9: 2 down to 0.9 rounds to 1") << 0.9 << 2 << 0.45f << 1;
    // 0.5 is below the floor of 0.9, and rounding it would store a scale of 0, from which no
    // factor could lead back.
    QTest::newRow("floor 0.9: 1 halved would round to 0: refused") << 0.9 << 1 << 0.5f << 1;
}

void ViewTransformTest::zoomBounds()
{
    QFETCH(double, floor);
    QFETCH(int, scale);
    QFETCH(float, factor);
    QFETCH(int, expected);
    CallBoard b;
    b.model.ZoomFloor = floor;
    b.model.BoardScale = scale;
    const auto before = AllCoordinates(b.model);
    ZoomAbout(b.viewer, factor, 1000, 2000);
    QCOMPARE(b.model.BoardScale, expected);
    // A refusal must leave scale and coordinates both untouched; changing one without the other
    // would part the picture from its scale.
    if (expected == scale)
        QCOMPARE(AllCoordinates(b.model), before);
    else
        QVERIFY(AllCoordinates(b.model) != before);
}

void ViewTransformTest::zoomAboutMovesEveryPointOfBothSides()
{
    CallBoard b;
    const auto before = AllCoordinates(b.model);
    // 1.5 is exact in single precision, so the results can be compared directly. A point at x =
    // 3000 goes to 1000 + 2000 * 1.5 = 4000, and the loaded scale of 160 becomes 240.
    ZoomAbout(b.viewer, 1.5f, 1000, 2000);
    const auto after = AllCoordinates(b.model);
    QCOMPARE(after.size(), before.size());
    for (size_t i = 0; i < before.size(); i += 2) {
        QCOMPARE(after[i], 1000 + (before[i] - 1000) * 1.5);
        QCOMPARE(after[i + 1], 2000 + (before[i + 1] - 2000) * 1.5);
    }
    QCOMPARE(b.model.BoardScale, 240);
    QVERIFY(b.canvas.calls.empty());   // never draws
}

void ViewTransformTest::zoomInAndOutAboutTheCanvasCentre_data()
{
    QTest::addColumn<bool>("in");
    QTest::newRow("in") << true;
    QTest::newRow("out") << false;
}

void ViewTransformTest::zoomInAndOutAboutTheCanvasCentre()
{
    QFETCH(bool, in);
    CallBoard b;
    // Far from both bounds, so that doubling and halving are both accepted.
    b.model.BoardScale = 1000;
    // Places the pin 100 right of and 40 above the canvas centre. The centre is the fixed point,
    // so the offsets become 200 and 80 on zooming in, 50 and 20 on zooming out.
    b.model.TopPins[0].x = 8895.0 / 2 + 100;
    b.model.TopPins[0].y = 6135.0 / 2 - 40;
    in ? ZoomIn(b.viewer) : ZoomOut(b.viewer);
    const double f = in ? 2 : 0.5;
    QCOMPARE(b.model.BoardScale, in ? 2000 : 500);
    QCOMPARE(b.model.TopPins[0].x, 8895.0 / 2 + 100 * f);
    QCOMPARE(b.model.TopPins[0].y, 6135.0 / 2 - 40 * f);
    QCOMPARE(b.viewer.sideLabel, QStringLiteral("TOP"));   // redrawn
}

void ViewTransformTest::zoomOutThenInRestoresCoordinates()
{
    CallBoard b;
    b.model.BoardScale = 61;
    const auto before = AllCoordinates(b.model);
    ZoomOut(b.viewer);
    QCOMPARE(b.model.BoardScale, 30);
    // Had this refused step still halved the coordinates, the single zoom in below could not bring
    // them back.
    ZoomOut(b.viewer);   // 15: refused
    QCOMPARE(b.model.BoardScale, 30);
    ZoomIn(b.viewer);
    QCOMPARE(b.model.BoardScale, 60);   // the picture comes back, the scale not quite
    QVERIFY(Drift(AllCoordinates(b.model), before) < 1e-6);
}

void ViewTransformTest::refusedZoomStillRedraws()
{
    CallBoard b;
    b.model.BoardScale = 128000;
    const auto before = AllCoordinates(b.model);
    ZoomIn(b.viewer);
    QCOMPARE(AllCoordinates(b.model), before);
    QVERIFY(!b.canvas.Calls(QStringLiteral("ClearDrawing")).empty());
    QCOMPARE(b.canvas.Calls(QStringLiteral("DrawCircle")).size(), b.model.TopPins.size());
}

void ViewTransformTest::panMovesBothSidesAndRedraws()
{
    CallBoard b;
    const auto before = AllCoordinates(b.model);
    // Both shifts are exact as floats, which lets the comparisons below do without a tolerance.
    PanBy(b.viewer, 120.5f, -3000);
    const auto after = AllCoordinates(b.model);
    for (size_t i = 0; i < before.size(); i += 2) {
        QCOMPARE(after[i], before[i] + 120.5);
        QCOMPARE(after[i + 1], before[i + 1] - 3000);
    }
    QCOMPARE(b.model.Outline[0].r, 0.0);
    QVERIFY(!b.canvas.Calls(QStringLiteral("DrawLine")).empty());
    // No limit: the board may leave the canvas altogether.
    b.canvas.calls.clear();
    PanBy(b.viewer, 1e6f, 0);
    QVERIFY(b.model.Outline[0].x > 1e6);
    QCOMPARE(b.canvas.Calls(QStringLiteral("DrawCircle")).size(), size_t(0));
}

void ViewTransformTest::zoomToFitCentresAndSettles()
{
    CallBoard b;
    const int fitted = b.model.BoardScale;
    const auto fittedCoordinates = AllCoordinates(b.model);
    // Zooming and then panning upsets both the scale and the centre, so the fit has both to undo.
    ZoomIn(b.viewer);
    PanBy(b.viewer, 777, -1234);
    ZoomToFit(b.viewer);
    // The pan goes through single precision.
    QVERIFY(std::fabs(b.model.CentreX - 8895.0 / 2) < 1e-2);
    QVERIFY(std::fabs(b.model.CentreY - 6135.0 / 2) < 1e-2);
    QCOMPARE(b.model.BoardScale, fitted);
    // Aims at 0.9 of the fitting scale, not at the rounded scale of the load: close.
    QVERIFY(Drift(AllCoordinates(b.model), fittedCoordinates) < 100);

    // The second fit finds a factor of 160.2 / 160: the picture grows by about a
    // thousandth about the centre, the scale stays.
    const auto once = AllCoordinates(b.model);
    ZoomToFit(b.viewer);
    QCOMPARE(b.model.BoardScale, fitted);
    QVERIFY(Drift(AllCoordinates(b.model), once) < 8);
    QVERIFY(Drift(AllCoordinates(b.model), once) > 0);
}

void ViewTransformTest::zoomToFitDoesNotCreep_data()
{
    // The height is half the width, so the width decides the fit. For 1779 the fit is 8895 / 1779
    // = 5, nine tenths of it is 4.5, and the stored scale is 4; for 1000, 8.895 rounds to 9 and
    // gives 8.1, stored as 8.
    QTest::addColumn<double>("width"); // of a board half as high, on the designed canvas
    QTest::newRow("fit 8.1, the whole scale 8") << 1000.0;
    QTest::newRow("fit 4.5, the whole scale 4") << 1779.0;
    QTest::newRow("fit 2.7, the whole scale 3") << 2965.0;
}

// Z pressed again and again after a zoom and a find leaves the board where the first Z
// put it: 0.9 of the scale that fills the canvas, exactly, whatever BoardScale rounded to.
void ViewTransformTest::zoomToFitDoesNotCreep()
{
    QFETCH(double, width);
    CallBoard b;
    LoadRectangle(b.model, width, width / 2, 8895, 6135);
    const double fitting = std::nearbyint(8895 / width);
    // Two zooms drive the rounded scale away from the picture's. At width 2965 the scale 3 becomes
    // 4.5, stored as 4; the next factor is worked out from 4 while the picture stands at 4.5.
    ZoomAbout(b.viewer, 1.5f, 100, 200);
    ZoomAbout(b.viewer, float(4000.0 / b.model.BoardScale), 0, 0);
    ZoomToFit(b.viewer);
    const auto once = AllCoordinates(b.model);
    const int32_t scale = b.model.BoardScale;
    // Measured from the outline itself, so that the check does not lean on BoardScale.
    const double shown = b.model.Outline[1].x - b.model.Outline[0].x;
    // Single precision factors: right to a few parts in ten million.
    QVERIFY2(std::fabs(shown / width / (0.9 * fitting) - 1) < 1e-6, qPrintable(QString::number(shown / width)));
    QVERIFY(std::fabs(PictureScale(b.model) / (0.9 * fitting) - 1) < 1e-6);
    QVERIFY(std::abs(scale - 0.9 * fitting) <= 1);
    // A fit that took its factor from the rounded scale would grow the picture on each press: 4.5
    // / 4 = 1.125, about 1.8 times after five.
    for (int press = 0; press < 5; ++press)
        ZoomToFit(b.viewer);
    QCOMPARE(b.model.BoardScale, scale);
    QVERIFY(Drift(AllCoordinates(b.model), once) < 0.01);
}

void ViewTransformTest::zoomToFitFollowsTheCanvasSize()
{
    CallBoard b;
    const double width = b.model.Outline[1].x - b.model.Outline[0].x;
    // Halves the width and keeps the height, so the width limits the fit. The new centre lies at
    // 4447.5 / 2 = 8895 / 4.
    b.canvas.Resize(8895.0f / 2, 6135.0f);
    ZoomToFit(b.viewer);
    QVERIFY(std::fabs(b.model.CentreX - 8895.0 / 4) < 1e-2);
    const double newWidth = b.model.Outline[1].x - b.model.Outline[0].x;
    QVERIFY(newWidth < width);
    // Nine tenths of the new width in the board's span, whatever the rounded scale.
    QVERIFY(std::fabs(newWidth - 0.9 * 4447.5 * b.model.BoardWidth / b.model.SpanX) < 0.01);
    // Half of the earlier target: 0.9 * 178 = 160.2, halved to 80.1 and rounded.
    QCOMPARE(b.model.BoardScale, 80);
}

void ViewTransformTest::navigatorBoxHalvesAboutItsCentreOnZoomIn()
{
    CallBoard b;
    b.model.BoardScale = 800;
    // Moves the view off the board's middle, so that a box wrongly halved about another point
    // would show, and has the navigator draw the box that is read next.
    PanBy(b.viewer, 300, 200);
    const auto before = NavigatorBox(b.navigator);
    ZoomIn(b.viewer);
    const auto after = NavigatorBox(b.navigator);
    // Axis 0 pairs x1 with x2 and axis 1 pairs y1 with y2. Doubling the scale halves the stretch
    // of board in view, while the point at the canvas centre stays, so the width halves and the
    // middle holds.
    for (int axis : {0, 1}) {
        const double w0 = before[size_t(axis) + 2] - before[size_t(axis)];
        const double w1 = after[size_t(axis) + 2] - after[size_t(axis)];
        QVERIFY(std::fabs(w1 - w0 / 2) < 1e-3);
        const double c0 = (before[size_t(axis) + 2] + before[size_t(axis)]) / 2;
        const double c1 = (after[size_t(axis) + 2] + after[size_t(axis)]) / 2;
        QVERIFY(std::fabs(c1 - c0) < 1e-3);
    }
}

QTEST_MAIN(ViewTransformTest)
#include "view_transform_test.moc"

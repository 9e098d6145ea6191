// SPDX-License-Identifier: GPL-3.0-or-later
// Zoom and pan rewrite every coordinate of both sides; the bounds of the scale.
#include "display/view_transform.h"
#include "tests/display/display_board.h"
#include <QTest>

namespace {
// Largest difference between two coordinate lists of equal length.
double Drift(const std::vector<double>& a, const std::vector<double>& b)
{
    double d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

std::vector<double> NavigatorBox(const RecordingSurface& navigator)
{
    return navigator.Calls(QStringLiteral("DrawBox")).back().args;
}
} // namespace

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
    void zoomToFitFollowsTheCanvasSize();
    void navigatorBoxHalvesAboutItsCentreOnZoomIn();
};

void ViewTransformTest::zoomBounds_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<float>("factor");
    QTest::addColumn<int>("expected");
    QTest::newRow("zoom in at the upper bound is refused") << 128000 << 2.0f << 128000;
    QTest::newRow("just under the upper bound") << 127999 << 2.0f << 255998;
    QTest::newRow("60 halved reaches 30, refused") << 60 << 0.5f << 60;
    QTest::newRow("61 halves to 30") << 61 << 0.5f << 30;
    QTest::newRow("30 halved is refused") << 30 << 0.5f << 30;
    QTest::newRow("30 doubled is accepted") << 30 << 2.0f << 60;
    QTest::newRow("63 halves to 32, the even neighbour") << 63 << 0.5f << 32;
    QTest::newRow("not a number is refused") << 100 << std::numeric_limits<float>::quiet_NaN() << 100;
}

void ViewTransformTest::zoomBounds()
{
    QFETCH(int, scale);
    QFETCH(float, factor);
    QFETCH(int, expected);
    CallBoard b;
    b.model.BoardScale = scale;
    const auto before = AllCoordinates(b.model);
    ZoomAbout(b.model, factor, 1000, 2000);
    QCOMPARE(b.model.BoardScale, expected);
    if (expected == scale)
        QCOMPARE(AllCoordinates(b.model), before);
    else
        QVERIFY(AllCoordinates(b.model) != before);
}

void ViewTransformTest::zoomAboutMovesEveryPointOfBothSides()
{
    CallBoard b;
    const auto before = AllCoordinates(b.model);
    ZoomAbout(b.model, 1.5f, 1000, 2000);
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
    b.model.BoardScale = 1000;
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

void ViewTransformTest::zoomToFitFollowsTheCanvasSize()
{
    CallBoard b;
    const double width = b.model.Outline[1].x - b.model.Outline[0].x;
    b.canvas.Resize(8895.0f / 2, 6135.0f);
    ZoomToFit(b.viewer);
    QVERIFY(std::fabs(b.model.CentreX - 8895.0 / 4) < 1e-2);
    const double newWidth = b.model.Outline[1].x - b.model.Outline[0].x;
    QVERIFY(newWidth < width);
    // Nine tenths of the new width in the board's span, whatever the rounded scale.
    QVERIFY(std::fabs(newWidth - 0.9 * 4447.5 * b.model.BoardWidth / b.model.SpanX) < 0.01);
    QCOMPARE(b.model.BoardScale, 80);
}

void ViewTransformTest::navigatorBoxHalvesAboutItsCentreOnZoomIn()
{
    CallBoard b;
    b.model.BoardScale = 800;
    PanBy(b.viewer, 300, 200);
    const auto before = NavigatorBox(b.navigator);
    ZoomIn(b.viewer);
    const auto after = NavigatorBox(b.navigator);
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

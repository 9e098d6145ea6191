// SPDX-License-Identifier: GPL-3.0-or-later
// Turning shows the other side mirrored; rotating turns the picture a quarter and fits it.
#include "display/navigator.h"
#include "display/turn_rotate.h"
#include "display/view_transform.h"
#include "tests/display/display_board.h"
#include <QTest>

namespace {
struct Extent {
    double width, height;
};

// Works from the outline points as they stand on the canvas, so it measures the picture after any
// turn or rotation, not the size the board was loaded with. The bounds start inverted so that the
// first point replaces all four; an outline without points would give negative extents.
Extent OutlineExtent(const BoardModel& m)
{
    double l = 1e300, r = -1e300, t = 1e300, b = -1e300;
    for (const auto& p : m.Outline) {
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    return {r - l, b - t};
}

// Rejects both infinities and NaN, the values a division by a zero scale would spread through the
// coordinates. An empty list passes.
bool AllFinite(const std::vector<double>& v)
{
    return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
}
} // namespace

// Two kinds of entry point are told apart here: TurnBoard and RotateBoard rewrite the model
// without drawing, while TurnCommand and RotateCommand also bring the canvas or the navigator up
// to date.
class TurnRotateTest : public QObject {
    Q_OBJECT
private slots:
    void turnMirrorsEveryXOfBothSides();
    void turnTwiceRestores();
    void turnCommandShowsTheOtherSide();
    void rotateFourTimesRestoresExactly();
    void rotateIsAQuarterTurnAboutTheOrigin();
    void rotateSpans_data();
    void rotateSpans();
    void rotateCommandStandsAWideBoardUpright();
    void rotateOfAHugeBoardKeepsItUsable();
    void turnWhileRotatedStillMirrorsLeftToRight();
};

void TurnRotateTest::turnMirrorsEveryXOfBothSides()
{
    CallBoard b;
    const auto before = AllCoordinates(b.model);
    TurnBoard(b.viewer);
    const auto after = AllCoordinates(b.model);
    // The list alternates x and y, hence the step of 2. A turn mirrors about the middle of the
    // 8895 wide canvas: x = 1000 goes to 7895, and y stays.
    for (size_t i = 0; i < before.size(); i += 2) {
        QCOMPARE(after[i], 8895.0 - before[i]);
        QCOMPARE(after[i + 1], before[i + 1]);
    }
    // The corners are mirrored, not exchanged.
    QVERIFY(b.model.TopParts[0].x1 > b.model.TopParts[0].x2);
    QVERIFY(!b.model.ShowingTop);
    QVERIFY(b.canvas.calls.empty());   // never draws
}

void TurnRotateTest::turnTwiceRestores()
{
    PixelBoard b;
    // A value with no exact binary form: 8895 - (8895 - x) may lose its last bits, which is why
    // the comparison below allows 1e-9.
    b.model.TopPins[0].x = 1234.56789;
    const auto before = AllCoordinates(b.model);
    TurnBoard(b.viewer);
    TurnBoard(b.viewer);
    const auto after = AllCoordinates(b.model);
    for (size_t i = 0; i < before.size(); ++i)
        QVERIFY2(std::fabs(after[i] - before[i]) < 1e-9, qPrintable(QString::number(i)));
    QVERIFY(b.model.ShowingTop);
}

void TurnRotateTest::turnCommandShowsTheOtherSide()
{
    CallBoard b;
    TurnCommand(b.viewer);
    QCOMPARE(b.viewer.sideLabel, QStringLiteral("Bottom"));
    const auto circles = b.canvas.Calls(QStringLiteral("DrawCircle"));
    QCOMPARE(circles.size(), b.model.BottomPins.size());
    // The expected value is narrowed to float and widened again because the drawing call carries
    // single precision.
    QCOMPARE(circles[0].args[0], double(float(b.model.BottomPins[0].x)));
}

// A quarter turn swaps and negates without arithmetic that rounds: (x, y), (y, -x), (-x, -y), (-y,
// x), (x, y). So four of them must restore the coordinates exactly, with no tolerance, and the
// flag, flipped four times, ends where it began.
void TurnRotateTest::rotateFourTimesRestoresExactly()
{
    CallBoard b;
    b.model.TopPins[0].x = 1234.56789;
    b.model.BottomNails[0].y = -0.1;
    const auto before = AllCoordinates(b.model);
    const int scale = b.model.BoardScale;
    const bool flag = b.model.RotationFlag;
    for (int i = 0; i < 4; ++i)
        RotateBoard(b.viewer);
    QCOMPARE(AllCoordinates(b.model), before);
    QCOMPARE(b.model.BoardScale, scale);
    QCOMPARE(b.model.RotationFlag, flag);
}

void TurnRotateTest::rotateIsAQuarterTurnAboutTheOrigin()
{
    CallBoard b;
    const auto before = AllCoordinates(b.model);
    RotateBoard(b.viewer);
    const auto after = AllCoordinates(b.model);
    for (size_t i = 0; i < before.size(); i += 2) {
        QCOMPARE(after[i], before[i + 1]);
        QCOMPARE(after[i + 1], -before[i]);
    }
    // The rotation marks the navigator's picture as out of date; RotateCommand is what clears the
    // mark.
    QVERIFY(b.model.NavigatorStale);
    QVERIFY(!b.model.RotationFlag);
    QVERIFY(b.canvas.calls.empty());
}

void TurnRotateTest::rotateSpans_data()
{
    QTest::addColumn<double>("boardWidth");
    QTest::addColumn<double>("boardHeight");
    // The flag's value before the rotation. When true, the width is about to stand upright and is
    // divided into the canvas height 6135; when false, into the canvas width 8895.
    QTest::addColumn<bool>("flag");
    QTest::addColumn<double>("fit");
    // On the canvas of 8895 x 6135 twips.
    QTest::newRow("as loaded: 6135 / 50 = 122.7") << 50.0 << 25.0 << true << 123.0;
    QTest::newRow("rotated once: 8895 / 50 = 177.9") << 50.0 << 25.0 << false << 178.0;
    // Exact halves go to the even neighbour: 8895 / 3558 = 2.5 gives 2, and 8895 / 5930 = 1.5 in
    // the next row gives 2 as well.
    QTest::newRow("2.5 halves to 2") << 3558.0 << 100.0 << false << 2.0;
    QTest::newRow("1.5 halves to 2") << 5930.0 << 100.0 << false << 2.0;
    // 8895 / 20000 = 0.44 would round to 0 and make the spans below infinite, so the fit is held
    // at 1.
    QTest::newRow("0.44 would be 0: fitted at 1") << 20000.0 << 100.0 << false << 1.0;
}

void TurnRotateTest::rotateSpans()
{
    QFETCH(double, boardWidth);
    QFETCH(double, boardHeight);
    QFETCH(bool, flag);
    QFETCH(double, fit);
    CallBoard b;
    b.model.BoardWidth = boardWidth;
    b.model.BoardHeight = boardHeight;
    b.model.RotationFlag = flag;
    RotateBoard(b.viewer);
    // The spans are the canvas measured in board units at the whole fit: 8895 / 123 is about 72.3
    // units. The zoom floor is nine tenths of the same fit, here 110.7.
    QCOMPARE(b.model.SpanX, 8895 / fit);
    QCOMPARE(b.model.SpanY, 6135 / fit);
    QCOMPARE(b.model.ZoomFloor, 0.9 * fit);
    QCOMPARE(b.model.RotationFlag, !flag);
}

void TurnRotateTest::rotateCommandStandsAWideBoardUpright()
{
    CallBoard b;
    const Extent before = OutlineExtent(b.model);
    QVERIFY(before.width > before.height);
    const int scale = b.model.BoardScale;
    RotateCommand(b.viewer);
    const Extent after = OutlineExtent(b.model);
    QVERIFY(after.height > after.width);
    QVERIFY(b.model.BoardScale < scale);
    QVERIFY(std::fabs(b.model.CentreX - 8895.0 / 2) < 1e-2);
    QVERIFY(std::fabs(b.model.CentreY - 6135.0 / 2) < 1e-2);
    // The long side fills about nine tenths of the canvas height.
    QVERIFY(std::fabs(after.height / 6135 - 0.9) < 0.02);
    // The navigator's outline is drawn anew from the rotated picture.
    QCOMPARE(b.navigator.captures, 1);
    QVERIFY(!b.model.NavigatorStale);
}

// A board 14000 x 10 units loads at scale 1 on the designed canvas, but upright it would
// need 6135 / 14000 = 0.44 twips a unit, which rounds to 0.
void TurnRotateTest::rotateOfAHugeBoardKeepsItUsable()
{
    CallBoard b;
    LoadRectangle(b.model, 14000, 10, 8895, 6135);
    QCOMPARE(b.model.BoardScale, 1);
    RotateCommand(b.viewer);
    QVERIFY(std::isfinite(b.model.SpanX) && b.model.SpanX > 0);
    QVERIFY(std::isfinite(b.model.SpanY) && b.model.SpanY > 0);
    QVERIFY(AllFinite(AllCoordinates(b.model)));
    QVERIFY(std::fabs(b.model.CentreX - 8895.0 / 2) < 1e-2);
    QVERIFY(std::fabs(b.model.CentreY - 6135.0 / 2) < 1e-2);
    const Extent upright = OutlineExtent(b.model);
    QVERIFY(upright.height > upright.width);
    // The last box is the one drawn after the rotation; earlier ones would say nothing about it.
    const auto box = b.navigator.Calls(QStringLiteral("DrawBox")).back().args;
    QVERIFY(AllFinite(box));
    // Still usable: a further rotation and a fit bring it back.
    RotateCommand(b.viewer);
    QVERIFY(AllFinite(AllCoordinates(b.model)));
    QVERIFY(OutlineExtent(b.model).width > OutlineExtent(b.model).height);
}

void TurnRotateTest::turnWhileRotatedStillMirrorsLeftToRight()
{
    CallBoard b;
    RotateCommand(b.viewer);
    const auto before = AllCoordinates(b.model);
    TurnBoard(b.viewer);
    const auto after = AllCoordinates(b.model);
    for (size_t i = 0; i < before.size(); i += 2) {
        // The mirror axis is still the middle of the canvas width, even though the board's own
        // axes have changed places.
        QCOMPARE(after[i], 8895.0 - before[i]);
        QCOMPARE(after[i + 1], before[i + 1]);
    }
}

// The moc output is included after this because the Q_OBJECT class is declared in a source file,
// not in a header.
QTEST_MAIN(TurnRotateTest)
#include "turn_rotate_test.moc"

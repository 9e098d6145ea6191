// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever the renderer skips, merges or draws directly for speed, its canvas must hold
// exactly the pixels of the plain drawing of every record, on real board files and in
// the views where items straddle the edges, crowd into one pixel or lie far away.
#include "bench/largest_net.h"
#include "board/board_loader.h"
#include "display/renderer.h"
#include "display/turn_rotate.h"
#include "display/view_transform.h"
#include "platform/image_surface.h"
#include "search/finds.h"
#include "tests/bench/straight_redraw.h"
#include "tests/support/scripted_dialogs.h"
#include "tools/jet/jet_writer.h"
#include "tools/qnmake/board_generator.h"
#include "tools/qnmake/description.h"
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <array>

namespace {

enum class View { Fitted, FindSpan, CornerZoom, HalfOff, FarOff, Turned, MarkedNamed, Smallest, Largest };

qsizetype PixelsNot(const QImage& image, QRgb colour)
{
    qsizetype n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += (row[x] | 0xff000000u) != (colour | 0xff000000u);
    }
    return n;
}

} // namespace

Q_DECLARE_METATYPE(View)

class RedrawPixelsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAsEveryRecordDrawn_data();
    void sameAsEveryRecordDrawn();
    void boxIsItsFourSides_data();
    void boxIsItsFourSides();

private:
    QTemporaryDir dir_;
    QHash<QString, QString> boards_;
};

void RedrawPixelsTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QFile demo(QStringLiteral(QUILLON_DEMO_DESCRIPTION));
    QVERIFY(demo.open(QIODevice::ReadOnly));
    boards_[QStringLiteral("demo")] = dir_.filePath(QStringLiteral("demo.qn"));
    WriteJetFile(boards_[QStringLiteral("demo")], ParseDescription(demo.readAll()));
    // A tenth of the large sample in pins, on a board of the same kind.
    const BoardRecipe moderate{10.0, 7.0, 800, 6000, 2000, 300, 10};
    boards_[QStringLiteral("generated")] = dir_.filePath(QStringLiteral("generated.qn"));
    WriteJetFile(boards_[QStringLiteral("generated")], GenerateBoard(moderate, 7));
}

void RedrawPixelsTest::sameAsEveryRecordDrawn_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<View>("view");
    QTest::addColumn<double>("dpr");
    QTest::addColumn<bool>("otherSide");
    // 1 draws in one piece; more, in as many bands at once, whose edges cut through items.
    QTest::addColumn<int>("threads");
    const std::pair<const char*, View> views[] = {
        {"fitted", View::Fitted},
        {"find span", View::FindSpan},
        {"corner zoom", View::CornerZoom},
        {"half off", View::HalfOff},
        {"far off", View::FarOff},
        {"turned", View::Turned},
        {"marked, names", View::MarkedNamed},
        {"smallest", View::Smallest},
        {"largest", View::Largest},
    };
    for (const char* board : {"demo", "generated"})
        for (const auto& [name, view] : views)
            for (int threads : {1, 7})
                QTest::addRow("%s, %s, %d threads", board, name, threads)
                    << QString::fromLatin1(board) << view << 1.0 << false << threads;
    for (const char* board : {"demo", "generated"})
        for (const auto& [name, view] : views)
            QTest::addRow("%s, %s, both sides", board, name)
                << QString::fromLatin1(board) << view << 1.0 << true << 3;
    QTest::addRow("generated, fitted, ratio 2")
        << QStringLiteral("generated") << View::Fitted << 2.0 << false << 3;
    QTest::addRow("generated, corner zoom, ratio 2, both sides")
        << QStringLiteral("generated") << View::CornerZoom << 2.0 << true << 7;
    // As big as an export at 4x: each band is drawn in slices of rows.
    QTest::addRow("generated, marked, ratio 4, bands in slices")
        << QStringLiteral("generated") << View::MarkedNamed << 4.0 << false << 3;
    QTest::addRow("demo, marked, ratio 1.5") << QStringLiteral("demo") << View::MarkedNamed << 1.5 << false << 3;
    QTest::addRow("demo, marked, ratio 1.5, one piece")
        << QStringLiteral("demo") << View::MarkedNamed << 1.5 << true << 1;
}

void RedrawPixelsTest::sameAsEveryRecordDrawn()
{
    QFETCH(QString, board);
    QFETCH(View, view);
    QFETCH(double, dpr);
    QFETCH(bool, otherSide);
    QFETCH(int, threads);

    ImageSurface canvas(960, 540, 96, dpr), plain(960, 540, 96, dpr);
    ImageSurface navigator(120, 84, 96, dpr);
    ScriptedDialogs dialogs;
    Viewer viewer{canvas, navigator, dialogs, ThreadPool(threads)};
    BoardModel& m = viewer.model;
    const float W = canvas.Width(), H = canvas.Height();
    QVERIFY(LoadBoard(m, boards_[board], W, H, dialogs));
    const CentringOffsets centre = CentringPan(m, W, H);
    PanBy(viewer, centre.dx, centre.dy);

    switch (view) {
    case View::Fitted:
        break;
    case View::FindSpan:
        ZoomAbout(viewer, float(double(m.FindSpan) / m.BoardScale), W / 2, H / 2);
        break;
    case View::CornerZoom:
        ZoomAbout(viewer, 8, W / 10, H / 10);
        break;
    case View::HalfOff:
        PanBy(viewer, W * 0.6f, -H * 0.4f);
        break;
    case View::FarOff:
        PanBy(viewer, -30 * W, 0);
        break;
    case View::Turned:
        TurnBoard(viewer);
        break;
    case View::MarkedNamed:
        dialogs.inputAnswers.push_back(LargestNet(m));
        FindNet(viewer);
        viewer.showPartNames = true;
        break;
    case View::Smallest:
        for (int i = 0; i < 16; ++i)
            ZoomAbout(viewer, 0.5f, W / 2, H / 2);
        break;
    case View::Largest: {
        // About a pin, so its circle and its neighbours' reach far past the canvas.
        const PinRecord& pin = m.TopPins[m.TopPins.size() / 2];
        PanBy(viewer, float(W / 2 - pin.x), float(H / 2 - pin.y));
        ZoomAbout(viewer, float(200000.0 / m.BoardScale), W / 2, H / 2);
        break;
    }
    }

    viewer.showOtherSide = otherSide;
    StraightRedraw(plain, m, viewer.showPartNames, otherSide);
    const QImage expected = plain.Image();

    // A name is laid out and kept from its second drawing on: the third draws it kept.
    for (int redraw = 1; redraw <= 3; ++redraw) {
        RedrawBoard(viewer);
        const QImage fast = canvas.Image();
        QCOMPARE(fast.size(), expected.size());

        // A view that shows nothing must show nothing; every other shows the board.
        if (view == View::FarOff)
            QCOMPARE(PixelsNot(expected, qRgb(0, 0, 0)), 0);
        else
            QVERIFY(PixelsNot(expected, qRgb(0, 0, 0)) > 100);

        qsizetype differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < fast.height(); ++y)
            for (int x = 0; x < fast.width(); ++x)
                if (fast.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("redraw %1: %2 pixels differ, the first at (%3, %4)")
                                                .arg(redraw)
                                                .arg(differing)
                                                .arg(first.x())
                                                .arg(first.y())));
    }
}

// A box is drawn side by side in one go; it must cover exactly the pixels of its four
// sides drawn as lines, wherever its edges fall against the image's edges and its
// one-pixel margin. Positions are in pixels of a 40 x 30 image.
void RedrawPixelsTest::boxIsItsFourSides_data()
{
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<double>("dpr");
    const double edges[] = {-1e12, -50, -1.2, -1, -0.75, -0.5, -0.25, 0, 0.49, 0.5, 3, 19.5};
    for (double e : edges) {
        QTest::addRow("left at %g", e) << QRectF(QPointF(e, 5), QPointF(20, 25)) << 1.0;
        QTest::addRow("top at %g", e) << QRectF(QPointF(5, e), QPointF(20, 25)) << 1.0;
        QTest::addRow("right at 40%+g", -e) << QRectF(QPointF(5, 5), QPointF(40 - e, 25)) << 1.0;
        QTest::addRow("bottom at 30%+g", -e) << QRectF(QPointF(5, 5), QPointF(20, 30 - e)) << 1.0;
    }
    QTest::addRow("reaching past every edge") << QRectF(QPointF(-3, -3), QPointF(45, 35)) << 1.0;
    QTest::addRow("wholly left") << QRectF(QPointF(-9, 5), QPointF(-1.1, 25)) << 1.0;
    QTest::addRow("wholly below") << QRectF(QPointF(5, 30.6), QPointF(20, 80)) << 1.0;
    QTest::addRow("a point") << QRectF(QPointF(7.3, 8.6), QPointF(7.3, 8.6)) << 1.0;
    QTest::addRow("corners swapped") << QRectF(QPointF(30.2, 20.7), QPointF(4.4, 2.5)) << 1.0;
    QTest::addRow("edges at ratio 1.5") << QRectF(QPointF(-0.6, -0.4), QPointF(40.3, 29.8)) << 1.5;
    QTest::addRow("not a number") << QRectF(QPointF(qQNaN(), 5), QPointF(20, 25)) << 1.0;
    QTest::addRow("infinite") << QRectF(QPointF(5, 5), QPointF(qInf(), 25)) << 1.0;
}

void RedrawPixelsTest::boxIsItsFourSides()
{
    QFETCH(QRectF, box);
    QFETCH(double, dpr);
    ImageSurface boxed(40, 30, 96, dpr), lined(40, 30, 96, dpr);
    // Pixels to twips, through the device pixels the surface writes.
    const double k = 15 / dpr;
    const float l = float(box.left() * k), t = float(box.top() * k), r = float(box.right() * k),
                b = float(box.bottom() * k);
    const QRgb colour = qRgb(0, 255, 0);
    boxed.DrawBox(l, t, r, b, colour);
    for (const auto& [x1, y1, x2, y2] : {std::array{l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}})
        lined.DrawLine(x1, y1, x2, y2, colour);
    QCOMPARE(boxed.Image(), lined.Image());
}

QTEST_MAIN(RedrawPixelsTest)
#include "redraw_pixels_test.moc"

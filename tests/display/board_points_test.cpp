// SPDX-License-Identifier: GPL-3.0-or-later
// A big board's points are moved in parts on several threads: every point of every array
// must be moved exactly once, whatever the number of parts, and as one thread moves it.
#include "display/board_points.h"
#include "display/turn_rotate.h"
#include "display/view_transform.h"
#include "display/viewer.h"
#include "tests/support/recording_surface.h"
#include "tests/support/scripted_dialogs.h"
#include <QTest>

namespace {
// Sizes that do not divide evenly, so the parts' edges fall anywhere.
BoardModel BigModel()
{
    BoardModel m;
    // Each record gets its own place: record i has x = base + i and y = -base - i / 2. All these
    // values fit a double exactly, so adding 1 later leaves no rounding to allow for.
    const auto fill = [](auto& records, size_t n, double base) {
        records.resize(n);
        for (size_t i = 0; i < n; ++i) {
            records[i].x = base + double(i);
            records[i].y = -base - double(i) * 0.5;
        }
    };
    fill(m.Outline, 1001, 1);
    fill(m.TopPins, 70003, 2e6);
    fill(m.BottomPins, 50017, 4e6);
    fill(m.TopNails, 9001, 6e6);
    fill(m.BottomNails, 7, 7e6);
    m.TopParts.resize(20011);
    m.BottomParts.resize(13);
    for (size_t i = 0; i < m.TopParts.size(); ++i)
        m.TopParts[i] = {.x1 = double(i), .y1 = 1, .x2 = double(i) + 2, .y2 = 3};
    return m;
}

// The comparison is exact. A point left out shows a shift of 0 and one moved twice a shift of 2,
// so both fail when dx is 1. The second array must be at least as long as the first.
template <typename Records> bool AllMovedBy(const Records& before, const Records& after, double dx)
{
    for (size_t i = 0; i < before.size(); ++i)
        if (after[i].x != before[i].x + dx || after[i].y != before[i].y)
            return false;
    return true;
}
} // namespace

class BoardPointsTest : public QObject
{
    Q_OBJECT
private slots:
    void everyPointMovedOnce_data();
    void everyPointMovedOnce();
};

void BoardPointsTest::everyPointMovedOnce_data()
{
    QTest::addColumn<int>("cores");
    for (int cores : {1, 2, 3, 7})
        QTest::addRow("%d cores", cores) << cores;
}

void BoardPointsTest::everyPointMovedOnce()
{
    QFETCH(int, cores);
    const BoardModel before = BigModel();
    BoardModel m = before;
    ThreadPool threads(cores);
    // The visitor changes only x, so any change in y is a fault too. A part counts as two points,
    // its corners, and both x1 and x2 must move by 1.
    ForEachPoint(m, threads, [](double& x, double&) { x += 1; });
    QVERIFY(AllMovedBy(before.Outline, m.Outline, 1));
    QVERIFY(AllMovedBy(before.TopPins, m.TopPins, 1));
    QVERIFY(AllMovedBy(before.BottomPins, m.BottomPins, 1));
    QVERIFY(AllMovedBy(before.TopNails, m.TopNails, 1));
    QVERIFY(AllMovedBy(before.BottomNails, m.BottomNails, 1));
    for (const auto* parts : {&m.TopParts, &m.BottomParts})
        for (size_t i = 0; i < parts->size(); ++i) {
            const PartBox& moved = (*parts)[i];
            // The address of the array under test tells which side of the untouched copy to
            // compare with.
            const PartBox& was = (parts == &m.TopParts ? before.TopParts : before.BottomParts)[i];
            QVERIFY(moved.x1 == was.x1 + 1 && moved.x2 == was.x2 + 1);
        }

    // Zoom as one thread does it.
    RecordingSurface canvas, navigator;
    ScriptedDialogs dialogs;
    // The two viewers differ only in the size of their pools; surfaces, dialogs and starting model
    // are the same.
    Viewer oneThread{canvas, navigator, dialogs, ThreadPool(1)};
    Viewer several{canvas, navigator, dialogs, ThreadPool(cores)};
    oneThread.model = several.model = before;
    ZoomAbout(oneThread, 2, 123, 456);
    ZoomAbout(several, 2, 123, 456);
    // With a shift of 0 this asks for equal doubles, down to the rounding. It takes the largest
    // array and the smallest, whose 7 records are no more than the highest number of cores.
    QVERIFY(AllMovedBy(oneThread.model.TopPins, several.model.TopPins, 0));
    QVERIFY(AllMovedBy(oneThread.model.BottomNails, several.model.BottomNails, 0));
}

QTEST_GUILESS_MAIN(BoardPointsTest)
#include "board_points_test.moc"

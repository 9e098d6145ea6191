// SPDX-License-Identifier: GPL-3.0-or-later
// Where a modeless window opens by its owner: beside it, else over it below its menu bar,
// always on the screen; a place the window was moved to is kept while it stays sound.
#include "platform/window_place.h"
#include <QTest>

// QTest's columns and QFETCH carry values as QVariant, so the optional must be a declared
// metatype. The macro has to stand at global scope, before the type is first used as one.
Q_DECLARE_METATYPE(std::optional<QRect>)

class WindowPlaceTest : public QObject {
    Q_OBJECT
private slots:
    void frame_data();
    void frame();
};

// Each row fills the five columns in the order they are added here, and frame() fetches them by
// the same names and types.
void WindowPlaceTest::frame_data()
{
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QRect>("menuBar");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<std::optional<QRect>>("kept");
    QTest::addColumn<QRect>("expected");
    // On a screen of 1280 x 1024, a window of 600 x 500.
    const QSize size(600, 500);
    // The bar ends at 20 + 25 = 45, so 1024 - 45 = 979 rows are free below it.
    const QRect maximised(0, 0, 1280, 1024), bar(0, 20, 1280, 25);
    const std::optional<QRect> none;
    QTest::newRow("beside, on the right") << QRect(0, 0, 500, 700) << QRect(0, 20, 500, 25) << size << none
                                          << QRect(500, 0, 600, 500);
    QTest::newRow("the right preferred to the left") << QRect(300, 50, 300, 400) << QRect(300, 70, 300, 25) << size
                                                     << none << QRect(600, 50, 600, 500);
    // The owner ends at 1280, the screen's edge; on its left the window starts at 700 - 600 = 100.
    QTest::newRow("on the left when the right has no room") << QRect(700, 100, 580, 700) << QRect(700, 120, 580, 25)
                                                            << size << none << QRect(100, 100, 600, 500);
    // Level with the owner it would end at 800 + 500 = 1300, so it moves up to 1024 - 500 = 524.
    QTest::newRow("beside, moved up to stay on the screen") << QRect(0, 800, 400, 224) << QRect(0, 820, 400, 25)
                                                            << size << none << QRect(400, 524, 600, 500);
    QTest::newRow("an owner half off the screen, beside its right") << QRect(-600, 100, 1000, 800)
                                                                    << QRect(-600, 120, 1000, 25) << size << none
                                                                    << QRect(400, 100, 600, 500);
    // Centred in the room below the bar: x is (1280 - 600) / 2 = 340, y is 45 + (979 - 500) / 2 =
    // 284, the half dropped.
    QTest::newRow("over a maximised owner, below its menu bar") << maximised << bar << size << none
                                                                << QRect(340, 284, 600, 500);
    QTest::newRow("taller than the room below the bar: shortened") << maximised << bar << QSize(600, 1100) << none
                                                                   << QRect(340, 45, 600, 979);
    QTest::newRow("wider than the screen: narrowed") << maximised << bar << QSize(1500, 500) << none
                                                     << QRect(0, 284, 1280, 500);
    // Only the part of the owner on the screen counts: the bar ends at 15, so y is 15 + (1024 - 15
    // - 500) / 2 = 269.
    QTest::newRow("an owner larger than the screen, its bar partly above it")
        << QRect(-100, -30, 1480, 1100) << QRect(-100, -10, 1480, 25) << size << none << QRect(340, 269, 600, 500);
    // Below the bar are 1024 - 745 = 279 rows, too few for 500, so the window ends where the bar
    // starts: 720 - 500 = 220.
    QTest::newRow("a bar low on the screen: over the owner, above the bar")
        << QRect(0, 700, 1280, 324) << QRect(0, 720, 1280, 25) << size << none << QRect(340, 220, 600, 500);
    QTest::newRow("no menu bar: centred over the owner") << maximised << QRect() << size << none
                                                         << QRect(340, 262, 600, 500);
    QTest::newRow("a kept place on the screen, clear of the bar, stays")
        << maximised << bar << size << std::optional(QRect(50, 100, 600, 500)) << QRect(50, 100, 600, 500);
    // The kept place covers rows 10 to 509 and so crosses the bar at 20 to 44; the result is the
    // one with nothing kept.
    QTest::newRow("a kept place over the bar is given up") << maximised << bar << size
                                                           << std::optional(QRect(50, 10, 600, 500))
                                                           << QRect(340, 284, 600, 500);
    QTest::newRow("a kept place partly off the screen is given up")
        << maximised << bar << size << std::optional(QRect(900, 100, 600, 500)) << QRect(340, 284, 600, 500);
}

void WindowPlaceTest::frame()
{
    QFETCH(QRect, owner);
    QFETCH(QRect, menuBar);
    QFETCH(QSize, size);
    QFETCH(std::optional<QRect>, kept);
    QFETCH(QRect, expected);
    const QRect screen(0, 0, 1280, 1024);
    const QRect placed = ModelessWindowFrame(owner, menuBar, size, screen, kept);
    QCOMPARE(placed, expected);
    QVERIFY(screen.contains(placed));
    // A null menu bar intersects nothing, so the row without one passes here too.
    QVERIFY(!placed.intersects(menuBar));
}

QTEST_MAIN(WindowPlaceTest)
#include "window_place_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// What a click finds under the press point: the hit tests, the toggles and the texts.
#include "interaction/point_info.h"
#include "tests/interaction/test_board.h"
#include <QTest>

// These tests write the press point straight into the model and call the hit tests themselves,
// without mouse events. ShowPointInfo looks for a pin and a nail and toggles them;
// MarkPartAtPointer looks for a part box and marks it alone. Both search the side being shown.
class PointInfoTest : public QObject
{
    Q_OBJECT
private slots:
    void pinHitArea_data();
    void pinHitArea();
    void clickingTwiceTogglesPin();
    void pinMarkedByFindInOtherColour_data();
    void pinMarkedByFindInOtherColour();
    void pinAndNailBothToggleAndStatusShowsNail();
    void firstPinInIndexOrderWins();
    void otherSideIsNeverFound();
    void nothingHitChangesNothing();
    void partBoxHitTest_data();
    void partBoxHitTest();
    void markingPartUnmarksOthersOnBothSides();
    void pointOutsideEveryBoxKeepsPartMark();
};

// The hit area is a square reaching m to each side of the pin, with its edges left out: at a pin
// on 1000, a press at 1009.99 hits and one at 1010 misses.
void PointInfoTest::pinHitArea_data()
{
    QTest::addColumn<double>("pinX");
    QTest::addColumn<float>("pressX");
    QTest::addColumn<float>("pressY");
    QTest::addColumn<bool>("hit");
    // The pin sits at (1000, 1000) unless given otherwise; m is 10 twips.
    QTest::newRow("centre") << 1000.0 << 1000.0f << 1000.0f << true;
    QTest::newRow("right edge is outside") << 1000.0 << 1010.0f << 1000.0f << false;
    QTest::newRow("left edge is outside") << 1000.0 << 990.0f << 1000.0f << false;
    QTest::newRow("bottom edge is outside") << 1000.0 << 1000.0f << 1010.0f << false;
    QTest::newRow("top edge is outside") << 1000.0 << 1000.0f << 990.0f << false;
    QTest::newRow("just inside right") << 1000.0 << 1009.99f << 1000.0f << true;
    QTest::newRow("just inside the corner") << 1000.0 << 1009.99f << 990.01f << true;
    // x + m is 1010.00001 in double but 1010 once rounded to single precision.
    QTest::newRow("bound rounded to single precision") << 1000.00001 << 1010.0f << 1000.0f << false;
}

// A hit shows in two places that must agree: the index in the mark list and the colour, 10 when
// marked and 7 when not.
void PointInfoTest::pinHitArea()
{
    QFETCH(double, pinX);
    QFETCH(float, pressX);
    QFETCH(float, pressY);
    QFETCH(bool, hit);
    TestBoard board;
    board.model.TopPins = {MakePin(pinX, 1000, QStringLiteral("U1"), 3, QStringLiteral("GND"))};
    board.model.PressX = pressX;
    board.model.PressY = pressY;
    ShowPointInfo(board.viewer);
    QCOMPARE(board.model.TopPinMarks, hit ? QStringLiteral(" 0") : QString());
    QCOMPARE(board.model.TopPins[0].colour, int16_t(hit ? 10 : 7));
}

// The press point (1002, 998) is 2 twips off the pin on both axes, well inside its area. Unmarking
// writes the status text just as marking does.
void PointInfoTest::clickingTwiceTogglesPin()
{
    TestBoard board;
    board.model.TopPins = {
        MakePin(200, 200, QStringLiteral("R1"), 1, QStringLiteral("VCC")),
        MakePin(1000, 1000, QStringLiteral("U1"), 3, QStringLiteral("GND"), 1, QStringLiteral("A3"))};
    board.model.PressX = 1002;
    board.model.PressY = 998;

    ShowPointInfo(board.viewer);
    QCOMPARE(board.model.TopPins[1].colour, int16_t(10));
    QCOMPARE(board.model.TopPinMarks, QStringLiteral(" 1"));
    QCOMPARE(board.viewer.statusText, QStringLiteral("Part:U1  Pin:A3  Net:GND"));

    // Emptied in between so that the text found below must come from the second click.
    board.viewer.statusText.clear();
    ShowPointInfo(board.viewer);
    QCOMPARE(board.model.TopPins[1].colour, int16_t(7));
    QCOMPARE(board.model.TopPinMarks, QString());
    QCOMPARE(board.viewer.statusText, QStringLiteral("Part:U1  Pin:A3  Net:GND"));
    QCOMPARE(board.model.TopPins[0].colour, int16_t(7));
}

// Whether a click marks or unmarks depends on the colour alone: 10 counts as marked, while 12 and
// 13 do not, even if the index is already in the list. Such a pin is added again, which turns " 0"
// into " 0 0".
void PointInfoTest::pinMarkedByFindInOtherColour_data()
{
    QTest::addColumn<int>("findColour");
    QTest::addColumn<QString>("afterFirstClick");
    QTest::addColumn<int>("colourAfterFirstClick");
    QTest::newRow("code 12 goes to 10 and is listed twice") << 12 << " 0 0" << 10;
    QTest::newRow("code 13 likewise") << 13 << " 0 0" << 10;
    QTest::newRow("code 10 is unmarked at once") << 10 << "" << 7;
}

void PointInfoTest::pinMarkedByFindInOtherColour()
{
    QFETCH(int, findColour);
    QFETCH(QString, afterFirstClick);
    QFETCH(int, colourAfterFirstClick);
    TestBoard board;
    board.model.TopPins = {MakePin(1000, 1000, QStringLiteral("U1"), 3, QStringLiteral("GND"))};
    board.model.TopPins[0].colour = static_cast<int16_t>(findColour);
    board.model.TopPinMarks = QStringLiteral(" 0");
    board.model.PressX = 1000;
    board.model.PressY = 1000;

    ShowPointInfo(board.viewer);
    QCOMPARE(board.model.TopPins[0].colour, int16_t(colourAfterFirstClick));
    QCOMPARE(board.model.TopPinMarks, afterFirstClick);
    // Removing one entry alone would leave an index in the list for a pin that is back at colour
    // 7. For code 10 the pin is already unmarked after the first click, and another one would mark
    // it again, so the step is skipped.
    if (colourAfterFirstClick == 10) {
        ShowPointInfo(board.viewer); // the second click takes both entries away
        QCOMPARE(board.model.TopPins[0].colour, int16_t(7));
        QCOMPARE(board.model.TopPinMarks, QString());
    }
}

// The press point is 3 twips from the pin and 2 from the second nail, so both are hit. A pin that
// is found does not end the search for nails, and the nail's text replaces that of the pin.
void PointInfoTest::pinAndNailBothToggleAndStatusShowsNail()
{
    TestBoard board;
    board.model.TopPins = {MakePin(1000, 1000, QStringLiteral("U1"), 3, QStringLiteral("GND"))};
    board.model.TopNails = {MakeNail(50, 50, QStringLiteral("TP1"), QStringLiteral("X")),
                            MakeNail(1005, 1000, QStringLiteral("TP7"), QStringLiteral("GND"),
                                     QStringLiteral("100mil"), QStringLiteral("C4"))};
    board.model.PressX = 1003;
    board.model.PressY = 1001;
    ShowPointInfo(board.viewer);
    QCOMPARE(board.model.TopPinMarks, QStringLiteral(" 0"));
    QCOMPARE(board.model.TopNailMarks, QStringLiteral(" 1"));
    QCOMPARE(board.model.TopNails[1].colour, int16_t(10));
    QCOMPARE(board.model.TopNails[0].colour, int16_t(7));
    QCOMPARE(board.viewer.statusText, QStringLiteral("Nail:TP7  Type:100mil  Grid:C4  Net:GND"));
}

// The search takes the first pin whose area holds the point and does not compare distances. Pin 0
// is 8 twips away, which is within 10, so it is marked although pin 1 lies exactly on the point.
void PointInfoTest::firstPinInIndexOrderWins()
{
    TestBoard board;
    // The pin at index 1 lies nearer the point; the lower index is still the one taken.
    board.model.TopPins = {MakePin(1008, 1000, QStringLiteral("U1"), 1, QStringLiteral("A")),
                           MakePin(1000, 1000, QStringLiteral("U1"), 2, QStringLiteral("B"))};
    board.model.PressX = 1000;
    board.model.PressY = 1000;
    ShowPointInfo(board.viewer);
    QCOMPARE(board.model.TopPinMarks, QStringLiteral(" 0"));
    QCOMPARE(board.model.TopPins[1].colour, int16_t(7));
}

// The top side has a pin, a nail and a part box at the press point, but the bottom is showing, so
// none of them may react. The second half presses on a bottom pin, to show that the search does
// work on that side and writes to the bottom list.
void PointInfoTest::otherSideIsNeverFound()
{
    TestBoard board;
    board.model.ShowingTop = false;
    board.model.TopPins = {MakePin(1000, 1000, QStringLiteral("U1"), 1, QStringLiteral("A"))};
    board.model.TopNails = {MakeNail(1000, 1000, QStringLiteral("TP1"), QStringLiteral("A"))};
    board.model.TopParts = {MakeBox(900, 900, 1100, 1100, QStringLiteral("U1"))};
    board.model.BottomPins = {MakePin(3000, 3000, QStringLiteral("U2"), 1, QStringLiteral("B"), 2)};
    board.model.PressX = 1000;
    board.model.PressY = 1000;
    ShowPointInfo(board.viewer);
    MarkPartAtPointer(board.viewer);
    QCOMPARE(board.model.TopPinMarks + board.model.TopNailMarks + board.model.TopPartMarks, QString());
    QCOMPARE(board.model.TopPins[0].colour, int16_t(7));
    QCOMPARE(board.model.TopParts[0].colour, int16_t(8));

    board.model.PressX = 3000;
    board.model.PressY = 3000;
    ShowPointInfo(board.viewer);
    QCOMPARE(board.model.BottomPinMarks, QStringLiteral(" 0"));
    QCOMPARE(board.viewer.statusText, QStringLiteral("Part:U2  Pin:1  Net:B"));
}

// The press point is 500 twips from both pin and nail. A miss must leave the earlier status text
// in place and not blank it.
void PointInfoTest::nothingHitChangesNothing()
{
    TestBoard board;
    board.model.TopPins = {MakePin(1000, 1000, QStringLiteral("U1"), 1, QStringLiteral("A"))};
    board.model.TopNails = {MakeNail(2000, 1000, QStringLiteral("TP1"), QStringLiteral("A"))};
    board.viewer.statusText = QStringLiteral("earlier text");
    board.model.PressX = 1500;
    board.model.PressY = 1000;
    ShowPointInfo(board.viewer);
    QCOMPARE(board.viewer.statusText, QStringLiteral("earlier text"));
    QCOMPARE(board.model.TopPinMarks + board.model.TopNailMarks, QString());
    QCOMPARE(board.model.TopPins[0].colour, int16_t(7));
    QCOMPARE(board.model.TopNails[0].colour, int16_t(7));
}

// A point on an edge does not count as inside, as with pins.
void PointInfoTest::partBoxHitTest_data()
{
    QTest::addColumn<PartBox>("box");
    QTest::addColumn<float>("pressX");
    QTest::addColumn<float>("pressY");
    QTest::addColumn<bool>("inside");
    const PartBox loaded = MakeBox(1000, 1000, 2000, 1500, QStringLiteral("U1"));
    // After a turn the first corner can hold the larger coordinates. A test that expects the first
    // corner to be the smaller one would reject each point, so both corner orders must give the
    // same answer.
    const PartBox turned = MakeBox(2000, 1500, 1000, 1000, QStringLiteral("U1")); // corners swapped by a turn
    QTest::newRow("inside") << loaded << 1500.0f << 1200.0f << true;
    QTest::newRow("on the left edge") << loaded << 1000.0f << 1200.0f << false;
    QTest::newRow("on the bottom edge") << loaded << 1500.0f << 1500.0f << false;
    QTest::newRow("outside") << loaded << 2500.0f << 1200.0f << false;
    QTest::newRow("inside a turned box") << turned << 1500.0f << 1200.0f << true;
    // The x of 1500 lies between the corners and just the y of 900 is out of range, so both axes
    // have to be checked.
    QTest::newRow("outside a turned box") << turned << 1500.0f << 900.0f << false;
}

void PointInfoTest::partBoxHitTest()
{
    QFETCH(PartBox, box);
    QFETCH(float, pressX);
    QFETCH(float, pressY);
    QFETCH(bool, inside);
    TestBoard board;
    // The box under test is second, behind one that is far away. This makes the expected mark " 1"
    // and shows that the search goes on past a miss.
    board.model.TopParts = {MakeBox(5000, 4000, 5100, 4100, QStringLiteral("R9")), box};
    board.model.PressX = pressX;
    board.model.PressY = pressY;
    MarkPartAtPointer(board.viewer);
    QCOMPARE(board.model.TopPartMarks, inside ? QStringLiteral(" 1") : QString());
    QCOMPARE(board.model.TopParts[1].colour, int16_t(inside ? 10 : 8));
    QCOMPARE(board.viewer.statusText, inside ? QStringLiteral("Part:U1") : QString());
}

// The point (1500, 1500) lies in J1 and in U1. J1 has the lower index and is marked, while the
// earlier marks on U2 and on the bottom's C1 are removed from their lists and set back to colour
// 8.
void PointInfoTest::markingPartUnmarksOthersOnBothSides()
{
    TestBoard board;
    // Nested boxes: the lower index is taken.
    board.model.TopParts = {MakeBox(900, 900, 2100, 2100, QStringLiteral("J1")),
                            MakeBox(1000, 1000, 2000, 2000, QStringLiteral("U1")),
                            MakeBox(3000, 3000, 3500, 3500, QStringLiteral("U2"))};
    board.model.BottomParts = {MakeBox(0, 0, 10, 10, QStringLiteral("C1"))};
    board.model.TopParts[2].colour = 10;
    board.model.TopPartMarks = QStringLiteral(" 2");
    board.model.BottomParts[0].colour = 10;
    // The entry has no leading blank here, unlike the top list, and must still be found and
    // cleared.
    board.model.BottomPartMarks = QStringLiteral("0");
    board.model.PressX = 1500;
    board.model.PressY = 1500;

    MarkPartAtPointer(board.viewer);
    QCOMPARE(board.model.TopPartMarks, QStringLiteral(" 0"));
    QCOMPARE(board.model.BottomPartMarks, QString());
    QCOMPARE(board.model.TopParts[0].colour, int16_t(10));
    QCOMPARE(board.model.TopParts[1].colour, int16_t(8));
    QCOMPARE(board.model.TopParts[2].colour, int16_t(8));
    QCOMPARE(board.model.BottomParts[0].colour, int16_t(8));
    QCOMPARE(board.viewer.statusText, QStringLiteral("Part:J1"));

    // Parts do not toggle as pins do: the old mark is cleared and the same one set again, so a
    // repeated call neither unmarks the part nor adds a second entry.
    MarkPartAtPointer(board.viewer); // the same box again stays marked, listed once
    QCOMPARE(board.model.TopPartMarks, QStringLiteral(" 0"));
    QCOMPARE(board.model.TopParts[0].colour, int16_t(10));
}

// Old marks may be cleared just when a new box has been found. Clearing them before the search
// would lose the mark on a miss.
void PointInfoTest::pointOutsideEveryBoxKeepsPartMark()
{
    TestBoard board;
    board.model.TopParts = {MakeBox(1000, 1000, 2000, 2000, QStringLiteral("U1"))};
    board.model.TopParts[0].colour = 10;
    board.model.TopPartMarks = QStringLiteral(" 0");
    board.viewer.statusText = QStringLiteral("Part:U1");
    board.model.PressX = 4000;
    board.model.PressY = 4000;
    MarkPartAtPointer(board.viewer);
    QCOMPARE(board.model.TopPartMarks, QStringLiteral(" 0"));
    QCOMPARE(board.model.TopParts[0].colour, int16_t(10));
    QCOMPARE(board.viewer.statusText, QStringLiteral("Part:U1"));
}

QTEST_MAIN(PointInfoTest)
#include "point_info_test.moc"

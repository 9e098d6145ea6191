// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas's pointer handlers: clicks, drags, the rubber band, the right click, double clicks.
#include "interaction/mouse.h"
#include "interaction/nail_detail_window.h"
#include "tests/interaction/pixels.h"
#include "tests/interaction/test_board.h"
#include <QLabel>
#include <QListWidget>
#include <QTest>

namespace {

// Button codes are single bits, so buttons held together add up: a move with Left + Right carries
// 3, which equals neither code alone.
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Middle = 4;
// The band and the names of unmarked parts are both drawn in yellow, so a test that counts band
// pixels must leave part names switched off.
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb LightGreen = qRgb(0, 255, 0);

// Plays a whole click through the three handlers at one point. The move with no button comes first
// because a pan is measured from the last move; without it a drag would start from wherever the
// pointer was before. Press and release must agree exactly, as a release one twip away already
// counts as a drag.
void Click(Viewer& viewer, int button, float x, float y)
{
    CanvasMouseMove(viewer, 0, x, y);
    CanvasMouseDown(viewer, button, x, y);
    CanvasMouseUp(viewer, button, x, y);
}

// Pins 0 to 2 lie elsewhere, pin 3 at (1000, 1000); a part box round all of U1.
void PinBoard(TestBoard& board)
{
    board.model.TopPins = {MakePin(3000, 3000, QStringLiteral("R1"), 1, QStringLiteral("A")),
                           MakePin(3200, 3000, QStringLiteral("R1"), 2, QStringLiteral("B")),
                           MakePin(900, 1000, QStringLiteral("U1"), 1, QStringLiteral("C")),
                           MakePin(1000, 1000, QStringLiteral("U1"), 2, QStringLiteral("GND"))};
    // Both pins of U1 lie inside its box, so a click on one of them could hit pin and part alike.
    // The tests use this overlap to check that the pin is taken before the part.
    board.model.TopParts = {MakeBox(2900, 2900, 3300, 3100, QStringLiteral("R1")),
                            MakeBox(800, 800, 1200, 1200, QStringLiteral("U1"))};
}

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data fills the rows for the slot
// of the same name without that ending. The tests build a fresh TestBoard, call the handlers
// directly and then read the mark lists, the colour codes and the pixels of the canvas, so a mark
// that is stored but not drawn is noticed as well.
class MouseTest : public QObject
{
    Q_OBJECT
private slots:
    void clickTogglesPinAndLeavesPartsAlone();
    void clickOnEmptyBoardChangesNothing();
    void dragOfOneTwipIsNoClick();
    void dragBackToPressPointClicksThePannedBoard();
    void clickInPartBoxMarksItAlone();
    void clickOnPinAndNail();
    void leftDragPansAtEveryMove();
    void rubberBandIsScreenOnly();
    void rubberBandZoom_data();
    void rubberBandZoom();
    void flatRubberBandLeavesNoBand_data();
    void flatRubberBandLeavesNoBand();
    void rightClickShowsTheNetOfTheNail_data();
    void rightClickShowsTheNetOfTheNail();
    void rightClickOnNoNailStillRedraws();
    void rightClickWithFunctionOffOnlyRedraws();
    void doubleClick_data();
    void doubleClick();
    void showPartNameRedraws();
};

// The point (1000, 1000) is pin 3 and also lies in U1's box, which runs from 800 to 1200. The pin
// wins: it gets colour 10 while the part stays at 8, its unmarked colour. The second click undoes
// the first and leaves an empty list and colour 7.
void MouseTest::clickTogglesPinAndLeavesPartsAlone()
{
    TestBoard board;
    PinBoard(board);
    Click(board.viewer, Left, 1000, 1000);
    // A mark list holds indices into the element array, and a click writes each with a blank
    // before it, so index 3 reads " 3".
    QCOMPARE(board.model.TopPinMarks, QStringLiteral(" 3"));
    QCOMPARE(board.model.TopPins[3].colour, int16_t(10));
    QCOMPARE(board.model.TopPartMarks, QString());
    QCOMPARE(board.model.TopParts[1].colour, int16_t(8));
    QVERIFY(CountPixels(board.canvas.Image(), LightGreen) > 0); // redrawn at the release

    Click(board.viewer, Left, 1000, 1000);
    QCOMPARE(board.model.TopPinMarks, QString());
    QCOMPARE(board.model.TopPins[3].colour, int16_t(7));
    QCOMPARE(CountPixels(board.canvas.Image(), LightGreen), 0);
}

// The point (2000, 2000) lies outside both part boxes and far from the pins. The status text is
// filled beforehand so that a handler that blanks it on a miss would be noticed.
void MouseTest::clickOnEmptyBoardChangesNothing()
{
    TestBoard board;
    PinBoard(board);
    board.viewer.statusText = QStringLiteral("before");
    Click(board.viewer, Left, 2000, 2000);
    QCOMPARE(board.viewer.statusText, QStringLiteral("before"));
    QCOMPARE(board.model.TopPinMarks + board.model.TopPartMarks + board.model.TopNailMarks, QString());
    QCOMPARE(board.model.TopPins[3].x, 1000.0);
}

// The release compares its position with the press point to tell a click from a drag. Here 1001
// differs from 1000, so no hit test follows, although the pin is still under the pointer.
void MouseTest::dragOfOneTwipIsNoClick()
{
    TestBoard board;
    PinBoard(board);
    Viewer& v = board.viewer;
    CanvasMouseMove(v, 0, 1000, 1000);
    CanvasMouseDown(v, Left, 1000, 1000);
    CanvasMouseMove(v, Left, 1001, 1000);
    CanvasMouseUp(v, Left, 1001, 1000);
    QCOMPARE(board.model.TopPinMarks, QString());
    QCOMPARE(board.model.TopPartMarks, QString());
    QCOMPARE(board.model.TopPins[3].x, 1001.0); // it panned instead
}

void MouseTest::dragBackToPressPointClicksThePannedBoard()
{
    TestBoard board;
    PinBoard(board);
    Viewer& v = board.viewer;
    // The last move before the press was 100 twips to the left of it, so the first move
    // of the drag pans by 100: pin 2 (at 900) comes under the press point, pin 3 leaves it.
    CanvasMouseMove(v, 0, 900, 1000);
    CanvasMouseDown(v, Left, 1000, 1000);
    // The pan counts from the last move at 900, not from the press at 1000, so this step adds 300
    // and the next takes 200 away. Pin 2 goes from 900 to 1200 to 1000, and pin 3 ends at 1100.
    // The release is at the press point again, so it counts as a click in spite of the moves
    // between.
    CanvasMouseMove(v, Left, 1200, 1000);
    CanvasMouseMove(v, Left, 1000, 1000);
    CanvasMouseUp(v, Left, 1000, 1000);
    QCOMPARE(board.model.TopPins[2].x, 1000.0);
    QCOMPARE(board.model.TopPinMarks, QStringLiteral(" 2"));
    QCOMPARE(board.model.TopPins[3].colour, int16_t(7));
}

// Marking a part replaces the earlier part marks on both sides of the board, whereas pins toggle
// one by one. The old marks must lose their colour as well as their list entry, or they would
// still be drawn as marked.
void MouseTest::clickInPartBoxMarksItAlone()
{
    TestBoard board;
    PinBoard(board);
    board.model.TopParts[0].colour = 10;
    board.model.TopPartMarks = QStringLiteral(" 0");
    board.model.BottomParts = {MakeBox(100, 100, 200, 200, QStringLiteral("C1"))};
    board.model.BottomParts[0].colour = 10;
    // This list has no leading blank while the top one has; clearing must find the index in either
    // form.
    board.model.BottomPartMarks = QStringLiteral("0");
    Click(board.viewer, Left, 1100, 900); // inside U1's box, beside its pins
    QCOMPARE(board.model.TopPartMarks, QStringLiteral(" 1"));
    QCOMPARE(board.model.BottomPartMarks, QString());
    QCOMPARE(board.model.TopParts[1].colour, int16_t(10));
    QCOMPARE(board.model.TopParts[0].colour, int16_t(8));
    QCOMPARE(board.model.BottomParts[0].colour, int16_t(8));
    QCOMPARE(board.viewer.statusText, QStringLiteral("Part:U1"));
    QCOMPARE(board.model.TopPinMarks, QString());
}

// The nail lies 2 twips to the right of the pin and 1 below it, so one press point hits both. Each
// gets its own mark, the nail's text is the one left in the status line, and the part box round
// them is not marked.
void MouseTest::clickOnPinAndNail()
{
    TestBoard board;
    PinBoard(board);
    board.model.TopNails = {MakeNail(1002, 1001, QStringLiteral("TP4"), QStringLiteral("GND"))};
    Click(board.viewer, Left, 1000, 1000);
    QCOMPARE(board.model.TopPinMarks, QStringLiteral(" 3"));
    QCOMPARE(board.model.TopNailMarks, QStringLiteral(" 0"));
    // The type T1 and the grid A1 come from MakeNail, which supplies them when the caller gives
    // none.
    QCOMPARE(board.viewer.statusText, QStringLiteral("Nail:TP4  Type:T1  Grid:A1  Net:GND"));
    QCOMPARE(board.model.TopPartMarks, QString());
}

void MouseTest::leftDragPansAtEveryMove()
{
    TestBoard board;
    PinBoard(board);
    Viewer& v = board.viewer;
    CanvasMouseMove(v, 0, 500, 500);
    CanvasMouseDown(v, Left, 500, 500);
    // The move from (500, 500) to (600, 450) shifts the board by +100 and -50, which takes pin 3
    // to (1100, 950).
    CanvasMouseMove(v, Left, 600, 450);
    QCOMPARE(board.model.TopPins[3].x, 1100.0);
    QCOMPARE(board.model.TopPins[3].y, 950.0);
    // This move pans nothing but still becomes the start of the next step, which is therefore 950
    // - 900 = 50 and gives 1150. Measured from the last panning move at 600, the step would be 350
    // and the board would jump.
    CanvasMouseMove(v, Left + Right, 900, 900); // two buttons: no pan
    QCOMPARE(board.model.TopPins[3].x, 1100.0);
    CanvasMouseMove(v, Left, 950, 950); // from the last move, not from the press
    QCOMPARE(board.model.TopPins[3].x, 1150.0);
    // The bottom side still holds its default pin, which started at 0 and has taken both pans: 100
    // + 50.
    QCOMPARE(board.model.BottomPins[0].x, 150.0); // the other side moves too
    QCOMPARE(board.model.PointerX, 950.0f);
    // The press point must survive the moves, because the release needs it to tell a click from a
    // drag.
    QCOMPARE(board.model.PressX, 500.0f);
}

// Shown() is the visible canvas and Image() the stored picture. The band may appear in the first
// but not in the second, since a band drawn into the stored picture would remain there after the
// pointer has moved on.
void MouseTest::rubberBandIsScreenOnly()
{
    TestBoard board;
    PinBoard(board);
    Viewer& v = board.viewer;
    CanvasMouseMove(v, 0, 1500, 1500);
    CanvasMouseDown(v, Right, 1500, 1500);
    CanvasMouseMove(v, Right, 3000, 2500);
    QVERIFY(board.model.RubberBandDrawn);
    QVERIFY(CountPixels(board.canvas.Shown(), Yellow) > 0);
    QCOMPARE(CountPixels(board.canvas.Image(), Yellow), 0);
    // The picture kept for the drag has to cover the whole canvas, as the band can reach any part
    // of it.
    QCOMPARE(board.viewer.PressImage.size(), board.canvas.Image().size());

    // A second move replaces the band: only the newer, smaller one shows.
    const int bigBand = CountPixels(board.canvas.Shown(), Yellow);
    // The press point is still (1500, 1500), so the band shrinks from 1500 x 1000 to 300 x 200
    // twips. If the older band were not wiped, the count would not fall.
    CanvasMouseMove(v, Right, 1800, 1700);
    QVERIFY(CountPixels(board.canvas.Shown(), Yellow) < bigBand);
    QCOMPARE(CountPixels(board.canvas.Image(), Yellow), 0);

    // A band to this point would bring the count back to bigBand, so a lower count proves that
    // none was drawn. Whether the small band from the move before is still visible is left open.
    CanvasMouseMove(v, Middle, 3000, 2500); // the middle button draws no band
    QVERIFY(CountPixels(board.canvas.Shown(), Yellow) < bigBand);
}

// The zoom factor s is the smaller of 6000 / band width and 4500 / band height, so the whole band
// stays in view. The scale becomes 1300 * s, and the band's top-left corner moves to the origin.
void MouseTest::rubberBandZoom_data()
{
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("release");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QPointF>("pinAfter");
    // The canvas is 6000 x 4500 twips; the pin sits at (1500, 1200).
    // 1000 x 375 is twice the canvas's ratio: the width decides, s = 6.
    QTest::newRow("wide band fills the width")
        << QPointF(1000, 1000) << QPointF(2000, 1375) << 7800 << QPointF(3000, 1200);
    // The corner is the smaller x and the smaller y of the two points, so both directions give
    // (1000, 1000). The pin lands at (500 * 6, 200 * 6) = (3000, 1200).
    QTest::newRow("dragged towards the top-left")
        << QPointF(2000, 1375) << QPointF(1000, 1000) << 7800 << QPointF(3000, 1200);
    // 500 x 1500: the height decides, s = 3.
    QTest::newRow("tall band fills the height")
        << QPointF(1000, 1000) << QPointF(1500, 2500) << 3900 << QPointF(1500, 600);
    // s = 4500 would push the scale past its bound: only the pan to the corner remains.
    QTest::newRow("too small a band only pans")
        << QPointF(1400, 1100) << QPointF(1401, 1101) << 1300 << QPointF(100, 100);
}

void MouseTest::rubberBandZoom()
{
    QFETCH(QPointF, press);
    QFETCH(QPointF, release);
    QFETCH(int, scale);
    QFETCH(QPointF, pinAfter);
    TestBoard board;
    board.model.TopPins = {MakePin(1500, 1200, QStringLiteral("U1"), 1, QStringLiteral("A"))};
    Viewer& v = board.viewer;
    CanvasMouseMove(v, 0, press.x(), press.y());
    CanvasMouseDown(v, Right, press.x(), press.y());
    CanvasMouseMove(v, Right, release.x(), release.y());
    CanvasMouseUp(v, Right, release.x(), release.y());
    QCOMPARE(board.model.BoardScale, scale);
    // Positions are fractional and may carry rounding from the pan and the scaling, so they get a
    // small tolerance; the scale is an integer and must match exactly.
    QVERIFY(qAbs(board.model.TopPins[0].x - pinAfter.x()) < 1e-3);
    QVERIFY(qAbs(board.model.TopPins[0].y - pinAfter.y()) < 1e-3);
    QCOMPARE(CountPixels(board.canvas.Shown(), Yellow), 0);
    QCOMPARE(board.model.TopPinMarks, QString()); // a band is never a click
}

void MouseTest::flatRubberBandLeavesNoBand_data()
{
    QTest::addColumn<QPointF>("release");
    QTest::newRow("zero width") << QPointF(1000, 2000);
    QTest::newRow("zero height") << QPointF(2500, 1000);
}

// A band without width or height has no finite ratio to zoom by, so scale and pins must stay as
// they are. The line drawn during the drag still has to vanish at the release.
void MouseTest::flatRubberBandLeavesNoBand()
{
    QFETCH(QPointF, release);
    TestBoard board;
    board.model.TopPins = {MakePin(1500, 1200, QStringLiteral("U1"), 1, QStringLiteral("A"))};
    Viewer& v = board.viewer;
    CanvasMouseMove(v, 0, 1000, 1000);
    CanvasMouseDown(v, Right, 1000, 1000);
    CanvasMouseMove(v, Right, release.x(), release.y());
    QVERIFY(CountPixels(board.canvas.Shown(), Yellow) > 0);
    // Set by hand to show that the release clears the flag on this path too. The flag belongs to
    // the release that closes a double click, so one left set would reach into the next click.
    board.model.AfterDoubleClick = true;
    CanvasMouseUp(v, Right, release.x(), release.y());
    QCOMPARE(board.model.BoardScale, 1300);
    QCOMPARE(board.model.TopPins[0].x, 1500.0);
    QCOMPARE(CountPixels(board.canvas.Shown(), Yellow), 0);
    QVERIFY(!board.model.AfterDoubleClick);
}

// The middle button draws no band, yet its release at the press point must do the same as that of
// the right button.
void MouseTest::rightClickShowsTheNetOfTheNail_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("right") << Right;
    QTest::newRow("middle") << Middle;
}

// With the function on, the click drops the old nail marks, marks the nail under the pointer and
// lists that nail's net. Marks on pins are kept, even in another colour such as 12.
void MouseTest::rightClickShowsTheNetOfTheNail()
{
    QFETCH(int, button);
    TestBoard board;
    PinBoard(board);
    board.model.TopPins[3].layer = 0; // held on both sides, so listed twice
    board.model.BottomPins = {MakePin(1000, 1000, QStringLiteral("U1"), 2, QStringLiteral("GND"), 0)};
    board.model.TopNails = {MakeNail(2000, 2000, QStringLiteral("TP1"), QStringLiteral("A")),
                            MakeNail(2500, 2000, QStringLiteral("TP2"), QStringLiteral("GND"))};
    board.model.TopNails[0].colour = 13;
    board.model.TopNailMarks = QStringLiteral(" 0");
    board.model.TopPins[0].colour = 12;
    board.model.TopPinMarks = QStringLiteral(" 0");
    board.viewer.enableRightMouse = true;

    Click(board.viewer, button, 2500, 2000);
    QCOMPARE(board.model.TopNailMarks, QStringLiteral(" 1"));
    QCOMPARE(board.model.TopNails[0].colour, int16_t(7));
    QCOMPARE(board.model.TopNails[1].colour, int16_t(10));
    QCOMPARE(board.model.TopPinMarks, QStringLiteral(" 0"));
    QCOMPARE(board.model.TopPins[0].colour, int16_t(12));
    auto* window = qobject_cast<frmNailDetail*>(board.viewer.NailDetailWindow.get());
    QVERIFY(window);
    QCOMPARE(window->labNet->text(), QStringLiteral("Net:GND"));
    QStringList rows;
    for (int i = 0; i < window->lstDetail->count(); ++i)
        rows << window->lstDetail->item(i)->text();
    // GND matches pin 3 on the top, its twin on the bottom and nail TP2. Pins come first and nails
    // last.
    QCOMPARE(rows, (QStringList{"U1.2", "U1.2", "TP2"}));

    Click(board.viewer, button, 2000, 2000); // the other nail refills the same window
    QCOMPARE(qobject_cast<frmNailDetail*>(board.viewer.NailDetailWindow.get()), window);
    QCOMPARE(board.model.TopNailMarks, QStringLiteral(" 0"));
    QCOMPARE(window->labNail->text(), QStringLiteral("Nail:TP1"));
    rows.clear();
    for (int i = 0; i < window->lstDetail->count(); ++i)
        rows << window->lstDetail->item(i)->text();
    // Net A belongs to R1's pin 1 and to TP1. Rows left from the GND list would show up here, so
    // this also checks that the list is emptied before it is filled.
    QCOMPARE(rows, (QStringList{"R1.1", "TP1"}));
}

// Without a marked nail there is no net to list, so no window opens. The click has changed marks
// all the same, and the picture must follow them.
void MouseTest::rightClickOnNoNailStillRedraws()
{
    TestBoard board;
    PinBoard(board);
    board.model.BoardScale = 13000; // markers of 100 twips, easy to see
    board.model.TopNails = {MakeNail(2500, 2000, QStringLiteral("TP2"), QStringLiteral("GND"))};
    board.model.TopNails[0].colour = 10;
    board.model.TopNailMarks = QStringLiteral(" 0");
    board.viewer.enableRightMouse = true;
    Viewer& v = board.viewer;
    CanvasMouseMove(v, 0, 1000, 1000);
    CanvasMouseDown(v, Right, 1000, 1000);
    // Set between press and release, so that it is the release that has to clear it.
    board.model.AfterDoubleClick = true;
    CanvasMouseUp(v, Right, 1000, 1000);

    // The pin under the pointer was toggled and the nail marks cleared: both show at once.
    QCOMPARE(board.model.TopPinMarks, QStringLiteral(" 3"));
    QCOMPARE(board.model.TopNailMarks, QString());
    QVERIFY(!board.viewer.NailDetailWindow);
    QVERIFY(!board.model.AfterDoubleClick);
    // Both pictures are converted to one pixel format before the comparison, because QImage also
    // takes the format into account.
    const QImage shown = board.canvas.Shown();
    QVERIFY(CountPixels(shown, LightGreen) > 0);
    // Nothing of the press image lies behind the picture any more.
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
             board.canvas.Image().convertToFormat(QImage::Format_RGB32));
}

// The switch enableRightMouse keeps its default here, which is off. The click lands right on the
// nail, yet neither toggles it nor clears the list: it keeps colour 13 and its entry.
void MouseTest::rightClickWithFunctionOffOnlyRedraws()
{
    TestBoard board;
    PinBoard(board);
    board.model.TopNails = {MakeNail(2500, 2000, QStringLiteral("TP2"), QStringLiteral("GND"))};
    board.model.TopNails[0].colour = 13;
    board.model.TopNailMarks = QStringLiteral(" 0");
    board.model.AfterDoubleClick = true;
    Click(board.viewer, Right, 2500, 2000);
    QCOMPARE(board.model.TopNailMarks, QStringLiteral(" 0"));
    QCOMPARE(board.model.TopNails[0].colour, int16_t(13));
    QVERIFY(!board.viewer.NailDetailWindow);
    QVERIFY(!board.model.AfterDoubleClick);
}

void MouseTest::doubleClick_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("pinMarks");
    // The left double click's first click toggles the pin; its closing release does not.
    QTest::newRow("left zooms in") << Left << 2600 << " 0";
    // The right button's function is off here, so the first click marks nothing and the list stays
    // empty.
    QTest::newRow("right zooms out") << Right << 650 << "";
}

void MouseTest::doubleClick()
{
    QFETCH(int, button);
    QFETCH(int, scale);
    QFETCH(QString, pinMarks);
    TestBoard board;
    board.model.TopPins = {MakePin(1000, 1000, QStringLiteral("U1"), 1, QStringLiteral("A")),
                           MakePin(2000, 1500, QStringLiteral("U1"), 2, QStringLiteral("B"))};
    Viewer& v = board.viewer;
    Click(v, button, 1000, 1000);
    // Qt sends a double click in place of the second press, so the order is press, release, double
    // click, release. The call names no button, so the zoom direction has to come from the click
    // before it.
    CanvasDoubleClick(v);
    QVERIFY(board.model.AfterDoubleClick);
    CanvasMouseUp(v, button, 1000, 1000);
    QVERIFY(!board.model.AfterDoubleClick);
    QCOMPARE(board.model.BoardScale, scale);
    QCOMPARE(board.model.TopPins[0].x, 1000.0); // the point under the pointer stays
    const double factor = scale / 1300.0;
    // The zoom is centred on the pointer at 1000. The pin that was 1000 twips away lands at 1000 +
    // 2000 = 3000 for the left button and at 1000 + 500 = 1500 for the right one.
    QCOMPARE(board.model.TopPins[1].x, 1000 + 1000 * factor);
    QCOMPARE(board.model.TopPinMarks, pinMarks);
}

// The flag must be set before the call, which redraws the board according to it. The second call
// must start from a fresh picture, or the old name would remain.
void MouseTest::showPartNameRedraws()
{
    TestBoard board;
    board.model.TopParts = {MakeBox(1000, 1000, 3000, 2000, QStringLiteral("U1"))};
    board.viewer.showPartNames = true;
    ShowPartNameClicked(board.viewer);
    QVERIFY(CountPixels(board.canvas.Image(), Yellow) > 0); // the unmarked box's name
    board.viewer.showPartNames = false;
    ShowPartNameClicked(board.viewer);
    QCOMPARE(CountPixels(board.canvas.Image(), Yellow), 0);
}

// A class with Q_OBJECT defined in a .cpp file needs its moc output included after it; without
// that the meta-object code is missing at link time.
QTEST_MAIN(MouseTest)
#include "mouse_test.moc"

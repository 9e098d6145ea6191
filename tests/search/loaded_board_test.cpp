// SPDX-License-Identifier: GPL-3.0-or-later
// The keys, the right click and the finds on a board written to a file and loaded, as
// the window does it: every array as the loader fills it, layer-0 pins on both sides.
#include "board/board_loader.h"
#include "display/view_transform.h"
#include "interaction/keys.h"
#include "interaction/mouse.h"
#include "interaction/nail_detail_window.h"
#include "tests/board/board_fixtures.h"
#include "tests/interaction/test_board.h"
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTest>

namespace {

// 593 x 409 pixels at 96 dpi: 8895 x 6135 twips.
struct LoadedBoard : TestBoard {
    // Follows the order of the window's load: the canvas gets its size first, because both the
    // load and the centring pan read it, and the pan comes last because it is worked out from the
    // loaded model.
    explicit LoadedBoard(const QTemporaryDir& dir)
    {
        canvas.SetPixelSize(593, 409);
        model = BoardModel{};
        const QString path = WriteBoard(dir, QStringLiteral("example"), ExampleBoard());
        // Kept in a member for the test body to check: a QVERIFY here would return from the
        // constructor only, and the test would carry on.
        loaded = LoadBoard(model, path, canvas.Width(), canvas.Height(), dialogs);
        const CentringOffsets pan = CentringPan(model, canvas.Width(), canvas.Height());
        PanBy(viewer, pan.dx, pan.dy);
        viewer.commandsEnabled = true;
    }
    bool loaded = false;
};

// Sends the key through a real QKeyEvent and VirtualKeyCode, so the tests cover the key
// translation too and need no focused widget.
void Key(Viewer& viewer, Qt::Key key)
{
    const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    FormKeyDown(viewer, VirtualKeyCode(event));
}

// Pans and zooms move the stored points themselves, so a record's coordinates compare directly
// with the canvas. The margin of 0.01 absorbs rounding.
bool AtCanvasCentre(const TestBoard& board, double x, double y)
{
    return qAbs(x - board.canvas.Width() / 2) < 0.01 && qAbs(y - board.canvas.Height() / 2) < 0.01;
}

} // namespace

class LoadedBoardTest : public QObject
{
    Q_OBJECT
private slots:
    // When this fails, Qt Test skips the test functions, so none of them writes to a missing
    // directory.
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void rightClickListsTheNet();
    void findsByKey();
    void findNetMarksBothSides();

private:
    QTemporaryDir dir_;
};

void LoadedBoardTest::rightClickListsTheNet()
{
    LoadedBoard board(dir_);
    QVERIFY(board.loaded);
    board.viewer.enableRightMouse = true;
    // TP1 lies on the pin U1.1: both are marked, and the list holds the net GND.
    const float x = float(board.model.TopNails[0].x);
    const float y = float(board.model.TopNails[0].y);
    // Button 0 is a plain move and 2 the right button. The move puts the pointer on the nail
    // before the press, as a real mouse would.
    CanvasMouseMove(board.viewer, 0, x, y);
    CanvasMouseDown(board.viewer, 2, x, y);
    CanvasMouseUp(board.viewer, 2, x, y);
    QCOMPARE(board.model.TopNailMarks, QStringLiteral(" 0"));
    QCOMPARE(board.model.TopPinMarks, QStringLiteral(" 0"));
    // The cast gives null when no window was made or it is of another class, hence the check
    // before its members are read.
    auto* window = qobject_cast<frmNailDetail*>(board.viewer.NailDetailWindow.get());
    QVERIFY(window);
    QCOMPARE(window->labNail->text(), QStringLiteral("Nail:TP1"));
    QStringList rows;
    for (int i = 0; i < window->lstDetail->count(); ++i)
        rows << window->lstDetail->item(i)->text();
    // Order and repeats both count: the top pins U1.1 and J1.A, then the bottom pins R1.1 and
    // J1.A, then the nails. J1.A stands twice because a layer-0 pin is stored on both sides.
    QCOMPARE(rows, (QStringList{"U1.1", "J1.A", "R1.1", "J1.A", "TP1", "TP2"}));
}

void LoadedBoardTest::findsByKey()
{
    LoadedBoard board(dir_);
    QVERIFY(board.loaded);
    BoardModel& m = board.model;

    // The answer must be queued before the key is sent, since the find asks for it while the key
    // is handled. The lower case checks that case is ignored.
    board.dialogs.findAnswers.push_back({QStringLiteral("u1.2"), QString(), QString()});
    Key(board.viewer, Qt::Key_P);
    QCOMPARE(board.dialogs.shown.back().text,
             QStringLiteral("Please Input PartName and Pin Number e.g. \uFF1AU1.1"));
    QCOMPARE(m.TopPinMarks, QStringLiteral(" 1"));
    QCOMPARE(m.BoardScale, 4000);
    QVERIFY(AtCanvasCentre(board, m.TopPins[1].x, m.TopPins[1].y));
    QCOMPARE(board.viewer.statusText, QStringLiteral("Part:U1  Number:2 Name:2 Net:VCC"));

    board.dialogs.inputAnswers.push_back(QStringLiteral("r1"));
    Key(board.viewer, Qt::Key_C);
    // The new find must first drop the pin mark left by the one before.
    QCOMPARE(m.TopPinMarks, QString());
    // The expected part list has no leading space, unlike the pin and nail lists such as " 1".
    QCOMPARE(m.BottomPartMarks, QStringLiteral("0"));
    QVERIFY(!m.ShowingTop);
    const PartBox& r1 = m.BottomParts[0];
    QVERIFY(AtCanvasCentre(board, (r1.x1 + r1.x2) / 2, (r1.y1 + r1.y2) / 2));

    board.dialogs.findAnswers.push_back({QStringLiteral("tp1"), QStringLiteral("$"), QStringLiteral("$")});
    Key(board.viewer, Qt::Key_A);
    QCOMPARE(board.dialogs.shown.back().text, QStringLiteral("Please Input Nail Name e.g. \uFF1ATP1"));
    QCOMPARE(m.BottomPartMarks, QString());
    QCOMPARE(m.TopNailMarks, QStringLiteral(" 0"));
    QCOMPARE(m.TopNails[0].colour, int16_t(13));
    QVERIFY(m.ShowingTop); // turned back to the nail's side
    QVERIFY(AtCanvasCentre(board, m.TopNails[0].x, m.TopNails[0].y));
    QCOMPARE(board.viewer.statusText, QStringLiteral("Nail:TP1 Net:GND Type:P75  Grid:A1"));
}

void LoadedBoardTest::findNetMarksBothSides()
{
    LoadedBoard board(dir_);
    QVERIFY(board.loaded);
    BoardModel& m = board.model;
    // Taken before the find, to show below that finding a net leaves the zoom alone.
    const int fitted = m.BoardScale;
    Key(board.viewer, Qt::Key_Space); // the bottom side shown; the find must not turn it
    board.dialogs.inputAnswers.push_back(QStringLiteral("gnd"));
    Key(board.viewer, Qt::Key_N);
    QCOMPARE(m.TopPinMarks, QStringLiteral(" 0 2"));
    QCOMPARE(m.BottomPinMarks, QStringLiteral(" 0 2"));
    QCOMPARE(m.TopNailMarks, QStringLiteral(" 0"));
    QCOMPARE(m.BottomNailMarks, QStringLiteral(" 0"));
    QCOMPARE(m.TopPins[2].colour, int16_t(10));
    QCOMPARE(m.BottomPins[2].colour, int16_t(10));
    // Pin 1 is U1.2 on VCC, so it must keep the plain colour between two marked neighbours.
    QCOMPARE(m.TopPins[1].colour, int16_t(7));
    QVERIFY(!m.ShowingTop);
    QCOMPARE(m.BoardScale, fitted);
    QCOMPARE(board.viewer.statusText, QStringLiteral("Net:GND"));

    Key(board.viewer, Qt::Key_Escape);
    // The joined text is empty only if all four lists are.
    QCOMPARE(m.TopPinMarks + m.BottomPinMarks + m.TopNailMarks + m.BottomNailMarks, QString());
    // Clearing the list is not enough: the record must get its plain colour back as well.
    QCOMPARE(m.TopPins[2].colour, int16_t(7));
}

QTEST_MAIN(LoadedBoardTest)
#include "loaded_board_test.moc"

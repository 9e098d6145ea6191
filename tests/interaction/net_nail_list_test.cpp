// SPDX-License-Identifier: GPL-3.0-or-later
// The net nail list window: what it lists, in which order, and that it is kept and refilled.
#include "interaction/nail_detail_window.h"
#include "interaction/net_nail_list.h"
#include "tests/interaction/test_board.h"
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Reads the rows from top to bottom, so that a comparison checks their order and their repeats
// along with their texts.
QStringList Rows(const frmNailDetail& window)
{
    QStringList rows;
    for (int i = 0; i < window.lstDetail->count(); ++i)
        rows << window.lstDetail->item(i)->text();
    return rows;
}

// Returns null when there is no window or it has another type, which is why the tests verify the
// result before using it. The pointer does not own the window and is of no use once the window is
// deleted.
frmNailDetail* Window(Viewer& viewer)
{
    return qobject_cast<frmNailDetail*>(viewer.NailDetailWindow.get());
}

// Spreads the net GND over pins and nails of both sides, with near misses such as "gnd" and "GND "
// among them. A pin given a name is listed by it, as in "U1.A1", and one without a name by its
// number, as in "C5.2".
void NetBoard(TestBoard& board)
{
    BoardModel& m = board.model;
    m.TopPins = {MakePin(100, 100, QStringLiteral("U1"), 1, QStringLiteral("GND"), 1, QStringLiteral("A1")),
                 MakePin(200, 100, QStringLiteral("U1"), 2, QStringLiteral("gnd")),
                 MakePin(300, 100, QStringLiteral("J1"), 4, QStringLiteral("GND"), 0)};
    m.BottomPins = {MakePin(300, 100, QStringLiteral("J1"), 4, QStringLiteral("GND"), 0),
                    MakePin(400, 100, QStringLiteral("C5"), 2, QStringLiteral("GND"), 2)};
    m.TopNails = {MakeNail(500, 500, QStringLiteral("TP1"), QStringLiteral("VCC")),
                  MakeNail(600, 500, QStringLiteral("TP2"), QStringLiteral("GND"))};
    m.BottomNails = {MakeNail(700, 500, QStringLiteral("TP9"), QStringLiteral("GND")),
                     MakeNail(800, 500, QStringLiteral("TP10"), QStringLiteral("GND "))};
}

} // namespace

// The tests set a mark list by hand and call ShowNetNails, which takes the nail from the list of
// the side being shown. The window is then read through its public widgets.
class NetNailListTest : public QObject
{
    Q_OBJECT
private slots:
    void listsPinsThenNailsOfTheExactNet();
    void netWithoutPinsAndEmptyNet_data();
    void netWithoutPinsAndEmptyNet();
    void secondNailRefillsTheSameWindow();
    void mainWindowOwnsTheList();
    void blankMarkListOpensNothing();
    void windowLayout();
    void escapeAndEnterClose_data();
    void escapeAndEnterClose();
};

void NetNailListTest::listsPinsThenNailsOfTheExactNet()
{
    TestBoard board;
    NetBoard(board);
    // Index 1 is TP2, whose net GND selects the rows. They come in the order top pins, bottom
    // pins, top nails, bottom nails, so TP9 is listed although the top side is showing.
    board.model.TopNailMarks = QStringLiteral(" 1");
    ShowNetNails(board.viewer);
    frmNailDetail* window = Window(board.viewer);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    QCOMPARE(window->labNail->text(), QStringLiteral("Nail:TP2"));
    QCOMPARE(window->labNet->text(), QStringLiteral("Net:GND"));
    // The layer-0 pin J1.4 stands once per side; "gnd" and "GND " are other nets.
    QCOMPARE(Rows(*window), (QStringList{"U1.A1", "J1.4", "J1.4", "C5.2", "TP2", "TP9"}));
    QCOMPARE(board.model.TopNailMarks, QStringLiteral(" 1")); // lists, never marks
}

void NetNailListTest::netWithoutPinsAndEmptyNet_data()
{
    QTest::addColumn<QString>("net");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("a net with no pins lists only nails") << "VCC" << QStringList{"TP1"};
    // The default elements of empty arrays have an empty net: "." for a pin, "" for a nail.
    QTest::newRow("an empty net lists the default elements") << "" << QStringList{".", "TP1", ""};
}

void NetNailListTest::netWithoutPinsAndEmptyNet()
{
    QFETCH(QString, net);
    QFETCH(QStringList, rows);
    TestBoard board; // pins and bottom nails hold their default elements only
    board.model.TopNails = {MakeNail(500, 500, QStringLiteral("TP1"), net)};
    board.model.TopNailMarks = QStringLiteral(" 0");
    // This replaces the default top pin with one on another net, so the "." row can come just from
    // the bottom side.
    board.model.TopPins = {MakePin(100, 100, QStringLiteral("U1"), 1, QStringLiteral("GND"))};
    ShowNetNails(board.viewer);
    QVERIFY(Window(board.viewer));
    QCOMPARE(Rows(*Window(board.viewer)), rows);
}

void NetNailListTest::secondNailRefillsTheSameWindow()
{
    TestBoard board;
    NetBoard(board);
    board.model.TopNailMarks = QStringLiteral(" 1");
    ShowNetNails(board.viewer);
    frmNailDetail* first = Window(board.viewer);
    QVERIFY(first);

    // With the bottom side showing, " 1" now means TP10 and not TP2. The net "GND " with its
    // trailing blank matches TP10 alone, so a single row also proves that the earlier rows are
    // gone.
    board.model.ShowingTop = false;
    board.model.TopNailMarks.clear();
    board.model.BottomNailMarks = QStringLiteral(" 1");
    ShowNetNails(board.viewer);
    QCOMPARE(Window(board.viewer), first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->labNail->text(), QStringLiteral("Nail:TP10"));
    QCOMPARE(first->labNet->text(), QStringLiteral("Net:GND "));
    QCOMPARE(Rows(*first), (QStringList{"TP10"}));

    // Closing must hide the window and not delete it, as the same pointer is used again below.
    first->cmdClose->click();
    QVERIFY(!first->isVisible());
    board.model.BottomNailMarks = QStringLiteral(" 0");
    ShowNetNails(board.viewer); // a closed window is kept and shown again
    QCOMPARE(Window(board.viewer), first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->labNail->text(), QStringLiteral("Nail:TP9"));
}

// The main window owns the list as its parent: when it goes, the list goes with it, once,
// and the viewer no longer points at it.
void NetNailListTest::mainWindowOwnsTheList()
{
    TestBoard board;
    NetBoard(board);
    auto* owner = new QWidget;
    board.viewer.owner = owner;
    board.model.TopNailMarks = QStringLiteral(" 1");
    ShowNetNails(board.viewer);
    // A QPointer turns null when its object is deleted, so it can be checked after the owner is
    // gone, where a plain pointer would dangle.
    QPointer<frmNailDetail> window = Window(board.viewer);
    QVERIFY(window);
    QCOMPARE(window->parentWidget(), owner);
    delete owner;
    QVERIFY(!window);
    QVERIFY(!board.viewer.NailDetailWindow);
}

void NetNailListTest::blankMarkListOpensNothing()
{
    TestBoard board;
    NetBoard(board);
    // A list of blanks holds no index although the string is not empty, so a test for an empty
    // string would not be enough.
    board.model.TopNailMarks = QStringLiteral("  ");
    board.model.BottomNailMarks = QStringLiteral(" 0"); // the side not shown is not read
    ShowNetNails(board.viewer);
    QVERIFY(!board.viewer.NailDetailWindow);
}

void NetNailListTest::windowLayout()
{
    frmNailDetail window;
    // There are 1440 twips to the inch. At 96 dpi a pixel is 15 twips, so the window measures 265
    // x 368 pixels and the list starts at (8, 40) with a size of 241 x 277.
    const double perTwip = window.logicalDpiX() / 1440.0;
    QCOMPARE(window.windowTitle(), QStringLiteral("Nail Detail"));
    QCOMPARE(window.size(), QSize(qRound(3975 * perTwip), qRound(5520 * perTwip)));
    QCOMPARE(window.lstDetail->geometry(), QRect(qRound(120 * perTwip), qRound(600 * perTwip),
                                                 qRound(3615 * perTwip), qRound(4155 * perTwip)));
    QCOMPARE(window.cmdClose->text(), QStringLiteral("&Close"));
    QVERIFY(window.cmdClose->isDefault());
    QVERIFY(window.lstDetail->geometry().bottom() < window.cmdClose->geometry().top());
}

void NetNailListTest::escapeAndEnterClose_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

void NetNailListTest::escapeAndEnterClose()
{
    QFETCH(int, key);
    TestBoard board;
    NetBoard(board);
    board.model.TopNailMarks = QStringLiteral(" 1");
    ShowNetNails(board.viewer);
    frmNailDetail* window = Window(board.viewer);
    QVERIFY(window);
    window->activateWindow();
    // The key goes to the list, which holds the focus, so the window must close on a key that
    // arrives at a child widget.
    window->lstDetail->setFocus();
    QTest::keyClick(window->lstDetail, Qt::Key(key));
    QVERIFY(!window->isVisible());
    // Closing by key must keep the window for the next call, just as the button does.
    QCOMPARE(Window(board.viewer), window);
}

QTEST_MAIN(NetNailListTest)
#include "net_nail_list_test.moc"

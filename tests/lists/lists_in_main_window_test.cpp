// SPDX-License-Identifier: GPL-3.0-or-later
// The Lists window as the main window opens it: the menu item and the key L, once a
// board is loaded; its rows follow each new board and stay when a load fails; a row
// activated shows its find on the main window.
#include "lists/board_list_models.h"
#include "lists/lists_window.h"
#include "tests/desktop/shown_form.h"
#include "tests/lists/lists_board.h"
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

QStringList Parts(const ListsWindow& lists)
{
    QStringList names;
    for (int row = 0; row < lists.parts.model->rowCount(); ++row)
        names << lists.parts.model->index(row, 0).data().toString();
    return names;
}

// The main window with the board at `path` open and its Lists window shown.
ListsWindow* OpenLists(Form1& form, const QString& path)
{
    form.OpenBoard(path);
    form.ShowLists();
    return form.findChild<ListsWindow*>();
}

} // namespace

class ListsInMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void keyAndMenuOpenTheWindowOnceABoardIsLoaded();
    void rowsFollowTheBoard();
    void activatedRowShowsOnTheMainWindow();
    void keysInTheListsStayThere();
    void exitClosesTheLists();

private:
    QTemporaryDir dir_;
    QString board_, other_, broken_;
};

void ListsInMainWindowTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    board_ = WriteBoard(dir_, QStringLiteral("lists"), ListsBoard());
    other_ = WriteBoard(dir_, QStringLiteral("example"), ExampleBoard());
    broken_ = dir_.filePath(QStringLiteral("broken.qn"));
    QFile broken(broken_);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a board\n");
}

void ListsInMainWindowTest::keyAndMenuOpenTheWindowOnceABoardIsLoaded()
{
    ShownForm s;
    Form1& f = *s.form;
    QCOMPARE(f.mnuBoard->title(), QStringLiteral("&Board"));
    QVERIFY(!f.mnuLists->isEnabled());
    PressOnMainWindow(f, Qt::Key_L);
    QVERIFY(!f.findChild<ListsWindow*>());

    f.OpenBoard(board_);
    QVERIFY(f.mnuLists->isEnabled());
    PressOnMainWindow(f, Qt::Key_L);
    auto* lists = f.findChild<ListsWindow*>();
    QVERIFY(lists);
    QVERIFY(QTest::qWaitForWindowExposed(lists));
    QCOMPARE(lists->windowTitle(), QStringLiteral("Lists"));
    QVERIFY(lists->isWindow());
    QCOMPARE(lists->parentWidget(), &f);
    QCOMPARE(Parts(*lists), (QStringList{"C9", "J1", "K1", "R1", "U1", "u2"}));

    // Modeless: the main window's commands go on while the list is open.
    QVERIFY(!lists->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(f.viewer().model.ShowingTop);
    f.mnuTurn->trigger();
    QVERIFY(!f.viewer().model.ShowingTop);
    QVERIFY(lists->isVisible());

    // Esc closes it and the keys go back to the main window.
    QVERIFY(QTest::qWaitForWindowActive(lists));
    QTest::keyClick(lists->parts.filter, Qt::Key_Escape);
    QVERIFY(!lists->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), &f);
    f.mnuLists->trigger();
    QVERIFY(lists->isVisible());
    QCOMPARE(f.findChildren<ListsWindow*>().size(), 1);
}

void ListsInMainWindowTest::rowsFollowTheBoard()
{
    ShownForm s;
    Form1& f = *s.form;
    ListsWindow* lists = OpenLists(f, board_);
    QVERIFY(lists);

    f.OpenBoard(other_);
    QCOMPARE(Parts(*lists), (QStringList{"J1", "R1", "U1"}));
    QCOMPARE(lists->lblCoverage->text(),
             QStringLiteral("1 net with two or more pins, 1 reached by a nail: 100.0 %"));

    f.OpenBoard(broken_);
    QCOMPARE(s.dialogs.messages().size(), 1);
    QCOMPARE(Parts(*lists), (QStringList{"J1", "R1", "U1"}));
    QCOMPARE(lists->lblCoverage->text(),
             QStringLiteral("1 net with two or more pins, 1 reached by a nail: 100.0 %"));
}

void ListsInMainWindowTest::activatedRowShowsOnTheMainWindow()
{
    ShownForm s;
    Form1& f = *s.form;
    ListsWindow* lists = OpenLists(f, board_);
    QVERIFY(lists);
    lists->tabs->setCurrentIndex(1);
    QTest::keyClicks(lists->nets.filter, QStringLiteral("GND"));
    QTest::keyClick(lists->nets.filter, Qt::Key_Return);
    QTest::keyClick(lists->nets.table, Qt::Key_Return);
    QCOMPARE(f.stbPanel1->text(), QStringLiteral("Net:GND"));
    QVERIFY(!f.viewer().model.TopPinMarks.isEmpty());
}

void ListsInMainWindowTest::keysInTheListsStayThere()
{
    ShownForm s;
    Form1& f = *s.form;
    ListsWindow* lists = OpenLists(f, board_);
    QVERIFY(lists);
    QVERIFY(QTest::qWaitForWindowActive(lists));
    QTest::keyClick(lists->parts.filter, Qt::Key_Return);
    QTest::keyClick(lists->parts.table, Qt::Key_Return); // C9: the board turns to its side
    const QString marks = f.viewer().model.BottomPartMarks;
    const int32_t scale = f.viewer().model.BoardScale;
    QVERIFY(!marks.trimmed().isEmpty());

    // Keys as the platform hands them to the Lists window: letters that are commands on
    // the main window, = to zoom, Space to turn, and Esc that would clear the marks there.
    lists->parts.filter->setFocus();
    for (const Qt::Key key : {Qt::Key_C, Qt::Key_N, Qt::Key_A, Qt::Key_Equal, Qt::Key_Space})
        QTest::keyClick(lists->windowHandle(), key);
    QCOMPARE(lists->parts.filter->text(), QStringLiteral("cna= "));
    QTest::keyClick(lists->windowHandle(), Qt::Key_Escape);
    QVERIFY(!lists->isVisible());
    QVERIFY(s.dialogs.shown.empty());
    QCOMPARE(f.viewer().model.BottomPartMarks, marks);
    QCOMPARE(f.viewer().model.BoardScale, scale);
    QVERIFY(!f.viewer().model.ShowingTop);
}

void ListsInMainWindowTest::exitClosesTheLists()
{
    ShownForm s;
    ListsWindow* lists = OpenLists(*s.form, board_);
    QVERIFY(lists && lists->isVisible());
    s.form->mnuFileExit->trigger();
    QVERIFY(!lists->isVisible());
}

QTEST_MAIN(ListsInMainWindowTest)
#include "lists_in_main_window_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The Lists window as the main window opens it: the menu item and the key L, once a
// board is loaded; its rows follow each new board and stay when a load fails; a row
// activated shows its find on the main window.
#include "lists/board_list_models.h"
#include "lists/lists_window.h"
#include "platform/qt_dialogs.h"
#include "tests/desktop/shown_form.h"
#include "tests/lists/lists_board.h"
#include "tests/support/when_modal.h"
#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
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
    void saveDialogsBelongToTheLists_data();
    void saveDialogsBelongToTheLists();
    void opensBesideOrOverTheMainWindow_data();
    void opensBesideOrOverTheMainWindow();
    void keepsThePlaceItWasMovedTo();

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

void ListsInMainWindowTest::saveDialogsBelongToTheLists_data()
{
    QTest::addColumn<QString>("answer"); // the file chosen; empty: cancelled
    QTest::newRow("cancelled") << QString();
    QTest::newRow("saved") << QStringLiteral("nets.csv");
    QTest::newRow("not saved: the message box too") << QStringLiteral("gone/nets.csv");
}

// The real dialogs, as the program has them: the file dialog (and the message of a save
// that fails) open over the Lists window, and once they close the Lists window is in
// front again with the keyboard on the button that opened them.
void ListsInMainWindowTest::saveDialogsBelongToTheLists()
{
    QFETCH(QString, answer);
    QTemporaryDir dir;
    QtDialogs dialogs;
    Form1 form(dialogs, {QStringLiteral("quillon")}, 96);
    dialogs.SetOwner(&form);
    form.resize(1000, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ListsWindow* lists = OpenLists(form, board_);
    QVERIFY(lists);
    QVERIFY(QTest::qWaitForWindowActive(lists));
    lists->tabs->setCurrentIndex(1);

    QStringList parents; // the window each dialog opened over
    WhenModal([&](QWidget* modal) {
        parents << modal->parentWidget()->objectName();
        auto* box = qobject_cast<QFileDialog*>(modal);
        QVERIFY(box);
        if (answer.isEmpty()) {
            box->reject();
            return;
        }
        if (answer.contains(QLatin1Char('/')))
            WhenModal([&](QWidget* message) {
                parents << message->parentWidget()->objectName();
                QVERIFY(qobject_cast<QMessageBox*>(message));
            });
        box->selectFile(dir.filePath(answer));
        static_cast<QDialog*>(box)->accept();
    });
    QTest::mouseClick(lists->nets.cmdSave, Qt::LeftButton);

    // Over the window the Lists are in: the main window, where they are docked.
    QCOMPARE(parents, QStringList(answer.contains(QLatin1Char('/')) ? 2 : 1, lists->window()->objectName()));
    if (!answer.isEmpty())
        QCOMPARE(QFileInfo::exists(dir.filePath(answer)), answer == QLatin1String("nets.csv"));
    QTRY_COMPARE(QApplication::activeWindow(), lists->window());
    QCOMPARE(QGuiApplication::focusWindow(), lists->window()->windowHandle());
    QCOMPARE(QApplication::focusWidget(), lists->nets.cmdSave);
    // The next key is the list's: R, which would rotate the board on the main window.
    const bool rotated = form.viewer().model.RotationFlag;
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_R);
    QCOMPARE(form.viewer().model.RotationFlag, rotated);
}

void ListsInMainWindowTest::opensBesideOrOverTheMainWindow_data()
{
    // The main window's frame: its left and right edges, given as the room they leave on
    // the screen in parts of the Lists window's width (below 0: beyond the screen's edge).
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<QString>("where");
    QTest::newRow("room on the right") << 0.0 << 1.02 << "right";
    QTest::newRow("room on the left only") << 1.02 << 0.0 << "left";
    QTest::newRow("no room beside: docked at its side") << 0.15 << 0.15 << "docked";
    QTest::newRow("filling the screen") << 0.0 << 0.0 << "docked";
    QTest::newRow("larger than the screen") << -0.3 << -0.3 << "docked";
}

void ListsInMainWindowTest::opensBesideOrOverTheMainWindow()
{
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(QString, where);
    // The size the Lists window opens at, beside a narrow main window.
    QSize size;
    {
        ShownForm s;
        s.form->setGeometry(s.form->screen()->availableGeometry().adjusted(0, 0, -500, 0));
        ListsWindow* lists = OpenLists(*s.form, board_);
        QVERIFY(QTest::qWaitForWindowExposed(lists));
        QVERIFY(lists->isFloating());
        size = lists->frameGeometry().size();
        // Every column whole, and fifteen rows at least.
        QCOMPARE(lists->parts.table->horizontalScrollBar()->maximum(), 0);
        QVERIFY(lists->parts.table->viewport()->height() >= 15 * lists->parts.table->verticalHeader()->defaultSectionSize());
    }
    ShownForm s;
    Form1& f = *s.form;
    f.OpenBoard(board_);
    const QRect screen = f.screen()->availableGeometry();
    const QRect frame = f.frameGeometry(), client = f.geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    const int top = left < 0 ? screen.top() - 40 : screen.top();
    const QRect wanted(QPoint(screen.left() + int(left * size.width()), top),
                       QPoint(screen.right() - int(right * size.width()), screen.bottom() - top));
    f.setGeometry(wanted.marginsRemoved(margins));
    QTRY_COMPARE(f.frameGeometry(), wanted);

    ListsWindow* lists = OpenLists(f, board_);
    QVERIFY(QTest::qWaitForWindowExposed(lists));
    const QRect main = f.frameGeometry();
    if (where == QLatin1String("docked")) {
        QVERIFY(!lists->isFloating());
        QCOMPARE(f.dockWidgetArea(lists), Qt::RightDockWidgetArea);
        const QRect canvas(f.Picture1->mapToGlobal(QPoint(0, 0)), f.Picture1->size());
        QVERIFY(!canvas.intersects(QRect(lists->mapToGlobal(QPoint(0, 0)), lists->size())));
        QVERIFY(canvas.width() * 3 >= f.width());
        return;
    }
    const QRect placed = lists->frameGeometry();
    const QByteArray said = QStringLiteral("the Lists at %1,%2 %3x%4 by the main window at %5,%6 %7x%8")
                                .arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())
                                .arg(main.x()).arg(main.y()).arg(main.width()).arg(main.height())
                                .toUtf8();
    QVERIFY(lists->isFloating());
    QVERIFY2(screen.contains(placed), said);
    QCOMPARE(placed.size(), size); // it fits: nothing was cut off
    if (where == QLatin1String("right"))
        QVERIFY2(placed.left() == main.right() + 1 && placed.top() == main.top(), said);
    else
        QVERIFY2(placed.right() == main.left() - 1 && placed.top() == main.top(), said);
}

void ListsInMainWindowTest::keepsThePlaceItWasMovedTo()
{
    ShownForm s;
    Form1& f = *s.form;
    const QRect screen = f.screen()->availableGeometry();
    f.setGeometry(screen);
    ListsWindow* lists = OpenLists(f, board_);
    QVERIFY(QTest::qWaitForWindowExposed(lists));
    QVERIFY(!lists->isFloating());
    const QRect menuBar(f.menuBar()->mapToGlobal(QPoint(0, 0)), f.menuBar()->size());

    // Floated by the user and moved to a place of its own, closed and opened again: it
    // stays there.
    lists->setFloating(true);
    lists->resize(lists->width(), screen.height() / 2);
    const QPoint chosen(screen.left() + 20, menuBar.bottom() + 30);
    lists->move(chosen);
    QTRY_COMPARE(lists->frameGeometry().topLeft(), chosen);
    lists->close();
    f.mnuLists->trigger();
    QVERIFY(lists->isVisible() && lists->isFloating());
    QCOMPARE(lists->frameGeometry().topLeft(), chosen);

    // Moved over the menu bar, it opens again clear of it.
    lists->move(screen.left() + 20, menuBar.top());
    lists->close();
    f.mnuLists->trigger();
    QVERIFY(!lists->frameGeometry().intersects(menuBar));
    QVERIFY(screen.contains(lists->frameGeometry()));

    // Docked again at the left, it opens there again.
    f.addDockWidget(Qt::LeftDockWidgetArea, lists);
    lists->setFloating(false);
    lists->close();
    f.mnuLists->trigger();
    QVERIFY(lists->isVisible() && !lists->isFloating());
    QCOMPARE(f.dockWidgetArea(lists), Qt::LeftDockWidgetArea);
}

QTEST_MAIN(ListsInMainWindowTest)
#include "lists_in_main_window_test.moc"

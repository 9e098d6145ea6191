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
#include <QMessageBox>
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
    void saveDialogsBelongToTheLists_data();
    void saveDialogsBelongToTheLists();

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

    QCOMPARE(parents, QStringList(answer.contains(QLatin1Char('/')) ? 2 : 1, QStringLiteral("frmLists")));
    if (!answer.isEmpty())
        QCOMPARE(QFileInfo::exists(dir.filePath(answer)), answer == QLatin1String("nets.csv"));
    QTRY_COMPARE(QApplication::activeWindow(), lists);
    QCOMPARE(QGuiApplication::focusWindow(), lists->windowHandle());
    QCOMPARE(QApplication::focusWidget(), lists->nets.cmdSave);
    // The next key is the list's: R, which would rotate the board on the main window.
    const bool rotated = form.viewer().model.RotationFlag;
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_R);
    QCOMPARE(form.viewer().model.RotationFlag, rotated);
}

QTEST_MAIN(ListsInMainWindowTest)
#include "lists_in_main_window_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers find in the windows: a name for every control, menu item and
// window, and the board view's description of what is marked.
#include "compare/compare_window.h"
#include "export/export_options.h"
#include "fixture_check/fixture_check_window.h"
#include "help/frm_about.h"
#include "help/frm_help.h"
#include "interaction/nail_detail_window.h"
#include "lists/lists_window.h"
#include "platform/canvas_widget.h"
#include "search/find_dialog.h"
#include "tests/desktop/shown_form.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/window/board_fixtures.h"
#include "window/form1.h"
#include "window/marked_description.h"
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {
using Shown = ShownForm;

// Asks Qt for the object's accessible interface and returns its name, or another text such as the
// description. An object without an interface reads as "<no interface>", so a comparison fails
// with a readable value instead of following a null pointer.
QString Read(QObject* object, QAccessible::Text text = QAccessible::Name)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(text) : QStringLiteral("<no interface>");
}

// Every node below root that a screen reader would announce, as "role path" for the
// ones that carry no name.
void CollectUnnamed(QAccessibleInterface* node, const QString& path, QStringList& unnamed, int& visited)
{
    // Every node counts, also the separators and hidden ones exempted below. Callers hold the
    // count against a floor, because a walk that reached almost nothing would leave the unnamed
    // list empty too.
    ++visited;
    const QAccessible::Role role = node->role();
    // The title bar reads the window's own name, which is checked on its own.
    // A table's cells are its content, not controls, and Qt lists the top-left corner of a
    // table as a pane without a name whether it is shown or not.
    const bool tablePart = role == QAccessible::Cell || (role == QAccessible::Pane && !node->object() &&
                                                         node->parent()->role() == QAccessible::Table);
    // The exemption covers this node alone. Its children are still walked and judged by their own
    // role and state, so a control below a title bar or a table pane is not lost.
    const bool announced = role != QAccessible::Separator && role != QAccessible::TitleBar && !tablePart &&
                           !node->state().invisible;
    // A name of blanks alone counts as no name, hence the trim before the test.
    if (announced && node->text(QAccessible::Name).trimmed().isEmpty())
        unnamed.push_back(QStringLiteral("%1 (role %2)").arg(path).arg(int(role)));
    // The path grows by the child's index at each level: "Form1/2/0" is the first child of the
    // form's third child. That is how an unnamed control is found from the failure message.
    for (int i = 0; i < node->childCount(); ++i) {
        // An interface may count a child and still return null for it, so each one is tested
        // before the walk goes down.
        if (QAccessibleInterface* child = node->child(i))
            CollectUnnamed(child, path + QLatin1Char('/') + QString::number(i), unnamed, visited);
    }
}

// Builds a pin with only its part and number set, which is what the descriptions expected below
// are made of, such as "pin U1.3". The other fields keep what PinRecord gives them.
PinRecord Pin(const char* part, int16_t number)
{
    PinRecord pin;
    pin.part = QString::fromLatin1(part);
    pin.pin = number;
    return pin;
}

NailRecord Nail(const char* name)
{
    NailRecord nail;
    nail.nail = QString::fromLatin1(name);
    return nail;
}

PartBox Part(const char* name)
{
    PartBox box;
    box.name = QString::fromLatin1(name);
    return box;
}
} // namespace

// QTest runs the private slots in the order they are declared, with initTestCase first, and calls
// a slot once for each row of its _data partner. Each test builds its own windows, so a test
// leaves no marks, tabs or focus for the next. They share only the board file, which the tests
// open and do not write.
class AccessibilityTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void controlsSayWhatTheyAre_data();
    void controlsSayWhatTheyAre();
    void nothingAnnouncedGoesUnnamed();
    void namesFollowTheBoard();
    void canvasDescribesMarksAsTheUserMakesThem();
    void markedDescription_data();
    void markedDescription();
    void longMarkListsAreCounted();
    void findWindowFields();
    void netListWindow();
    void otherWindowsNameEveryControl();
    void listsWindowNamesEveryControl();
    void listsWindowByKeyboard();
    void fixtureCheckWindowNamesEveryControl();
    void fixtureCheckWindowByKeyboard();
    void compareWindowNamesEveryControlAndWalksByKeyboard();

private:
    // Owns the folder of the board file and removes it when the test object goes, so it has to
    // live as long as the tests that open the board.
    QTemporaryDir dir_;
    // Full path of the small board, set once in initTestCase. The window's name is expected to end
    // with it.
    QString small_;
};

void AccessibilityTest::initTestCase()
{
    // A failed check here makes QTest skip the test functions, so none of them runs without its
    // board file.
    QVERIFY(dir_.isValid());
    small_ = dir_.filePath(QStringLiteral("small.qn"));
    WriteSmallBoard(small_);
}

// The expected names are those of a form that has opened no board, which is why the window and the
// side label both speak of no image.
void AccessibilityTest::controlsSayWhatTheyAre_data()
{
    // The object name as findChild looks it up, apart from "Form1" and "menuBar", which the test
    // resolves by hand.
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    QTest::newRow("the window") << QStringLiteral("Form1") << QStringLiteral("Quillon: No Image");
    QTest::newRow("the canvas") << QStringLiteral("Picture1") << QStringLiteral("Board view");
    QTest::newRow("the navigator") << QStringLiteral("picNavigate") << QStringLiteral("Navigator");
    QTest::newRow("the side label") << QStringLiteral("lblTB") << QStringLiteral("Side shown: No image");
    QTest::newRow("the status text") << QStringLiteral("stbPanel1") << QStringLiteral("Status");
    QTest::newRow("the status bar") << QStringLiteral("stbBar") << QStringLiteral("Status bar");
    QTest::newRow("the menu bar") << QStringLiteral("menuBar") << QStringLiteral("Menu bar");
    QTest::newRow("part names") << QStringLiteral("chkShowPartName") << QStringLiteral("Show part names");
    QTest::newRow("right mouse") << QStringLiteral("chkEnableRightMouse")
                                 << QStringLiteral("Enable right mouse functions");
    QTest::newRow("the logo") << QStringLiteral("Image1") << QStringLiteral("Quillon logo");
}

void AccessibilityTest::controlsSayWhatTheyAre()
{
    QFETCH(QString, object);
    QFETCH(QString, name);
    Shown s;
    // findChild searches only below the form and so cannot return the form itself. The menu bar is
    // taken from its accessor, so its row does not depend on an object name.
    QObject* target = object == QLatin1String("Form1")     ? s.form.get()
                      : object == QLatin1String("menuBar") ? s.form->menuBar()
                                                           : s.form->findChild<QObject*>(object);
    // A renamed or removed control fails here under the name that was looked up, before Read is
    // handed a null object.
    QVERIFY2(target, qPrintable(object));
    QCOMPARE(Read(target), name);
}

// Walks the whole main window with a board open, then checks a few menu items by their exact text.
// The walk proves only that names exist, the list that they are the right ones.
void AccessibilityTest::nothingAnnouncedGoesUnnamed()
{
    Shown s;
    s.form->OpenBoard(small_);
    // The menus' items live in their popups; open each once so that they are built.
    for (QMenu* menu : s.form->menuBar()->findChildren<QMenu*>()) {
        menu->popup(QPoint(0, 0));
        // Hiding the menu at once keeps an open popup from standing over the next one or over the
        // walk. The items built by then stay.
        menu->hide();
    }
    QStringList unnamed;
    int visited = 0;
    CollectUnnamed(QAccessible::queryAccessibleInterface(s.form.get()), QStringLiteral("Form1"), unnamed,
                   visited);
    // Guards the check after it: without the floor, a form whose children could not be reached
    // would pass as fully named.
    QVERIFY2(visited > 20, "the walk must reach the controls and the menu items");
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));

    // The menu items by name, as a screen reader lists them.
    QStringList items;
    // The two menus are read directly from their own interfaces, one level deep, so an item inside
    // a submenu would not be in this list.
    for (QMenu* menu : {s.form->mnuFile, s.form->mnuHelp}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; i < iface->childCount(); ++i)
            items << iface->child(i)->text(QAccessible::Name);
    }
    // The list is searched for whole strings, so an item read with its access key mark, as
    // "&Open", would fail. The message prints all the items found.
    QVERIFY2(items.contains(QStringLiteral("Open")), qPrintable(items.join(QLatin1Char('|'))));
    QVERIFY(items.contains(QStringLiteral("Print")));
    QVERIFY(items.contains(QStringLiteral("Export View...")));
    QVERIFY(items.contains(QStringLiteral("Exit")));
    QVERIFY(items.contains(QStringLiteral("About Quillon...")));
}

void AccessibilityTest::namesFollowTheBoard()
{
    Shown s;
    s.form->OpenBoard(small_);
    // The name holds the full path and not just the file name, so it follows the caption when a
    // board is opened.
    QCOMPARE(Read(s.form.get()), QStringLiteral("Quillon: ") + small_);
    QCOMPARE(Read(s.form->lblTB), QStringLiteral("Side shown: TOP"));
    s.form->mnuTurn->trigger();
    // The expected name is built from the label's own text, so this test does not fix the wording
    // for the other side. Taken alone it would also pass if the turn had done nothing, and the
    // next line rules that out.
    QCOMPARE(Read(s.form->lblTB), QStringLiteral("Side shown: ") + s.form->lblTB->text());
    QVERIFY(Read(s.form->lblTB) != QStringLiteral("Side shown: TOP"));
}

// Follows the description through a whole round: nothing marked, a pin marked by a click, nothing
// again after Escape. It is read anew after each step, so a description set only once would fail.
void AccessibilityTest::canvasDescribesMarksAsTheUserMakesThem()
{
    Shown s;
    s.form->OpenBoard(small_);
    QCOMPARE(Read(s.form->Picture1, QAccessible::Description), QStringLiteral("Nothing marked"));

    // Taken from the model after the board is open, so the click lands where the pin is even if
    // the fixture moves it.
    const PinRecord& pin = s.form->viewer().model.TopPins[0];
    // Board coordinates become canvas pixels by dividing by 15 and rounding to the nearest: an x
    // of 1000 gives 66.67 and so pixel 67.
    const QPoint at(int(std::lround(pin.x / 15)), int(std::lround(pin.y / 15)));
    QTest::mouseClick(s.form->Picture1, Qt::LeftButton, {}, at);
    QCOMPARE(Read(s.form->Picture1, QAccessible::Description), QStringLiteral("Marked: pin U1.1"));
    // Only the beginning is compared, since the status text may go on after the pin number.
    QVERIFY2(Read(s.form->stbPanel1).startsWith(QStringLiteral("Status: Part:U1  Pin:1")),
             qPrintable(Read(s.form->stbPanel1)));

    // The key goes to the native window and not to the canvas, so it takes Qt's usual way through
    // the window and does not rely on the canvas having been picked by the test.
    QTest::keyClick(s.form->windowHandle(), Qt::Key_Escape);
    QCOMPARE(Read(s.form->Picture1, QAccessible::Description), QStringLiteral("Nothing marked"));
}

// Each mark column is a list of indexes into the matching record list, each led by a space, as the
// model keeps its marks. The records themselves are the same for all rows and are built in
// markedDescription.
void AccessibilityTest::markedDescription_data()
{
    QTest::addColumn<QString>("topPins");
    QTest::addColumn<QString>("bottomPins");
    QTest::addColumn<QString>("topParts");
    QTest::addColumn<QString>("topNails");
    QTest::addColumn<QString>("bottomNails");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << ""
                             << ""
                             << "Nothing marked";
    // Index 1 is the second top pin, whose number is 3, so the text shows the pin's number and not
    // its index.
    QTest::newRow("a pin") << " 1"
                           << ""
                           << ""
                           << ""
                           << ""
                           << "Marked: pin U1.3";
    // The marks are " 1 0", and pin 3 is named before pin 2. The order of the marks counts, not
    // that of the records or the pin numbers.
    QTest::newRow("pins in list order") << " 1 0"
                                        << ""
                                        << ""
                                        << ""
                                        << ""
                                        << "Marked: pin U1.3, pin U1.2";
    // Only the bottom side is spelled out. A top pin, as in the rows above, carries no side at
    // all.
    QTest::newRow("a bottom pin") << ""
                                  << " 0"
                                  << ""
                                  << ""
                                  << ""
                                  << "Marked: pin R5.1 (bottom)";
    QTest::newRow("a part") << ""
                            << ""
                            << " 0"
                            << ""
                            << ""
                            << "Marked: part U1";
    // With one mark in four of the lists, the row fixes the order of the kinds and puts the top
    // nail before the bottom one.
    QTest::newRow("pins, parts, then nails") << " 0"
                                             << ""
                                             << " 0"
                                             << " 0"
                                             << " 0"
                                             << "Marked: pin U1.2, part U1, nail TP12, nail TP40 (bottom)";
    // There are two top pins and one top nail, so indexes 7 and 3 point at nothing. They leave no
    // gap or stray comma, and the valid index 1 after the bad one is still described.
    QTest::newRow("an index beyond the records is passed over") << " 7 1"
                                                                << ""
                                                                << ""
                                                                << " 3"
                                                                << ""
                                                                << "Marked: pin U1.3";
}

// Fills a bare BoardModel and calls MarkedDescription directly. No window is needed, so a failure
// here lies in the text and not in the marking.
void AccessibilityTest::markedDescription()
{
    QFETCH(QString, topPins);
    QFETCH(QString, bottomPins);
    QFETCH(QString, topParts);
    QFETCH(QString, topNails);
    QFETCH(QString, bottomNails);
    QFETCH(QString, expected);
    BoardModel model;
    // The pin numbers start at 2 so that they differ from both the index and the index plus one. A
    // mix-up of the two would show in the text.
    model.TopPins = {Pin("U1", 2), Pin("U1", 3)};
    model.BottomPins = {Pin("R5", 1)};
    model.TopParts = {Part("U1")};
    model.TopNails = {Nail("TP12")};
    model.BottomNails = {Nail("TP40")};
    // The marks are set after the records they point into, though nothing reads them until the
    // description is asked for.
    model.TopPinMarks = topPins;
    model.BottomPinMarks = bottomPins;
    model.TopPartMarks = topParts;
    model.TopNailMarks = topNails;
    model.BottomNailMarks = bottomNails;
    QCOMPARE(MarkedDescription(model), expected);
}

// Checks the cap on a spoken list: the first twenty marks are named and the rest only counted, so
// that a large selection does not have to be heard to its end.
void AccessibilityTest::longMarkListsAreCounted()
{
    BoardModel model;
    // Indexes 0 to 24 stand for pins 1 to 25. The sum i + 1 is an int, hence the cast back to
    // int16_t.
    for (int16_t i = 0; i < 25; ++i) {
        model.TopPins.push_back(Pin("J1", int16_t(i + 1)));
        model.TopPinMarks += QStringLiteral(" %1").arg(i);
    }
    const QString text = MarkedDescription(model);
    QVERIFY2(text.startsWith(QStringLiteral("Marked: pin J1.1, pin J1.2,")), qPrintable(text));
    // 25 marks less the 20 named leave 5, and the count follows the last name without a comma.
    QVERIFY2(text.contains(QStringLiteral("pin J1.20 and 5 more")), qPrintable(text));
    // The count must take the place of the twenty-first pin, not be added after it.
    QVERIFY(!text.contains(QStringLiteral("J1.21")));
}

void AccessibilityTest::findWindowFields()
{
    frmFind window;
    // The prompt is set before the fields are read, because each of them is expected to carry it
    // as its description.
    window.SetPrompt(QStringLiteral("Nail's name, e.g. 12"));
    QStringList names;
    for (QLineEdit* field : {window.Text1, window.Text2, window.Text3}) {
        const QString name = Read(field);
        // The names read so far are kept in a list, so two fields that share a name fail here. The
        // prompt is the same for all three, and only the name tells them apart.
        QVERIFY2(!name.isEmpty() && !names.contains(name), qPrintable(name));
        names << name;
        QCOMPARE(Read(field, QAccessible::Description), QStringLiteral("Nail's name, e.g. 12"));
    }
    QCOMPARE(names.first(), QStringLiteral("First text to find"));
    QCOMPARE(Read(window.Command1), QStringLiteral("OK"));
    QCOMPARE(Read(&window), window.windowTitle());
}

void AccessibilityTest::netListWindow()
{
    frmNailDetail window;
    QCOMPARE(Read(window.lstDetail), QStringLiteral("Pins and nails on the net"));
    // The two labels are told apart by their descriptions. Their names are not compared here.
    QCOMPARE(Read(window.labNail, QAccessible::Description), QStringLiteral("Nail"));
    QCOMPARE(Read(window.labNet, QAccessible::Description), QStringLiteral("Net"));
    QCOMPARE(Read(window.cmdClose), QStringLiteral("Close"));
    QCOMPARE(Read(&window), QStringLiteral("Nail Detail"));
}

void AccessibilityTest::otherWindowsNameEveryControl()
{
    ScriptedDialogs dialogs;
    frmAbout about(dialogs, nullptr, 96);
    frmHelp help(nullptr, 96);
    frmFind find;
    // The title and prompt are set before the walk, which starts at the window itself and would
    // report it too if it read as nothing.
    find.setWindowTitle(QStringLiteral("Find Pin"));
    find.SetPrompt(QStringLiteral("Pin, e.g. U1.1"));
    frmNailDetail netList;
    for (QWidget* window : std::initializer_list<QWidget*>{&about, &help, &find, &netList}) {
        // Hidden nodes are exempt from the name check, so the window has to be shown or its
        // controls would pass unread. The visited count would not reveal that, as it includes
        // hidden nodes.
        window->show();
        QStringList unnamed;
        int visited = 0;
        CollectUnnamed(QAccessible::queryAccessibleInterface(window), window->windowTitle(), unnamed,
                       visited);
        QVERIFY(visited > 3);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        window->hide();
    }

    // File > Export View's options, as the command builds them.
    dialogs.modalActs.push_back([](QDialog& options) {
        // The act receives the dialog that AskExportOptions builds and shows it for the same
        // reason as the windows above.
        options.show();
        QStringList unnamed;
        int visited = 0;
        CollectUnnamed(QAccessible::queryAccessibleInterface(&options), options.windowTitle(), unnamed,
                       visited);
        // A failed check in here leaves only the lambda, but QTest still records the failure for
        // the test.
        QVERIFY(visited > 3);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        options.hide();
    });
    AskExportOptions(dialogs, nullptr, ExportFormat::Png, QSize(593, 409));
    // An act still in the queue would mean that the dialog never came up and that none of the
    // checks inside the act had run.
    QVERIFY(dialogs.modalActs.empty());
}

void AccessibilityTest::listsWindowNamesEveryControl()
{
    Shown s;
    s.form->OpenBoard(small_);
    s.form->ShowLists();
    // The form keeps the window among its children, so it can be found by type once the command
    // has made it.
    auto* lists = s.form->findChild<ListsWindow*>();
    QVERIFY(lists);
    QCOMPARE(Read(lists), QStringLiteral("Lists"));
    QCOMPARE(Read(lists->parts.filter), QStringLiteral("Filter parts"));
    // The description explains the wildcard. Only that piece is compared, so the rest of the hint
    // can be reworded.
    QVERIFY(Read(lists->parts.filter, QAccessible::Description).contains(QStringLiteral("* (any text)")));
    QCOMPARE(Read(lists->nets.table), QStringLiteral("Nets"));
    QCOMPARE(Read(lists->nails.cmdSave), QStringLiteral("Save the nails as CSV..."));
    QCOMPARE(Read(lists->chkOnlyUncovered), QStringLiteral("Only nets no nail reaches"));
    // The small board has one net with at least two pins and a nail reaches it, so 1 of 1 gives
    // 100.0 %.
    QCOMPARE(Read(lists->lblCoverage),
             QStringLiteral("1 net with two or more pins, 1 reached by a nail: 100.0 %"));
    QCOMPARE(Read(lists->cmdClose), QStringLiteral("Close"));
    // Only the current page is visible and the walk exempts what is not, so each tab is brought up
    // in turn and walked again.
    for (int tab = 0; tab < lists->tabs->count(); ++tab) {
        lists->tabs->setCurrentIndex(tab);
        QStringList unnamed;
        int visited = 0;
        CollectUnnamed(QAccessible::queryAccessibleInterface(lists), QStringLiteral("Lists"), unnamed,
                       visited);
        QVERIFY(visited > 10);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }
}

void AccessibilityTest::listsWindowByKeyboard()
{
    Shown s;
    s.form->OpenBoard(small_);
    s.form->ShowLists();
    auto* lists = s.form->findChild<ListsWindow*>();
    QVERIFY(lists);
    // Qt reports a focus widget only for the active window. Without this wait the keys below could
    // be sent to a null widget.
    QVERIFY(QTest::qWaitForWindowActive(lists));
    // The focus starts in the filter of the tab shown, and Tab walks every control.
    QTRY_COMPARE(QApplication::focusWidget(), lists->parts.filter);
    // Presses Tab once for each expected widget and compares after each press. The key goes to
    // whatever has the focus, as it would from a keyboard. After a failed comparison the lambda
    // returns, and the test goes on with its next statement.
    auto walk = [&](const QList<QWidget*>& expected) {
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    };
    QTabBar* tabBar = lists->tabs->tabBar();
    // Five steps lead from the filter back to the filter, which shows that the round closes and
    // that no control outside the list takes the focus.
    walk({lists->parts.table, lists->parts.cmdSave, lists->cmdClose, tabBar, lists->parts.filter});
    // Back to the tabs, on to Nets with the arrow key, and through that page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), tabBar);
    // The focus stays on the tab bar when the page changes, so the next Tab enters the new page at
    // its filter.
    QTest::keyClick(tabBar, Qt::Key_Right);
    QCOMPARE(lists->tabs->currentIndex(), 1);
    // The Nets page has one stop more than the first, the check box between filter and table. The
    // walk starts from the tab bar and ends on the filter after one full round.
    walk({lists->nets.filter, lists->chkOnlyUncovered, lists->nets.table, lists->nets.cmdSave,
          lists->cmdClose, tabBar, lists->nets.filter});
}

void AccessibilityTest::fixtureCheckWindowNamesEveryControl()
{
    Shown s;
    s.form->OpenBoard(small_);
    s.form->ShowFixtureCheck();
    auto* check = s.form->findChild<FixtureCheckWindow*>();
    QVERIFY(check);
    QCOMPARE(Read(check), QStringLiteral("Fixture Check"));
    // On Linux a combo box reads its value as its name, and its label by relation.
    QCOMPARE(Read(check->cboUnit), UnitName(check->Settings().unit));
    // Collects the names of the labels tied to the combo box. The comparison is with a whole list,
    // so a second label or a missing one fails as well.
    QStringList labels;
    for (const auto& [label, relation] :
         QAccessible::queryAccessibleInterface(check->cboUnit)->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    QCOMPARE(labels, QStringList{QStringLiteral("Board unit:")});
    QCOMPARE(Read(check->txtEdge), QStringLiteral("Edge clearance"));
    QCOMPARE(Read(check->txtTouch), QStringLiteral("Touch radius"));
    QCOMPARE(Read(check->txtDefaultProbe), QStringLiteral("Default probe size"));
    QCOMPARE(Read(check->lstProbeTypes), QStringLiteral("Probe types"));
    QVERIFY(Read(check->lstProbeTypes, QAccessible::Description).contains(QStringLiteral("F2")));
    // The summary is read as its own text, with no fixed name that would hide the result from a
    // screen reader.
    QCOMPARE(Read(check->lblSummary), check->lblSummary->text());
    QCOMPARE(Read(check->txtFilter), QStringLiteral("Filter findings"));
    QCOMPARE(Read(check->lstFindings), QStringLiteral("Findings"));
    QCOMPARE(Read(check->cmdSave), QStringLiteral("Save the findings as CSV..."));
    QCOMPARE(Read(check->cmdClose), QStringLiteral("Close"));
    QStringList unnamed;
    int visited = 0;
    CollectUnnamed(QAccessible::queryAccessibleInterface(check), QStringLiteral("Fixture Check"), unnamed, visited);
    QVERIFY(visited > 10);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

void AccessibilityTest::fixtureCheckWindowByKeyboard()
{
    Shown s;
    s.form->OpenBoard(small_);
    s.form->ShowFixtureCheck();
    auto* check = s.form->findChild<FixtureCheckWindow*>();
    QVERIFY(check);
    QVERIFY(QTest::qWaitForWindowActive(check));
    // The focus starts in the findings' filter, and Tab walks every control round.
    QTRY_COMPARE(QApplication::focusWidget(), check->txtFilter);
    // The controls are of different classes, and a braced list in a range-for needs one element
    // type, hence the casts to QWidget*. The ninth step returns to the filter where the focus
    // began.
    for (QWidget* next : {static_cast<QWidget*>(check->lstFindings), static_cast<QWidget*>(check->cmdSave),
                          static_cast<QWidget*>(check->cmdClose), static_cast<QWidget*>(check->cboUnit),
                          static_cast<QWidget*>(check->txtEdge), static_cast<QWidget*>(check->txtTouch),
                          static_cast<QWidget*>(check->txtDefaultProbe),
                          static_cast<QWidget*>(check->lstProbeTypes), static_cast<QWidget*>(check->txtFilter)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // Each control by its access key.
    QTest::keyClick(check, Qt::Key_T, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), check->txtTouch);
    QTest::keyClick(check, Qt::Key_U, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), check->cboUnit);
}

void AccessibilityTest::compareWindowNamesEveryControlAndWalksByKeyboard()
{
    Shown s;
    s.form->OpenBoard(small_);
    // The answer is queued before the command runs, since the command asks for the second file
    // while it is being handled. The board is compared with itself.
    s.dialogs.openAnswers.push_back(small_);
    s.form->mnuCompare_Click();
    auto* compare = s.form->findChild<CompareWindow*>();
    QVERIFY(compare);
    QCOMPARE(Read(compare), QStringLiteral("Compare"));
    // The summary is checked against its own text, so the test does not depend on how the result
    // is worded.
    QCOMPARE(Read(compare->lblSummary), compare->lblSummary->text());
    QCOMPARE(Read(compare->lblLegend), QStringLiteral("Legend"));
    QVERIFY(Read(compare->lblLegend, QAccessible::Description).contains(QStringLiteral("Magenta crosses")));
    QCOMPARE(Read(compare->nails.filter), QStringLiteral("Filter nails"));
    QCOMPARE(Read(compare->pins.table), QStringLiteral("Pins"));
    QCOMPARE(Read(compare->nets.cmdSave), QStringLiteral("Save the nets that differ as CSV..."));
    QCOMPARE(Read(compare->cmdClose), QStringLiteral("Close"));
    // As in the lists window, a page has to be current to be visible, so the walk is repeated for
    // each tab.
    for (int tab = 0; tab < compare->tabs->count(); ++tab) {
        compare->tabs->setCurrentIndex(tab);
        QStringList unnamed;
        int visited = 0;
        CollectUnnamed(QAccessible::queryAccessibleInterface(compare), QStringLiteral("Compare"), unnamed, visited);
        QVERIFY(visited > 10);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    // Tab walks a page round; the arrow keys go from tab to tab.
    compare->tabs->setCurrentIndex(0);
    // The loop above left the last tab current, so the first is chosen again before the window is
    // presented. The focus is then expected in the filter of that page.
    compare->Present();
    QVERIFY(QTest::qWaitForWindowActive(compare));
    QTRY_COMPARE(QApplication::focusWidget(), compare->nails.filter);
    QTabBar* tabBar = compare->tabs->tabBar();
    // The round differs from the lists window by the tolerance field, which comes between the
    // Close button and the tab bar.
    for (QWidget* next : {static_cast<QWidget*>(compare->nails.table), static_cast<QWidget*>(compare->nails.cmdSave),
                          static_cast<QWidget*>(compare->cmdClose), static_cast<QWidget*>(compare->txtTolerance),
                          static_cast<QWidget*>(tabBar),
                          static_cast<QWidget*>(compare->nails.filter)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // One step back from the filter is the tab bar, which has to hold the focus for the arrow key
    // to change the tab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(tabBar, Qt::Key_Right);
    QCOMPARE(compare->tabs->currentIndex(), 1);
    // From the tab bar Tab must enter the page now shown, so the focus lands in the pins' filter
    // and not in that of the nails.
    QTest::keyClick(tabBar, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), compare->pins.filter);
}

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"

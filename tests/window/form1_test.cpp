// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/view_transform.h"
#include "help/logo.h"
#include "platform/canvas_widget.h"
#include "tests/platform/test_reader.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/window/board_fixtures.h"
#include "tools/qnmake/board_generator.h"
#include "window/form1.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <unistd.h>

namespace {
// A twip is 1/1440 inch, so one pixel is 1440 / 96 = 15 twips. PixelOf divides by this factor and
// the drag test multiplies by it; another resolution here would need both changed.
constexpr double Dpi = 96;   // 15 twips per pixel
const QSize FormSize(1000, 700);

// Object names of the commands that are disabled until a board is shown. They are looked up with
// findChild, so they must match the names in the window letter for letter, odd spellings included.
const char* const CommandNames[] = {"mnuFindComponet", "mnuFindNail", "mnuFindPin",     "mnuFindNet", "mnuZoomin",
                                    "mnuZoomout",      "mnuZoomPerfect", "mnuTurn", "mnuRotate",  "mnuLists",
                                    "mnuOtherSide",    "mnuMeasure"};

// A main window at a fixed size, shown and laid out as at start-up.
struct Shown {
    // Declared before the form and so destroyed after it: the form is built on a reference to
    // these dialogs and uses them for as long as it lives.
    ScriptedDialogs dialogs;
    std::unique_ptr<Form1> form;

    // The first argument stands for the program's name, as in argv; a board's path comes after it.
    explicit Shown(const QStringList& arguments = {QStringLiteral("quillon")})
    {
        form = std::make_unique<Form1>(dialogs, arguments, Dpi);
        form->resize(FormSize);
        form->show();
        // Tests read the canvas's size and pixels straight away, so the window has to be on screen
        // and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    Viewer& v() { return form->viewer(); }
    BoardModel& m() { return form->viewer().model; }
    QAction* Action(const char* name) { return form->findChild<QAction*>(QString::fromLatin1(name)); }
    // Turns the model's twip coordinates into the widget pixel a mouse event needs, rounded to the
    // nearest: 1500 gives 100, and 1508 gives 101.
    QPoint PixelOf(double x, double y) const { return QPoint(int(std::lround(x / 15)), int(std::lround(y / 15))); }
};

// Qt keeps override cursors on a stack, so a null here means that each busy pointer set during the
// command was also taken off.
bool NoBusyPointer()
{
    return QApplication::overrideCursor() == nullptr;
}

// The processes this one has started that still run (or wait to be reaped).
int ChildProcesses()
{
    // Counts by reading the parent's id of each process from /proc, which ties this helper to
    // Linux.
    int children = 0;
    const QString self = QString::number(getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // Not every folder in /proc is a process, and a process can end between the listing and
        // this line; both are passed over.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // pid (name) state ppid ...: the name may hold blanks, so count from its end.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // For "812 (my tool) S 640 ..." the text after the name is "S 640 ...", so field 0 is the
        // state and field 1 the parent's id.
        if (fields.size() > 1 && fields[1] == self.toLatin1())
            ++children;
    }
    return children;
}
} // namespace

// Most slots build a Shown of their own, so no window state passes from one test to the next. What
// they share is the folder of board files: initTestCase writes them once, and the tests only read
// them. A slot ending in _data supplies the rows for the slot of the same name without the ending,
// which then runs once for each row.
class Form1Test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startsEmpty();
    void menuCaptions_data();
    void menuCaptions();
    void boardItemsShowTheirKeys_data();
    void boardItemsShowTheirKeys();
    void commandLineIsJoined_data();
    void commandLineIsJoined();
    void layoutFillsTheWindow();
    void commandLineBoardOpensOnceAtActivation();
    void messagesDuringStartupLoadDoNotReopen();
    void commandLineNamingNoFileIsIgnored();
    void fileOpenCancelled();
    void missingFiles_data();
    void missingFiles();
    void emptyOutline();
    void secondBoardStartsAfresh();
    void loadErrorKeepsPreviousBoard_data();
    void loadErrorKeepsPreviousBoard();
    void commandLineLoadErrorIsReported();
    void longOpenShowsProgress_data();
    void longOpenShowsProgress();
    void enableAllControlsKeepsNavigatorHidden();
    void mouseClickTogglesPin();
    void mouseDragPans();
    void mouseDoubleClickZoomsAboutPointer();
    void keysReachHandlerWhateverHasFocus();
    void keyStartsItsFindOnce_data();
    void keyStartsItsFindOnce();
    void printUsesTheWindowsPage();
    void buttonCodes_data();
    void buttonCodes();
    void rightDragZoomsIntoRectangle();
    void checkBoxesTellViewerAndFocusCanvas();
    void helpMenuShowsWindows();
    void exitClosesNetList();

private:
    // The folder and the boards in it are deleted with the test object, after the last slot has
    // run.
    QTemporaryDir dir_;
    QString small_, square_, noOutline_, noNails_, broken_;
};

// Qt Test runs this once before the other slots. If a check here fails, the tests are not run,
// since they would have no files to open.
void Form1Test::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Paths with blanks: the command line must hand them over whole.
    small_ = dir_.filePath(QStringLiteral("small board.qn"));
    square_ = dir_.filePath(QStringLiteral("square board.qn"));
    noOutline_ = dir_.filePath(QStringLiteral("no outline.qn"));
    noNails_ = dir_.filePath(QStringLiteral("no nails.qn"));
    WriteBoardWithoutNails(noNails_);
    broken_ = dir_.filePath(QStringLiteral("broken.qn"));
    WriteSmallBoard(small_);
    WriteSquareBoard(square_);
    WriteBoardWithoutOutline(noOutline_);
    QFile broken(broken_);
    // Plain text in place of a board makes a file that exists but cannot be loaded, which is a
    // different path from a file that is not there. The file is flushed and closed when the local
    // QFile goes out of scope.
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("this is not a board file\n");
}

// Fixes the state that the failed and cancelled opens below are compared with: both captions, the
// disabled canvas and boxes, the hidden navigator and the logo. A change to the start-up state
// shows here first.
void Form1Test::startsEmpty()
{
    Shown s;
    Form1& f = *s.form;
    QCOMPARE(f.windowTitle(), QStringLiteral("No Image"));
    QCOMPARE(f.lblTB->text(), QStringLiteral("No image"));
    QCOMPARE(f.Label1->text(), QStringLiteral("View"));
    QVERIFY(!f.Picture1->isEnabled());
    QVERIFY(!f.chkShowPartName->isEnabled() && !f.chkShowPartName->isChecked());
    QVERIFY(!f.chkEnableRightMouse->isEnabled() && !f.chkEnableRightMouse->isChecked());
    QVERIFY(!f.picNavigate->isVisible());
    QCOMPARE(f.picNavigate->toolTip(), QStringLiteral("Press \"F3\" to show or hide it "));
    QVERIFY(f.mnuFile->menuAction()->isEnabled() && f.mnuHelp->menuAction()->isEnabled());
    for (QAction* a : {f.mnuFileOpen, f.mnuPrint, f.mnuFileExit, f.mnuHelpContents, f.mnuHelpAbout})
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    // The file and help commands above work without a board, while these act on one and so must
    // wait for it.
    for (const char* name : CommandNames)
        QVERIFY2(!s.Action(name)->isEnabled(), name);
    QVERIFY(!s.v().commandsEnabled);

    // The logo sits in the middle of the black canvas.
    const QImage canvas = f.canvasSurface().Image();
    const QImage logo = QuillonLogo();
    const QPoint origin((canvas.width() - logo.width()) / 2, (canvas.height() - logo.height()) / 2);
    // The sample points are positions inside the logo, so it must be at least 851 pixels wide and
    // 71 high, and the canvas no smaller. Comparing with the logo's own pixels keeps the test
    // valid when the picture is redrawn.
    for (const QPoint p : {QPoint(450, 66), QPoint(60, 40), QPoint(300, 70), QPoint(850, 60)})
        QCOMPARE(canvas.pixel(origin + p), logo.pixel(p));
    // Two pixels in from opposite corners, well outside the centred logo, so what is seen there is
    // the canvas's background.
    QCOMPARE(canvas.pixel(2, 2), qRgb(0, 0, 0));
    QCOMPARE(canvas.pixel(canvas.width() - 3, canvas.height() - 3), qRgb(0, 0, 0));
}

void Form1Test::menuCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    // Captions are compared as raw text: "&" marks the mnemonic letter, and what follows a tab is
    // shown in the key column without being a shortcut. That is why mnuLists shows an L yet has an
    // empty shortcut, while mnuFileOpen has a real one.
    const char* const rows[][3] = {
        {"mnuFileOpen", "&Open", "Ctrl+O"},         {"mnuPrint", "&Print", ""},
        {"mnuExportView", "&Export View...", "Ctrl+E"},
        {"mnuFileExit", "E&xit", ""},               {"mnuFindComponet", "&Componet(Part)", ""},
        {"mnuFindNail", "N&ail", ""},               {"mnuFindPin", "&Pin", ""},
        {"mnuFindNet", "&Net", ""},                 {"mnuZoomin", "Zoom&In", ""},
        {"mnuZoomout", "Zoom&Out", ""},             {"mnuZoomPerfect", "&ZoomPerfect", ""},
        {"mnuTurn", "&Turn", ""},                   {"mnuRotate", "&Rotate", ""},
        {"mnuHelpContents", "&Contents...", "F1"},  {"mnuHelpAbout", "&About Quillon...", ""},
        {"mnuLists", "&Lists...\tL", ""},           {"mnuOtherSide", "Show &Other Side\tO", ""},
        {"mnuMeasure", "&Measure\tM", ""},
    };
    for (const auto& row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1])
                              << QString::fromLatin1(row[2]);
}

void Form1Test::menuCaptions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    Shown s;
    auto* action = s.form->findChild<QAction*>(name);
    // Stops the test here when the name is not found; the lines below use the pointer.
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut().toString(), shortcut);

    // The bar: File, the nine commands standing on it without menus, Board, then Help.
    QStringList bar;
    // A ">" is added to entries that open a menu, so one list comparison covers the order, the
    // captions and which entries are plain commands: "&File>" opens a menu, "N&ail" runs at once.
    for (QAction* a : s.form->menuBar()->actions())
        bar << a->text() + (a->menu() ? QStringLiteral(">") : QString());
    QCOMPARE(bar, (QStringList{"&File>", "&Componet(Part)", "N&ail", "&Pin", "&Net", "Zoom&In", "Zoom&Out",
                               "&ZoomPerfect", "&Turn", "&Rotate", "&Board>", "&Help>"}));
}

void Form1Test::boardItemsShowTheirKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::newRow("Lists...") << QStringLiteral("mnuLists") << int(Qt::Key_L);
    QTest::newRow("Show Other Side") << QStringLiteral("mnuOtherSide") << int(Qt::Key_O);
    QTest::newRow("Measure") << QStringLiteral("mnuMeasure") << int(Qt::Key_M);
    QTest::newRow("Fixture Check...") << QStringLiteral("mnuFixtureCheck") << int(Qt::Key_K);
    QTest::newRow("Compare With...") << QStringLiteral("mnuCompare") << int(Qt::Key_D);
}

// Every item of the Board menu names its key after a tab, as text only: the key map
// handles the key, so pressing it runs the command once, never a second time through
// the menu.
void Form1Test::boardItemsShowTheirKeys()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    Shown s;
    Form1& f = *s.form;
    QStringList items;
    for (QAction* a : f.mnuBoard->actions())
        if (!a->isSeparator())
            items << a->objectName();
    // On failure the message lists the names the menu does have.
    QVERIFY2(items.contains(name), qPrintable(items.join(QLatin1Char(' '))));
    QAction* action = s.Action(qPrintable(name));
    const QString keyText = QKeySequence(key).toString();
    // For Qt::Key_L the key text is "L", so the caption has to end in a tab and an L.
    QVERIFY2(action->text().endsWith(QLatin1Char('\t') + keyText), qPrintable(action->text()));
    QVERIFY(action->shortcut().isEmpty());
    QVERIFY(action->shortcuts().isEmpty());

    // And every other item of the menu names a key too.
    for (QAction* a : f.mnuBoard->actions())
        QVERIFY2(a->isSeparator() || a->text().contains(QLatin1Char('\t')), qPrintable(a->text()));

    // The commands are disabled without a board, and the key must arrive at an active window, so
    // both are set up before the key is pressed.
    f.OpenBoard(small_);
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Counts runs that come through the menu item. Zero afterwards, together with the effect
    // checked below, shows that the key map ran the command and the menu did not.
    int triggered = 0;
    connect(action, &QAction::triggered, this, [&triggered] { ++triggered; });
    // This command asks for a file at once. A scripted cancel keeps the dialog from being reported
    // as unexpected; the test needs only to see that it was opened.
    if (name == QLatin1String("mnuCompare"))
        s.dialogs.openAnswers.push_back(std::nullopt); // the board to compare with, not chosen
    QTest::keyClick(f.windowHandle(), Qt::Key(key));
    QCOMPARE(triggered, 0);
    // Retried until the window turns up; the pointer is tested first because findChild gives null
    // until the window exists.
    if (name == QLatin1String("mnuLists"))
        QTRY_VERIFY(f.findChild<QWidget*>(QStringLiteral("frmLists")) &&
                    f.findChild<QWidget*>(QStringLiteral("frmLists"))->isVisible());
    else if (name == QLatin1String("mnuFixtureCheck"))
        QTRY_VERIFY(f.findChild<QWidget*>(QStringLiteral("frmFixtureCheck")) &&
                    f.findChild<QWidget*>(QStringLiteral("frmFixtureCheck"))->isVisible());
    else if (name == QLatin1String("mnuCompare"))
        QCOMPARE(s.dialogs.shown.empty() ? QString() : s.dialogs.shown.back().kind, QStringLiteral("open"));
    else if (name == QLatin1String("mnuOtherSide"))
        QVERIFY(s.v().showOtherSide && action->isChecked()); // twice would turn it off again
    else
        QVERIFY(s.v().measure.active); // twice would end it again
}

void Form1Test::commandLineIsJoined_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("path");
    QTest::newRow("none") << QStringList{"quillon"} << QString();
    QTest::newRow("one") << QStringList{"quillon", "/b/x.qn"} << QStringLiteral("/b/x.qn");
    // The program's name is dropped and the rest joined with single blanks, so "/b/my" and
    // "board.qn" become "/b/my board.qn". A path with blanks thus survives being passed without
    // quotes.
    QTest::newRow("split at blanks") << QStringList{"quillon", "/b/my", "board.qn"} << QStringLiteral("/b/my board.qn");
}

void Form1Test::commandLineIsJoined()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, path);
    ScriptedDialogs dialogs;
    // The form is not shown, so no activation comes to open the path and it can still be read from
    // the model. The scale and span checked below are the values that hold before a board is
    // opened.
    Form1 form(dialogs, arguments, Dpi);
    QCOMPARE(form.viewer().model.CommandLinePath, path);
    QCOMPARE(form.viewer().model.BoardScale, 250);
    QCOMPARE(form.viewer().model.FindSpan, 4000);
}

void Form1Test::layoutFillsTheWindow()
{
    Shown s;
    Form1& f = *s.form;
    const QWidget* client = f.centralWidget();
    // The canvas starts 40 pixels down and takes all the rest of the client area; the strip above
    // it is left for other controls.
    QCOMPARE(f.Picture1->geometry(), QRect(0, 40, client->width(), client->height() - 40));
    QCOMPARE(f.canvasSurface().PixelWidth(), client->width());

    // The navigator is placed once, at the canvas's top, a whole fraction of its size.
    const int ratio = int(std::lround(f.Picture1->height() * 15.0 / 1455));
    const QRect nav = f.picNavigate->geometry();
    QCOMPARE(nav.topLeft(), QPoint(1, 40));
    // The ratio is the canvas height in twips over 1455, rounded to a whole number. A canvas 600
    // pixels high gives 9000 / 1455 = 6.19, so 6, and a navigator 100 pixels high. One pixel of
    // slack covers rounding in the layout.
    QVERIFY(std::abs(nav.height() - f.Picture1->height() / ratio) <= 1);

    // Before any board the logo stays in the middle of a growing canvas (as when the
    // system maximizes the window after its first layout), and the hidden navigator follows.
    f.resize(FormSize + QSize(300, 200));
    // A resize may reach the canvas only after further events, so the width is polled; once it
    // fits, the rest can be compared directly.
    QTRY_COMPARE(f.Picture1->width(), client->width());
    QCOMPARE(f.Picture1->height(), client->height() - 40);
    const QImage canvas = f.canvasSurface().Image();
    const QImage logo = QuillonLogo();
    const QPoint origin((canvas.width() - logo.width()) / 2, (canvas.height() - logo.height()) / 2);
    QCOMPARE(canvas.pixel(origin + QPoint(450, 66)), logo.pixel(450, 66));
    // The window grew by 300 pixels, which moves the centred logo 150 to the right. This column is
    // where its left edge stood before, and it must be black now.
    QCOMPARE(canvas.pixel(origin + QPoint(-150, 66)), qRgb(0, 0, 0));
    const int grownRatio = int(std::lround(f.Picture1->height() * 15.0 / 1455));
    // The ratio is worked out anew: 800 pixels give 12000 / 1455 = 8.25, so 8, and again a
    // navigator 100 pixels high. Its height stays near 1455 twips, or 97 pixels, however large the
    // canvas is.
    QVERIFY(std::abs(f.picNavigate->height() - f.Picture1->height() / grownRatio) <= 1);

    // Once a board is shown, resizes change only the canvas.
    f.OpenBoard(small_);
    // Taken after the open, at the larger size; the shrink that follows must leave this rectangle
    // alone, unlike the growth before the board.
    const QRect placed = f.picNavigate->geometry();
    const QImage board = f.canvasSurface().Image();
    f.resize(FormSize);
    QTRY_COMPARE(f.Picture1->width(), client->width());
    QCOMPARE(f.Picture1->height(), client->height() - 40);
    QCOMPARE(f.picNavigate->geometry(), placed);
    // The smaller canvas must equal the top left part of the picture from before: the board is
    // neither fitted again nor moved when the window shrinks.
    QCOMPARE(f.canvasSurface().Image(), board.copy(0, 0, f.canvasSurface().Image().width(),
                                                   f.canvasSurface().Image().height()));
}

void Form1Test::commandLineBoardOpensOnceAtActivation()
{
    Shown s({QStringLiteral("quillon"), small_});
    Form1& f = *s.form;
    // The board opens when the window first becomes active, through the platform's event.
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTRY_COMPARE(f.windowTitle(), small_);
    // The path is cleared once it has been used, which is what keeps later activations from
    // opening it again.
    QVERIFY(s.m().CommandLinePath.isEmpty());
    QVERIFY(s.v().commandsEnabled);
    QCOMPARE(f.lblTB->text(), QStringLiteral("TOP"));
    QVERIFY(f.Picture1->isEnabled());
    QVERIFY(f.picNavigate->isVisible());
    QCOMPARE(s.dialogs.messages(), QStringList());

    // Opened with the canvas at its laid-out size: the fit used the whole canvas.
    ScriptedDialogs fresh;
    // A second window opens the same board only after its layout is done. Equal scales show that
    // the command line's board was not fitted to some earlier, smaller canvas.
    Form1 other(fresh, {QStringLiteral("quillon")}, Dpi);
    other.resize(FormSize);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.OpenBoard(small_);
    QCOMPARE(s.m().BoardScale, other.viewer().model.BoardScale);

    // A later activation does not open it again.
    s.dialogs.openAnswers.push_back(square_);
    // A different board is opened by hand, so that a repeated command line open would show as a
    // change of title back to the small board.
    f.mnuFileOpen->trigger();
    QCOMPARE(f.windowTitle(), square_);
    // The handler is called directly first; then a real activation is made by passing the activity
    // to the other window and back.
    f.Form_Activate();
    QCOMPARE(f.windowTitle(), square_);
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(f.windowTitle(), square_);
}

void Form1Test::messagesDuringStartupLoadDoNotReopen()
{
    // Closing a message box makes the main window active again, in the middle of the load.
    struct Reactivating : ScriptedDialogs {
        // Null while the form is being built, since its address is known only afterwards; until it
        // is set, messages do not call back.
        Form1* form = nullptr;
        void MessageBox(const QString& text, Icon icon) override
        {
            // Recorded before the activation, so a load started from inside this call would add
            // its messages after this one and be counted below.
            ScriptedDialogs::MessageBox(text, icon);
            if (form)
                form->Form_Activate();
        }
    } dialogs;
    // The board without nails is chosen because its load shows several messages, and each of them
    // is a chance to start a second load.
    Form1 form(dialogs, {QStringLiteral("quillon"), noNails_}, Dpi);
    dialogs.form = &form;
    form.resize(FormSize);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Called directly so that the load has happened by now even if showing the window did not
    // activate it.
    form.Form_Activate();
    // One load: each of its messages once, the nails' among them.
    QCOMPARE(dialogs.messages().count(QStringLiteral("No fond the Top Nail")), 1);
    QCOMPARE(dialogs.messages().count(QStringLiteral("No fond the Bottom nail")), 1);
    // removeDuplicates returns how many entries it dropped, so 0 means that no message came twice.
    // It works on the copy messages() returns and leaves the record as it was.
    QCOMPARE(dialogs.messages().removeDuplicates(), 0);
    QVERIFY(form.viewer().commandsEnabled);
    QCOMPARE(form.windowTitle(), noNails_);
}

// A path that names no file is passed over in silence here, unlike the same path given to
// OpenBoard, which reports it. The path also stays in the model, so a second activation must be
// just as quiet.
void Form1Test::commandLineNamingNoFileIsIgnored()
{
    const QString missing = dir_.filePath(QStringLiteral("not there.qn"));
    Shown s({QStringLiteral("quillon"), missing});
    s.form->Form_Activate();
    s.form->Form_Activate();
    QCOMPARE(s.dialogs.messages(), QStringList());
    QCOMPARE(s.form->windowTitle(), QStringLiteral("No Image"));
    QCOMPARE(s.m().CommandLinePath, missing);
    QVERIFY(!s.v().commandsEnabled);
}

void Form1Test::fileOpenCancelled()
{
    Shown s;
    const QImage before = s.form->canvasSurface().Image();
    s.dialogs.openAnswers.push_back(std::nullopt);
    s.form->mnuFileOpen->trigger();
    // One entry in all: the file dialog itself and no message after the cancel.
    QCOMPARE(s.dialogs.shown.size(), size_t(1));
    // The filter alternates description and pattern, separated by bars, so this is three pairs;
    // the middle one has three patterns separated by semicolons.
    QCOMPARE(s.dialogs.shown[0].text, QStringLiteral("*.qn|*.qn|Test netlists|*.ipc;*.d356;*.356|*.*|*.*"));
    QCOMPARE(s.form->windowTitle(), QStringLiteral("No Image"));
    QCOMPARE(s.form->canvasSurface().Image(), before);
    QVERIFY(NoBusyPointer());
}

void Form1Test::missingFiles_data()
{
    QTest::addColumn<bool>("throughDialog");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    // The wording depends on the way in: a choice from the dialog gives the bare sentence, while
    // an open by path adds the path. With an empty path that leaves the sentence ending in a
    // blank. A folder exists but is reported like a file that does not.
    const QString missing = QDir::tempPath() + QStringLiteral("/no such board.qn");
    QTest::newRow("chosen in the dialog") << true << missing << QStringLiteral("Can't find the File");
    QTest::newRow("a folder chosen in the dialog") << true << QDir::tempPath() << QStringLiteral("Can't find the File");
    QTest::newRow("opened by path") << false << missing << QStringLiteral("Can't find the file ") + missing;
    QTest::newRow("empty path") << false << QString() << QStringLiteral("Can't find the file ");
}

void Form1Test::missingFiles()
{
    QFETCH(bool, throughDialog);
    QFETCH(QString, path);
    QFETCH(QString, message);
    Shown s;
    if (throughDialog) {
        s.dialogs.openAnswers.push_back(path);
        s.form->mnuFileOpen->trigger();
    } else {
        s.form->OpenBoard(path);
    }
    // Must come before the look at the last icon: if no message was shown, the test ends here and
    // back() is not called on an empty vector.
    QCOMPARE(s.dialogs.messages(), QStringList{message});
    QCOMPARE(s.dialogs.icons.back(), Dialogs::Icon::Error);
    QCOMPARE(s.form->windowTitle(), QStringLiteral("No Image"));
    QCOMPARE(s.form->lblTB->text(), QStringLiteral("No image"));
    QVERIFY(NoBusyPointer());
}

// A board without an outline loads, but is not shown: title and side caption change to the new
// file, while the canvas keeps its picture and the commands stay off. This differs from a load
// error, which leaves the title as it was.
void Form1Test::emptyOutline()
{
    Shown s;
    const QImage before = s.form->canvasSurface().Image();
    s.form->OpenBoard(noOutline_);
    QCOMPARE(s.dialogs.messages(), QStringList{QStringLiteral("No fond the out line")});
    QCOMPARE(s.form->windowTitle(), noOutline_);
    QCOMPARE(s.form->lblTB->text(), QStringLiteral("TOP"));
    QCOMPARE(s.form->canvasSurface().Image(), before);
    QVERIFY(!s.v().commandsEnabled);
    QVERIFY(!s.form->Picture1->isEnabled());
    QVERIFY(NoBusyPointer());
}

void Form1Test::secondBoardStartsAfresh()
{
    Shown s;
    Form1& f = *s.form;
    f.OpenBoard(small_);
    QVERIFY(s.v().commandsEnabled);
    // Zoomed, turned, marked, navigator hidden.
    f.mnuZoomin->trigger();
    f.mnuTurn->trigger();
    s.dialogs.inputAnswers.push_back(QStringLiteral("GND"));
    f.mnuFindNet->trigger();
    // Checks the premise: if the search marked nothing, the empty lists compared later would prove
    // nothing.
    QVERIFY(!s.m().BottomPinMarks.isEmpty() || !s.m().TopPinMarks.isEmpty());
    QTest::keyClick(f.windowHandle(), Qt::Key_F3);
    QVERIFY(!f.picNavigate->isVisible());
    QCOMPARE(f.lblTB->text(), QStringLiteral("Bottom"));

    s.dialogs.openAnswers.push_back(square_);
    f.mnuFileOpen->trigger();

    // A window that has opened just this board serves as the reference. Both have the same size,
    // so scale, centre and pin positions have to agree without numbers being written down here.
    Shown fresh;
    fresh.form->OpenBoard(square_);
    const BoardModel& m = s.m();
    const BoardModel& expected = fresh.m();
    QVERIFY(m.ShowingTop);
    QCOMPARE(m.BoardScale, expected.BoardScale);
    QCOMPARE(m.CentreX, expected.CentreX);
    QCOMPARE(m.CentreY, expected.CentreY);
    QCOMPARE(m.TopPins.size(), expected.TopPins.size());
    QCOMPARE(m.TopPins[0].x, expected.TopPins[0].x);
    // GND has pins on both sides of the first board, so all six lists are looked at, not only
    // those of the side on show.
    for (const QString* list : {&m.TopPinMarks, &m.BottomPinMarks, &m.TopNailMarks, &m.BottomNailMarks,
                                &m.TopPartMarks, &m.BottomPartMarks})
        QVERIFY(list->isEmpty());
    QCOMPARE(f.lblTB->text(), QStringLiteral("TOP"));
    QVERIFY(f.picNavigate->isVisible());
    // The picture also covers what the fields above leave out, such as remains of the first
    // board's marks.
    QCOMPARE(f.canvasSurface().Image(), fresh.form->canvasSurface().Image());
    QCOMPARE(f.windowTitle(), square_);
}

void Form1Test::loadErrorKeepsPreviousBoard_data()
{
    QTest::addColumn<bool>("throughDialog");
    QTest::newRow("File > Open") << true;
    QTest::newRow("opened by path") << false;
}

void Form1Test::loadErrorKeepsPreviousBoard()
{
    QFETCH(bool, throughDialog);
    Shown s;
    Form1& f = *s.form;
    f.OpenBoard(small_);
    // Turned and zoomed, the view differs from what a fresh load would set, so a load that resets
    // the view before it fails is caught below.
    f.mnuTurn->trigger();
    f.mnuZoomin->trigger();
    // A reference to the live model, so the values to compare are copied out before the second
    // open.
    const BoardModel& m = s.m();
    const double centreX = m.CentreX;
    const int32_t scale = m.BoardScale;
    const auto pins = m.BottomPins.size();
    const double firstX = m.BottomPins[0].x;
    const QImage picture = f.canvasSurface().Image();

    if (throughDialog) {
        s.dialogs.openAnswers.push_back(broken_);
        f.mnuFileOpen->trigger();
    } else {
        f.OpenBoard(broken_);
    }
    QCOMPARE(s.dialogs.messages().size(), 1);
    // The path has to be in the message, and the size check above makes index 0 valid.
    QVERIFY2(s.dialogs.messages()[0].contains(broken_), qPrintable(s.dialogs.messages()[0]));
    QCOMPARE(s.dialogs.icons.back(), Dialogs::Icon::Error);
    QCOMPARE(f.windowTitle(), small_);
    QCOMPARE(f.lblTB->text(), QStringLiteral("Bottom"));
    // The label and the model each hold the side shown; both are checked, since one could be reset
    // without the other.
    QVERIFY(!m.ShowingTop);
    QCOMPARE(m.CentreX, centreX);
    QCOMPARE(m.BoardScale, scale);
    QCOMPARE(m.BottomPins.size(), pins);
    QCOMPARE(m.BottomPins[0].x, firstX);
    QCOMPARE(f.canvasSurface().Image(), picture);
    QVERIFY(s.v().commandsEnabled);
    QVERIFY(NoBusyPointer());
}

void Form1Test::commandLineLoadErrorIsReported()
{
    Shown s({QStringLiteral("quillon"), broken_});
    // If showing the window has already activated it, this is a second activation, and the single
    // message below shows that the failed load was not tried again.
    s.form->Form_Activate();
    QCOMPARE(s.dialogs.messages().size(), 1);
    QVERIFY(s.dialogs.messages()[0].contains(broken_));
    QCOMPARE(s.form->windowTitle(), QStringLiteral("No Image"));
    QCOMPARE(s.form->lblTB->text(), QStringLiteral("No image"));
    QVERIFY(!s.v().commandsEnabled);
    QVERIFY(NoBusyPointer());
}

void Form1Test::longOpenShowsProgress_data()
{
    QTest::addColumn<int>("msPerPage"); // the slowed reader's pause after each page
    QTest::addColumn<bool>("pressEsc");
    QTest::addColumn<bool>("millionPins"); // the board opened: the small square, or a million pins
    QTest::newRow("Esc calls the open off") << 2000 << true << false;
    QTest::newRow("left alone, it runs to its end") << 300 << false << false;
    QTest::newRow("a million pins, Esc calls the open off") << 2000 << true << true;
}

// An open slowed down past half a second shows the pages read in the status bar; Esc
// ends it with the helper and leaves the board, view and marks as they were, without a
// word. Any other key meanwhile is dropped: no find opens on the board being replaced.
void Form1Test::longOpenShowsProgress()
{
    QFETCH(int, msPerPage);
    QFETCH(bool, pressEsc);
    QFETCH(bool, millionPins);
    QString board = square_;
    if (millionPins) {
        board = dir_.filePath(QStringLiteral("million.qn"));
        // Made on first use and kept in the shared folder, as a million pins are costly to
        // generate. The other rows do not need it.
        if (!QFile::exists(board))
            WriteJetFile(board, GenerateBoard(*RecipeForPins(1000000), 1));
    }
    Shown s;
    Form1& f = *s.form;
    f.OpenBoard(small_);
    // The side, a marked pin, the zoom and the status text are all moved off their defaults, so a
    // called-off open that resets one of them is found out.
    f.mnuTurn->trigger();
    const PinRecord& pin = s.m().BottomPins[0];
    // Clicked before the zoom, while the fitted board still has the pin on the canvas; the zoom
    // would move it away from this position.
    QTest::mouseClick(f.Picture1, Qt::LeftButton, {}, s.PixelOf(pin.x, pin.y));
    f.mnuZoomin->trigger();
    const QString marks = s.m().BottomPinMarks;
    QVERIFY(!marks.isEmpty());
    const double centreX = s.m().CentreX;
    const QImage picture = f.canvasSurface().Image();
    const QString status = f.stbPanel1->text();
    QVERIFY(!f.prgOpening->isVisible());

    // Set after the small board has been opened, so that only the second open is slowed down.
    f.readerLimits = TestReader(QStringLiteral("slow=%1").arg(msPerPage));
    int mostRead = 0, total = 0;
    bool busyWhileOpening = false;
    QTimer watch;
    // The ticks arrive while OpenBoard below is still running, which works because it lets events
    // through as it waits. This is how the test looks at the bar and presses keys in the middle of
    // an open.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!f.prgOpening->isVisible())
            return;
        busyWhileOpening = !NoBusyPointer();
        mostRead = std::max(mostRead, f.prgOpening->value());
        total = f.prgOpening->maximum();
        // Waits for the first page, so that the keys land in a running open. The timer is stopped
        // before they are sent, so they go out once.
        if (mostRead >= 1) {
            watch.stop();
            // P goes first: were it not dropped, the find dialog would be recorded before Esc
            // could end the open.
            QTest::keyClick(f.windowHandle(), Qt::Key_P); // Find Pin, on the board shown
            if (pressEsc)
                QTest::keyClick(f.windowHandle(), Qt::Key_Escape);
        }
    });
    watch.start(10);
    // Returns when the open has finished or been called off, so the results can be checked at
    // once.
    f.OpenBoard(board);
    watch.stop();

    // Three tables need at least three pages, hence the lower limit on the total.
    QVERIFY2(mostRead >= 1 && total >= 3, "the bar showed pages read of the three tables' pages");
    QVERIFY(busyWhileOpening);
    QVERIFY(!f.prgOpening->isVisible());
    QVERIFY(NoBusyPointer());
    // A helper that has ended but was not waited for still has its entry in /proc, so zero means
    // that it was reaped too.
    QCOMPARE(ChildProcesses(), 0);
    QVERIFY2(std::none_of(s.dialogs.shown.begin(), s.dialogs.shown.end(),
                          [](const ScriptedDialogs::Shown& d) { return d.kind == QLatin1String("find"); }),
             "a key pressed during the open started a find");
    // The run left to its end has to behave like a normal open: new title, top side and no marks
    // left over.
    if (!pressEsc) {
        QCOMPARE(f.windowTitle(), square_);
        QCOMPARE(f.lblTB->text(), QStringLiteral("TOP"));
        QCOMPARE(s.m().BottomPinMarks, QString());
        return;
    }
    QVERIFY2(s.dialogs.shown.empty(), "a called-off open says nothing");
    QCOMPARE(f.windowTitle(), small_);
    QCOMPARE(f.lblTB->text(), QStringLiteral("Bottom"));
    QCOMPARE(s.m().BottomPinMarks, marks);
    QCOMPARE(s.m().CentreX, centreX);
    // The progress display shares the status bar, so the text from before the open has to be back.
    QCOMPARE(f.stbPanel1->text(), status);
    QCOMPARE(f.canvasSurface().Image(), picture);
    QVERIFY(s.v().commandsEnabled);
}

// Calls the function without a board being opened. It switches on the commands, boxes and canvas,
// but showing the navigator is not part of its work.
void Form1Test::enableAllControlsKeepsNavigatorHidden()
{
    Shown s;
    s.form->EnableAllControls();
    for (const char* name : CommandNames)
        QVERIFY2(s.Action(name)->isEnabled(), name);
    QVERIFY(s.form->chkShowPartName->isEnabled() && s.form->chkEnableRightMouse->isEnabled());
    QVERIFY(s.form->Picture1->isEnabled());
    QVERIFY(s.v().commandsEnabled);
    QVERIFY(!s.form->picNavigate->isVisible());
}

void Form1Test::mouseClickTogglesPin()
{
    Shown s;
    s.form->OpenBoard(small_);
    // A check of the premise: with markers too small, a click rounded to whole pixels could miss,
    // and the failure would look like a fault in the marking.
    QVERIFY2(s.m().BoardScale / double(s.m().MarkerDivisor) > 8, "the pins must be large enough to hit");
    const PinRecord& pin = s.m().TopPins[0];
    const QPoint at = s.PixelOf(pin.x, pin.y);

    QTest::mouseClick(s.form->Picture1, Qt::LeftButton, {}, at);
    // A mark list is text, with a blank before each index; " 0" is the first entry of TopPins, the
    // pin that was clicked.
    QCOMPARE(s.m().TopPinMarks, QStringLiteral(" 0"));
    QVERIFY(s.form->stbPanel1->text().startsWith(QStringLiteral("Part:U1  Pin:1")));

    QTest::mouseClick(s.form->Picture1, Qt::LeftButton, {}, at);
    QCOMPARE(s.m().TopPinMarks, QString());
}

void Form1Test::mouseDragPans()
{
    Shown s;
    s.form->OpenBoard(small_);
    const double x0 = s.m().CentreX, y0 = s.m().CentreY;
    const QPoint from(300, 200);
    QTest::mouseMove(s.form->Picture1, from);
    QTest::mousePress(s.form->Picture1, Qt::LeftButton, {}, from);
    QTest::mouseMove(s.form->Picture1, from + QPoint(10, 4));
    QTest::mouseMove(s.form->Picture1, from + QPoint(30, 12));
    // Two moves, 10 and then 30 pixels from the start. The total must be 30 * 15 = 450 twips;
    // adding up the distances from the start would give 40 * 15 = 600.
    QTest::mouseRelease(s.form->Picture1, Qt::LeftButton, {}, from + QPoint(30, 12));
    QCOMPARE(s.m().CentreX, x0 + 30 * 15);
    QCOMPARE(s.m().CentreY, y0 + 12 * 15);
    // The release that ends a drag must not count as a click, so nothing is marked on the top
    // side.
    QCOMPARE(s.m().TopPinMarks + s.m().TopNailMarks + s.m().TopPartMarks, QString());
}

void Form1Test::mouseDoubleClickZoomsAboutPointer()
{
    Shown s;
    s.form->OpenBoard(small_);
    const int32_t scale = s.m().BoardScale;
    const QPoint at(100, 80);
    // Builds the event by hand to control its exact order and the buttons still held: on a release
    // the left button is the cause, but no longer among those held.
    auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), s.form->Picture1->mapToGlobal(QPointF(at)), Qt::LeftButton, held, {});
        QApplication::sendEvent(s.form->Picture1, &e);
    };
    QTest::mouseMove(s.form->Picture1, at);
    // What the platform delivers for a double click: press, release, double click, release.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // Doubled exactly once, although the sequence holds two presses and two releases.
    QCOMPARE(s.m().BoardScale, scale * 2);
    // The last release has to clear the flag, or the next ordinary click would be taken for the
    // end of a double click.
    QVERIFY(!s.m().AfterDoubleClick);
}

void Form1Test::keysReachHandlerWhateverHasFocus()
{
    Shown s;
    Form1& f = *s.form;
    f.OpenBoard(small_);
    f.activateWindow();
    f.chkShowPartName->setFocus();
    QTRY_VERIFY(f.chkShowPartName->hasFocus());
    // Keys come as the platform sends them: to the window, which hands them to the focus.
    QWindow* window = f.windowHandle();

    // Left arrow: the board moves right by exactly one tenth of the canvas, once.
    const double x0 = s.m().CentreX;
    // Kept as a float, like the surface's width, so that the sum below is rounded in the same way.
    const float tenth = f.canvasSurface().Width() / 10;
    QTest::keyClick(window, Qt::Key_Left);
    // A key handled both on its way to the focused box and again in a parent would move the board
    // by two tenths.
    QCOMPARE(s.m().CentreX, x0 + double(tenth));

    // A key the box ignores travels on to its parents; it still runs its command once.
    const int32_t scale = s.m().BoardScale;
    // The focus is put back on the box before each key, so that every case starts alike whatever
    // the last command did to it.
    f.chkShowPartName->setFocus();
    QTRY_VERIFY(f.chkShowPartName->hasFocus());
    QTest::keyClick(window, Qt::Key_Equal);
    QCOMPARE(s.m().BoardScale, scale * 2);

    // Space turns the board, and the focused box still gets the key and ticks.
    f.chkShowPartName->setFocus();
    QTRY_VERIFY(f.chkShowPartName->hasFocus());
    QVERIFY(s.m().ShowingTop);
    QTest::keyClick(window, Qt::Key_Space);
    QVERIFY(!s.m().ShowingTop);
    QCOMPARE(f.lblTB->text(), QStringLiteral("Bottom"));
    // One press does two things: the window turns the board, and the box takes the same key as its
    // own toggle. Swallowing the key in the window would break this.
    QVERIFY(f.chkShowPartName->isChecked());
    QVERIFY(s.v().showPartNames);

    // F3 hides and shows the navigator.
    f.chkEnableRightMouse->setFocus();
    QTRY_VERIFY(f.chkEnableRightMouse->hasFocus());
    QTest::keyClick(window, Qt::Key_F3);
    QVERIFY(!f.picNavigate->isVisible());
    QTest::keyClick(window, Qt::Key_F3);
    QVERIFY(f.picNavigate->isVisible());

    // With no control focused the window itself takes the key.
    f.chkEnableRightMouse->clearFocus();
    QVERIFY(!QApplication::focusWidget());
    QTest::keyClick(window, Qt::Key_Minus);
    // Minus halves what the equals key doubled, so the scale is back at the value taken before:
    // scale * 2 / 2.
    QCOMPARE(s.m().BoardScale, scale);
}

void Form1Test::keyStartsItsFindOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("title");
    QTest::newRow("C") << int(Qt::Key_C) << QStringLiteral("Find Componet(Part)");
    QTest::newRow("N") << int(Qt::Key_N) << QStringLiteral("Find Net");
    QTest::newRow("P") << int(Qt::Key_P) << QStringLiteral("Find Pin");
    QTest::newRow("A") << int(Qt::Key_A) << QStringLiteral("Find Nail");
}

void Form1Test::keyStartsItsFindOnce()
{
    QFETCH(int, key);
    QFETCH(QString, title);
    // Answers as a real dialog does: a window of its own takes the activation and the
    // focus, and closes before the main window has them back.
    struct WindowShowing : ScriptedDialogs {
        // The activation leaves the main window and returns to it while the key is still being
        // handled, the moment at which the same key could start the find a second time.
        static void ShowAndClose()
        {
            QWidget answer;
            answer.setWindowTitle(QStringLiteral("answer"));
            answer.show();
            answer.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&answer));
            answer.close();
        }
        QString InputBox(const QString& prompt, const QString& title, const QString& preset) override
        {
            // The window comes and goes before the call is recorded and answered, so the main
            // window may be active again by the time the answer arrives.
            ShowAndClose();
            return ScriptedDialogs::InputBox(prompt, title, preset);
        }
        FindFields FindDialog(const QString& title, const QString& prompt, const QString& preset) override
        {
            ShowAndClose();
            return ScriptedDialogs::FindDialog(title, prompt, preset);
        }
    } dialogs;
    Form1 form(dialogs, {QStringLiteral("quillon")}, Dpi);
    form.resize(FormSize);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.OpenBoard(small_);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(form.Picture1->hasFocus());
    // One answer for either kind of dialog, as the key decides which is used; the other stays in
    // its queue. Both are empty.
    dialogs.inputAnswers.push_back(QString());
    dialogs.findAnswers.push_back({});

    QTest::keyClick(form.windowHandle(), Qt::Key(key));
    // Exactly one entry: neither a second find nor a message about the empty answer.
    QCOMPARE(dialogs.shown.size(), size_t(1));
    QCOMPARE(dialogs.shown[0].title, title);
}

void Form1Test::printUsesTheWindowsPage()
{
    // Counts lines instead of printing. The form gets the page as a unique_ptr and may destroy it
    // before the checks, so the results are written through pointers to the test's own variables.
    struct CountingPage : PrintPage {
        int* lines;
        bool* ended;
        CountingPage(int* l, bool* e) : lines(l), ended(e) {}
        void DrawLine(float, float, float, float, QRgb) override { ++*lines; }
        void DrawBox(float, float, float, float, QRgb) override {}
        // An assignment, not a comparison: it notes that the job was ended and reports success.
        bool EndPrintJob() override { return *ended = true; }
    };
    Shown s;
    int lines = 0;
    bool ended = false;
    // Replaces the source of pages before the command runs, so that no real printer is touched.
    s.form->printPages = [&] { return std::make_unique<CountingPage>(&lines, &ended); };
    s.form->OpenBoard(small_);
    s.dialogs.inputAnswers.push_back(QStringLiteral("2"));
    s.form->mnuPrint->trigger();
    QCOMPARE(s.dialogs.shown.back().text, QStringLiteral("Please input size "));
    // The outline has five rows, the last equal to the first, and each neighbouring pair makes one
    // line.
    QCOMPARE(lines, 4);   // the closed rectangle's four sides
    QVERIFY(ended);
}

void Form1Test::buttonCodes_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("code");
    // Each of the three main buttons has a bit of its own, 1, 2 and 4, and held buttons add up:
    // left and right make 3, all three make 7. Other buttons have to be masked out, or the back
    // button would add a bit the handlers do not expect.
    QTest::newRow("none") << int(Qt::NoButton) << 0;
    QTest::newRow("left") << int(Qt::LeftButton) << 1;
    QTest::newRow("right") << int(Qt::RightButton) << 2;
    QTest::newRow("middle") << int(Qt::MiddleButton) << 4;
    QTest::newRow("left and right held") << int(Qt::LeftButton | Qt::RightButton) << 3;
    QTest::newRow("all three held") << int(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton) << 7;
    QTest::newRow("a side button counts for nothing") << int(Qt::BackButton) << 0;
}

void Form1Test::buttonCodes()
{
    QFETCH(int, buttons);
    QFETCH(int, code);
    QCOMPARE(CanvasWidget::ButtonCode(Qt::MouseButtons(buttons)), code);
}

void Form1Test::rightDragZoomsIntoRectangle()
{
    Shown s;
    s.form->OpenBoard(small_);
    const int32_t scale = s.m().BoardScale;
    CanvasWidget* canvas = s.form->Picture1;
    // A quarter of the width would allow a zoom of 4, an eighth of the height one of 8. The
    // smaller wins, as the whole rectangle has to fit. The slack of 4 in the check allows for the
    // width not dividing evenly by four.
    const QPoint from(200, 100), to(200 + canvas->width() / 4, 100 + canvas->height() / 8);
    QTest::mousePress(canvas, Qt::RightButton, {}, from);
    QTest::mouseMove(canvas, to);
    // Looked at between press and release, the only time the rectangle is on the canvas.
    QVERIFY(s.m().RubberBandDrawn);
    QTest::mouseRelease(canvas, Qt::RightButton, {}, to);
    // A quarter of the width: the zoom that fills the canvas is four.
    QVERIFY2(std::abs(s.m().BoardScale - scale * 4) <= 4, qPrintable(QString::number(s.m().BoardScale)));
}

void Form1Test::checkBoxesTellViewerAndFocusCanvas()
{
    Shown s;
    Form1& f = *s.form;
    f.OpenBoard(small_);
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // The focus starts on the other box, so finding it on the canvas afterwards is the work of the
    // click.
    f.chkEnableRightMouse->setFocus();
    QTest::mouseClick(f.chkShowPartName, Qt::LeftButton);
    QVERIFY(s.v().showPartNames);
    // Polled, as the focus may be handed on only after the click has been dealt with.
    QTRY_VERIFY(f.Picture1->hasFocus());
    QTest::mouseClick(f.chkEnableRightMouse, Qt::LeftButton);
    QVERIFY(s.v().enableRightMouse);
    QTRY_VERIFY(f.Picture1->hasFocus());
    QTest::mouseClick(f.chkShowPartName, Qt::LeftButton);
    QVERIFY(!s.v().showPartNames);
}

void Form1Test::helpMenuShowsWindows()
{
    // No acts are scripted, so each modal window is recorded and the call returns at once, which
    // lets both commands run one after the other.
    Shown s;
    s.form->mnuHelpContents->trigger();
    s.form->mnuHelpAbout->trigger();
    QCOMPARE(s.dialogs.shown.size(), size_t(2));
    QCOMPARE(s.dialogs.shown[0].title, QStringLiteral("Help"));
    QCOMPARE(s.dialogs.shown[1].title, QStringLiteral("About Quillon"));

    // The shortcuts F1 and Ctrl+O, from the keyboard.
    s.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.form.get()));
    QTest::keyClick(s.form.get(), Qt::Key_F1);
    // Ctrl+O asks for a file, so a cancel is queued before the key is pressed.
    s.dialogs.openAnswers.push_back(std::nullopt);
    QTest::keyClick(s.form.get(), Qt::Key_O, Qt::ControlModifier);
    // Two windows from the menu and two from the keyboard; a shortcut that fired twice would make
    // it more.
    QCOMPARE(s.dialogs.shown.size(), size_t(4));
    QCOMPARE(s.dialogs.shown[2].title, QStringLiteral("Help"));
    QCOMPARE(s.dialogs.shown[3].kind, QStringLiteral("open"));
}

void Form1Test::exitClosesNetList()
{
    Shown s;
    // A child of the form for ownership, but with the Window flag a top-level window of its own,
    // so closing it has to be done by the exit command and is checked separately.
    auto* list = new QWidget(s.form.get(), Qt::Window);
    s.v().NailDetailWindow = list;
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    s.form->mnuFileExit->trigger();
    QVERIFY(!s.form->isVisible());
    QVERIFY(!list->isVisible());
}

// Supplies main() with a QApplication. The moc file is included below because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"

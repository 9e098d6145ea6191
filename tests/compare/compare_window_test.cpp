// SPDX-License-Identifier: GPL-3.0-or-later
// The Compare window on the main window, through real Qt events: the menu item and the
// key, the file dialog, the summary and the tabs, a row activated (its marks and view
// compared with those of the finds), the marks on the canvas at their places after a
// turn and a zoom, the tolerance typed in, boards in different units, a board B that
// fails to load, a new board A, and the window closed.
#include "compare/compare_marks.h"
#include "compare/compare_window.h"
#include "compare/differences_table_model.h"
#include "display/renderer.h"
#include "display/view_transform.h"
#include "display/viewer.h"
#include "search/finds.h"
#include "tests/board/board_plan.h"
#include "tests/compare/unit_board.h"
#include "tests/desktop/shown_form.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Board A: outline 0..10 square, its centre in the middle of the canvas; nails T1 at
// (4,4), T2 at (5,4) and T3 at (5,6) on top, B1 at (8,8) below; pins of parts R1, C1,
// J1 (both sides) and U9 (below), and two pins K1.1 at (6,5) and K2.1 at (4,5) that stay
// on both boards, so the places of B's marks can be read off A's picture. T2 alone reaches
// SIG2, C1's net.
BoardPlan BoardA()
{
    BoardPlan b;
    b.outline = {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}};
    b.pins = {{3, 7, 1, "R1", "1", "GND"},  {3, 8, 1, "R1", "2", "VCC"},  {7, 2, 1, "C1", "1", "SIG2"},
              {7, 3, 1, "C1", "2", "SIG2"}, {5, 6, 0, "J1", "1", "SIG"},  {6, 5, 1, "K1", "1", "K1N"},
              {4, 5, 1, "K2", "1", "K2N"},  {8, 8, 2, "U9", "1", "GND"}};
    b.nails = {{4, 4, "T1", "100MIL", "GND"},
               {5, 4, "T2", "100MIL", "SIG2"},
               {5, 6, "T3", "100MIL", "SIG"},
               {8, 8, "B1", "100MIL", "GND", false}};
    return b;
}

// Board B: T1 moved to where K2.1 is, T2 gone, N9 new where K1.1 is, B1 on another net,
// R1 gone.
BoardPlan BoardB()
{
    BoardPlan b = BoardA();
    b.nails = {{4, 5, "T1", "100MIL", "GND"},
               {5, 6, "T3", "100MIL", "SIG"},
               {6, 5, "N9", "100MIL", "K1N"},
               {8, 8, "B1", "100MIL", "VCC", false}};
    b.pins.erase(b.pins.begin(), b.pins.begin() + 2);
    return b;
}

// On A, GND (R1.1, U9.1) and SIG2 are reached; on B, GND has one pin left and SIG2 no nail.
const QString Summary = QStringLiteral(
    "B: 1 nail added, 1 removed, 1 moved, 1 on another net; coverage 100.0 % \u2192 0.0 %, 1 net no longer reached");

QStringList Column(const QTableView* table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        texts << table->model()->index(row, column).data().toString();
    return texts;
}

// Pixels of `colour` within `radius` pixels of a place on the canvas given in twips.
int PixelsNear(const QImage& image, QPointF twips, int radius, QRgb colour)
{
    const int cx = int(std::lround(twips.x() / 15)), cy = int(std::lround(twips.y() / 15));
    int n = 0;
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (image.rect().contains(x, y) && (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                ++n;
    return n;
}

int PixelsOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

QPointF PinAt(const BoardModel& m, const QString& part)
{
    for (const PinRecord& pin : m.TopPins)
        if (pin.part == part)
            return {pin.x, pin.y};
    return {-1, -1};
}

QPointF NailAt(const BoardModel& m, const QString& name)
{
    for (const auto* nails : {&m.TopNails, &m.BottomNails})
        for (const NailRecord& nail : *nails)
            if (nail.nail == name)
                return {nail.x, nail.y};
    return {-1, -1};
}

// Board > Compare With... by the keyboard: the menu opened with its access key, the item
// chosen with its own.
void CompareByMenu(Form1& form)
{
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(form.windowHandle(), Qt::Key_B, Qt::AltModifier);
    QTRY_VERIFY(form.mnuBoard->isVisible());
    QTest::keyClick(form.mnuBoard, Qt::Key_P);
    QTRY_VERIFY(!form.mnuBoard->isVisible());
    // The command runs once the menu has closed.
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
}

} // namespace

class CompareWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void menuItemAndKeyOpenTheWindow();
    void activatedRowsShowAsTheFindsDo_data();
    void activatedRowsShowAsTheFindsDo();
    void marksOnTheCanvasFollowTheView();
    void toleranceTypedIn_data();
    void toleranceTypedIn();
    void unitsThatDifferAreSaid();
    void aBoardBThatFailsLeavesEverything();
    void aNewBoardAIsComparedWithTheSameB();
    void savedAsShownOverTheWindow();

private:
    CompareWindow* OpenCompare(ShownForm& s)
    {
        s.form->OpenBoard(a_);
        s.dialogs.openAnswers.push_back(b_);
        PressOnMainWindow(*s.form, Qt::Key_D);
        auto* compare = s.form->findChild<CompareWindow*>();
        if (compare && !QTest::qWaitForWindowActive(compare))
            return nullptr;
        return compare;
    }
    QTemporaryDir dir_;
    QString a_, b_, broken_;
};

void CompareWindowTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    a_ = WriteBoard(dir_, QStringLiteral("a"), BoardA().Tables());
    b_ = WriteBoard(dir_, QStringLiteral("b"), BoardB().Tables());
    broken_ = dir_.filePath(QStringLiteral("broken.qn"));
    QFile broken(broken_);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a board\n");
}

void CompareWindowTest::menuItemAndKeyOpenTheWindow()
{
    ShownForm s;
    Form1& f = *s.form;
    QCOMPARE(f.mnuCompare->text(), QStringLiteral("Com&pare With...\tD"));
    QVERIFY(!f.mnuCompare->isEnabled());
    PressOnMainWindow(f, Qt::Key_D);
    QVERIFY(s.dialogs.shown.empty());

    f.OpenBoard(a_);
    // Cancelled: nothing opens.
    s.dialogs.openAnswers.push_back(std::nullopt);
    CompareByMenu(f);
    QCOMPARE(s.dialogs.shown.size(), size_t(1));
    QCOMPARE(s.dialogs.shown.back().kind, QStringLiteral("open"));
    QCOMPARE(s.dialogs.shown.back().text, QStringLiteral("*.qn|*.qn|Test netlists|*.ipc;*.d356;*.356|*.*|*.*"));
    QVERIFY(!f.findChild<CompareWindow*>());

    s.dialogs.openAnswers.push_back(b_);
    CompareByMenu(f);
    auto* compare = f.findChild<CompareWindow*>();
    QVERIFY(compare);
    QVERIFY(QTest::qWaitForWindowActive(compare));
    QCOMPARE(compare->windowTitle(), QStringLiteral("Compare"));
    // Over the whole width of the screen, as here, it docks at the main window's side.
    QVERIFY(!compare->isModal() && !compare->isFloating());
    QCOMPARE(f.dockWidgetArea(compare), Qt::RightDockWidgetArea);
    QCOMPARE(compare->parentWidget(), &f);
    QCOMPARE(compare->lblSummary->text(), Summary);
    QVERIFY(compare->lblBoard->text().endsWith(QStringLiteral("b.qn")));
    QTRY_COMPARE(QApplication::focusWidget(), compare->nails.filter);

    // The tabs, names sorted as people count them.
    QCOMPARE(Column(compare->nails.table, 0), (QStringList{"B1", "N9", "T1", "T2"}));
    QCOMPARE(Column(compare->nails.table, 1), (QStringList{"net", "Added", "moved", "Removed"}));
    QCOMPARE(compare->nails.table->model()->index(0, 6).data().toString(), QStringLiteral("GND \u2192 VCC"));
    QCOMPARE(compare->nails.table->model()->index(2, 2).data().toString(), QStringLiteral("1"));
    QCOMPARE(Column(compare->pins.table, 0), (QStringList{"R1.1", "R1.2"}));
    QCOMPARE(Column(compare->parts.table, 0), (QStringList{"R1"}));
    QCOMPARE(Column(compare->nets.table, 0), (QStringList{"SIG2"}));
    QCOMPARE(Column(compare->nets.table, 1), (QStringList{"No longer reached"}));

    // The filter, then Esc closes the window and the keys go back to the main window.
    QTest::keyClicks(compare->nails.filter, QStringLiteral("T?"));
    QCOMPARE(Column(compare->nails.table, 0), (QStringList{"T1", "T2"}));
    QTest::keyClick(compare->nails.filter, Qt::Key_Escape);
    QVERIFY(!compare->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), &f);
}

void CompareWindowTest::activatedRowsShowAsTheFindsDo_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("find"); // "nail N", "part P", "pin P.N", "net N" or "nothing"
    QTest::newRow("a nail removed") << 0 << "T2" << "nail T2";
    QTest::newRow("a nail changed, below: the board turns") << 0 << "B1" << "nail B1";
    QTest::newRow("a nail added, where B has it") << 0 << "N9" << "place K1 nail N9";
    QTest::newRow("a pin removed") << 1 << "R1.2" << "pin R1.2";
    QTest::newRow("a part removed") << 2 << "R1" << "part R1";
    QTest::newRow("a net no longer reached") << 3 << "SIG2" << "net SIG2";
}

void CompareWindowTest::activatedRowsShowAsTheFindsDo()
{
    QFETCH(int, tab);
    QFETCH(QString, row);
    QFETCH(QString, find);
    ShownForm s;
    CompareWindow* compare = OpenCompare(s);
    QVERIFY(compare);
    const CompareWindow::DifferenceTab* tabs[] = {&compare->nails, &compare->pins, &compare->parts, &compare->nets};
    const CompareWindow::DifferenceTab& shown = *tabs[tab];
    compare->tabs->setCurrentIndex(tab);
    const int index = int(Column(shown.table, 0).indexOf(row));
    QVERIFY(index >= 0);
    shown.table->setFocus();
    shown.table->setCurrentIndex(shown.table->model()->index(index, 0));
    const QByteArray before = DumpModel(s.form->viewer().model);
    QTest::keyClick(shown.table, Qt::Key_Return);

    if (find.startsWith(QLatin1String("place"))) {
        // Nothing of A's is there: the view centred on B's place, seen through A's, which
        // is where A's pin K1.1 lies.
        const Viewer& v = s.form->viewer();
        QVERIFY(DumpModel(v.model) != before);
        const QPointF k1 = PinAt(v.model, find.section(QLatin1Char(' '), 1, 1));
        QVERIFY((k1 - QPointF(v.canvas.Width() / 2, v.canvas.Height() / 2)).manhattanLength() < 1);
        QCOMPARE(s.form->stbPanel1->text(), QStringLiteral("On B: ") + find.section(QLatin1Char(' '), 2));
        return;
    }
    // The same board in a main window of the same size, the Compare window docked there
    // too, shown by the finds.
    ShownForm byFind;
    QVERIFY(OpenCompare(byFind));
    Viewer& v = byFind.form->viewer();
    const QString name = find.section(QLatin1Char(' '), 1);
    if (find.startsWith(QLatin1String("nail"))) {
        FindNailsNamed(v, {name});
    } else if (find.startsWith(QLatin1String("part"))) {
        FindPartNamed(v, name);
    } else if (find.startsWith(QLatin1String("net"))) {
        FindNetNamed(v, name);
    } else {
        // The Pin find marks pins by number; R1.2 is the board's second pin.
        byFind.dialogs.findAnswers.push_back({QStringLiteral("R1.2"), QString(), QString()});
        FindPin(v);
    }
    QCOMPARE(DumpModel(s.form->viewer().model), DumpModel(v.model));
    QCOMPARE(s.form->viewer().statusText, v.statusText);
    QCOMPARE(s.form->stbPanel1->text(), v.statusText);
    QCOMPARE(s.form->lblTB->text(), v.sideLabel);
}

void CompareWindowTest::marksOnTheCanvasFollowTheView()
{
    ShownForm s;
    Form1& f = *s.form;
    f.OpenBoard(a_);
    const QImage plain = f.canvasSurface().Image();
    for (QRgb colour : {CompareColours::Added, CompareColours::Removed, CompareColours::Moved})
        QCOMPARE(PixelsOf(plain, colour), 0);
    CompareWindow* compare = OpenCompare(s);
    QVERIFY(compare);
    Viewer& v = f.viewer();

    // Added N9 where K1.1 is; T2 crossed out; a line from T1 to where K2.1 is.
    const auto marksWhereTheyBelong = [&](const char* when) {
        const QImage image = f.canvasSurface().Image();
        const QPointF t1 = NailAt(v.model, QStringLiteral("T1")), k2 = PinAt(v.model, QStringLiteral("K2"));
        QVERIFY2(PixelsNear(image, PinAt(v.model, QStringLiteral("K1")), 4, CompareColours::Added) > 0, when);
        QVERIFY2(PixelsNear(image, NailAt(v.model, QStringLiteral("T2")), 2, CompareColours::Removed) > 0, when);
        QVERIFY2(PixelsNear(image, (t1 + k2) / 2, 1, CompareColours::Moved) > 0, when);
        QVERIFY2(PixelsNear(image, k2, 4, CompareColours::Moved) > 0, when);
        // Nothing of B's lies where A has nothing of its own to show.
        QVERIFY2(PixelsNear(image, PinAt(v.model, QStringLiteral("J1")), 4, CompareColours::Added) == 0, when);
    };
    marksWhereTheyBelong("as loaded");

    // Turned: every mark here is of the top side, so none shows, until the other side does,
    // faded.
    PressOnMainWindow(f, Qt::Key_Space);
    QVERIFY(!v.model.ShowingTop);
    QImage image = f.canvasSurface().Image();
    for (QRgb colour : {CompareColours::Added, CompareColours::Removed, CompareColours::Moved})
        QCOMPARE(PixelsOf(image, colour), 0);
    PressOnMainWindow(f, Qt::Key_O);
    image = f.canvasSurface().Image();
    QVERIFY(PixelsNear(image, PinAt(v.model, QStringLiteral("K1")), 4, v.canvas.Faded(CompareColours::Added)) > 0);
    QCOMPARE(PixelsOf(image, CompareColours::Added), 0);
    PressOnMainWindow(f, Qt::Key_O);

    // Back on top, rotated and zoomed in: the marks go with the board.
    PressOnMainWindow(f, Qt::Key_Space);
    PressOnMainWindow(f, Qt::Key_R);
    PressOnMainWindow(f, Qt::Key_Equal);
    QVERIFY(v.model.ShowingTop);
    marksWhereTheyBelong("rotated and zoomed");

    // Closed: the marks go.
    compare->close();
    image = f.canvasSurface().Image();
    for (QRgb colour : {CompareColours::Added, CompareColours::Removed, CompareColours::Moved})
        QCOMPARE(PixelsOf(image, colour), 0);
}

void CompareWindowTest::toleranceTypedIn_data()
{
    // T1 moved by 1, from (4,4) to (4,5).
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("nails");
    QTest::addColumn<int>("moved");
    QTest::newRow("as large as T1's move hides it") << "1" << QStringList{"B1", "N9", "T2"} << 0;
    QTest::newRow("just short of it does not") << "0.999" << QStringList{"B1", "N9", "T1", "T2"} << 1;
    QTest::newRow("far beyond") << "25" << QStringList{"B1", "N9", "T2"} << 0;
}

void CompareWindowTest::toleranceTypedIn()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, nails);
    QFETCH(int, moved);
    ShownForm s;
    CompareWindow* compare = OpenCompare(s);
    QVERIFY(compare);
    QCOMPARE(compare->txtTolerance->accessibleName(), QStringLiteral("Tolerance"));
    QCOMPARE(compare->txtTolerance->text(), QStringLiteral("0"));
    QVERIFY(PixelsOf(s.form->canvasSurface().Image(), CompareColours::Moved) > 0);

    // Its label's access key, typed where the keys are (the filter), then the digits over
    // what is there.
    QTest::keyClick(compare->window()->windowHandle(), Qt::Key_T, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(compare->txtTolerance));
    QCOMPARE(compare->nails.filter->text(), QString());
    QTest::keyClick(compare->txtTolerance, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(compare->txtTolerance, typed);
    // Nothing changes until the number is whole.
    QCOMPARE(compare->lblSummary->text(), Summary);
    QTest::keyClick(compare->txtTolerance, Qt::Key_Return);

    QCOMPARE(compare->txtTolerance->value(), typed.toDouble());
    QCOMPARE(compare->Differences()->tolerance, typed.toDouble());
    QCOMPARE(compare->lblSummary->text(), QString(Summary).replace(QStringLiteral("1 moved"),
                                                                   QStringLiteral("%1 moved").arg(moved)));
    QCOMPARE(Column(compare->nails.table, 0), nails);
    // The marks on the canvas follow: the line of T1's move goes with it.
    const QImage image = s.form->canvasSurface().Image();
    QCOMPARE(PixelsOf(image, CompareColours::Moved) > 0, moved > 0);
    QVERIFY(PixelsNear(image, NailAt(s.form->viewer().model, QStringLiteral("T2")), 2, CompareColours::Removed) > 0);

    // A new board A is compared at the same tolerance.
    s.form->OpenBoard(a_);
    QCOMPARE(compare->Differences()->tolerance, typed.toDouble());
    QCOMPARE(Column(compare->nails.table, 0), nails);
}

// A board against itself in mils: said under the summary, and not when the units agree.
void CompareWindowTest::unitsThatDifferAreSaid()
{
    ShownForm s;
    CompareWindow* compare = OpenCompare(s);
    QVERIFY(compare);
    QVERIFY(!compare->lblWarnings->isVisible());
    const QString a = WriteBoard(dir_, QStringLiteral("mm"), MillimetreBoard().Tables());
    const QString b = WriteBoard(dir_, QStringLiteral("mil"), MillimetreBoard().Scaled(MilPerMm).Tables());
    s.form->OpenBoard(a);
    s.dialogs.openAnswers.push_back(b);
    PressOnMainWindow(*s.form, Qt::Key_D);
    QTRY_VERIFY(compare->lblWarnings->isVisible());
    QCOMPARE(compare->lblWarnings->text(), QStringLiteral("B seems to be in mil, A in mm: places are compared as stored"));
    QCOMPARE(compare->lblWarnings->accessibleName(), QStringLiteral("Warnings"));
    // Another tolerance leaves the units as they were.
    compare->txtTolerance->setFocus();
    QTest::keyClick(compare->txtTolerance, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(compare->txtTolerance, QStringLiteral("5"));
    QTest::keyClick(compare->txtTolerance, Qt::Key_Return);
    QCOMPARE(compare->Differences()->tolerance, 5.0);
    QVERIFY(compare->lblWarnings->isVisible());
    QCOMPARE(compare->lblWarnings->text(), QStringLiteral("B seems to be in mil, A in mm: places are compared as stored"));
    s.form->OpenBoard(b);
    QVERIFY(!compare->lblWarnings->isVisible());
    QVERIFY(compare->lblWarnings->text().isEmpty());
}

void CompareWindowTest::aBoardBThatFailsLeavesEverything()
{
    ShownForm s;
    CompareWindow* compare = OpenCompare(s);
    QVERIFY(compare);
    const QByteArray model = DumpModel(s.form->viewer().model);
    const QImage picture = s.form->canvasSurface().Image();
    const qsizetype messages = s.dialogs.messages().size();

    s.dialogs.openAnswers.push_back(broken_);
    CompareByMenu(*s.form);
    QCOMPARE(s.dialogs.messages().size(), messages + 1);
    QCOMPARE(DumpModel(s.form->viewer().model), model);
    QCOMPARE(s.form->canvasSurface().Image(), picture);
    QCOMPARE(compare->lblSummary->text(), Summary);
    QVERIFY(compare->lblBoard->text().endsWith(QStringLiteral("b.qn")));
    QCOMPARE(Column(compare->nails.table, 0), (QStringList{"B1", "N9", "T1", "T2"}));
    QCOMPARE(s.form->findChildren<CompareWindow*>().size(), 1);
}

void CompareWindowTest::aNewBoardAIsComparedWithTheSameB()
{
    ShownForm s;
    CompareWindow* compare = OpenCompare(s);
    QVERIFY(compare);
    // B opened as A: nothing differs, and no mark is left from the old A.
    s.form->OpenBoard(b_);
    QCOMPARE(compare->lblBoard->text(),
             QStringLiteral("A: new board b compared with B: ") + QDir::toNativeSeparators(b_));
    QCOMPARE(compare->lblSummary->text(),
             QStringLiteral("B: 0 nails added, 0 removed, 0 moved, 0 on another net; coverage 0.0 % \u2192 0.0 %, "
                            "0 nets no longer reached"));
    QCOMPARE(compare->nails.table->model()->rowCount(), 0);
    const QImage image = s.form->canvasSurface().Image();
    for (QRgb colour : {CompareColours::Added, CompareColours::Removed, CompareColours::Moved})
        QCOMPARE(PixelsOf(image, colour), 0);
}

// "Save as CSV..." asks over the Compare window, and writes the rows as the tab shows them.
void CompareWindowTest::savedAsShownOverTheWindow()
{
    ShownForm s;
    CompareWindow* compare = OpenCompare(s);
    QVERIFY(compare);
    QTest::keyClicks(compare->nails.filter, QStringLiteral("T?"));
    s.dialogs.saveAnswers.push_back(std::nullopt);
    QTest::mouseClick(compare->nails.cmdSave, Qt::LeftButton);
    QCOMPARE(s.dialogs.shown.back().kind, QStringLiteral("save"));
    QCOMPARE(s.dialogs.shown.back().preset, QStringLiteral("compare-nails.csv"));
    QCOMPARE(s.dialogs.shown.back().asker.data(), static_cast<QWidget*>(compare));
    QVERIFY(QDir(dir_.path()).entryList({QStringLiteral("*.csv")}).isEmpty());

    const QString path = dir_.filePath(QStringLiteral("nails.csv"));
    s.dialogs.saveAnswers.push_back(path);
    QTest::mouseClick(compare->nails.cmdSave, Qt::LeftButton);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                        "Nail,Difference,Distance,From,To,Side,Net,Type,Grid\n"
                                        "T1,moved,1,\"4, 4\",\"4, 5\",Top,GND,100MIL,A1\n"
                                        "T2,Removed,,\"5, 4\",,Top,SIG2,100MIL,A1\n"));
    QTRY_COMPARE(QApplication::activeWindow(), compare->window());
}

QTEST_MAIN(CompareWindowTest)
#include "compare_window_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The tool windows on an X desktop managed by openbox, through real X events sent by
// xdotool. With the main window maximised each opens by its key docked at its side, the
// canvas keeping the rest; a row activated shows its place in sight on the canvas, under
// none of the program's windows; floated and moved over the main window, the window stays
// above it through a click on the canvas. Run by on_openbox.sh on a screen of 1280 x 800.
#include "compare/compare_window.h"
#include "compare/differences_table_model.h"
#include "display/viewer.h"
#include "fixture_check/fixture_check_window.h"
#include "lists/board_list_models.h"
#include "lists/lists_window.h"
#include "platform/canvas_widget.h"
#include "tests/board/board_plan.h"
#include "tests/fixture_check/check_boards.h"
#include "tests/support/scripted_dialogs.h"
#include "window/form1.h"
#include <QApplication>
#include <QLineEdit>
#include <QLabel>
#include <QHeaderView>
#include <QProcess>
#include <QScrollBar>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What a user's keyboard and mouse send, through the X server.
void Key(const QString& key)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
}

void Click(QPoint global)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                                    QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void DoubleClick(QPoint global)
{
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
         QString::number(global.y()), QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
         QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
}

// The windows a property of the root window names, as the window manager keeps them.
QList<WId> RootWindows(const char* property)
{
    const QString text = Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(property)});
    QList<WId> ids;
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        for (const QString& id : text.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << WId(id.trimmed().toULongLong(nullptr, 16));
    return ids;
}

WId ActiveWindow()
{
    const QList<WId> ids = RootWindows("_NET_ACTIVE_WINDOW");
    return ids.isEmpty() ? 0 : ids.front();
}

// Whether the window manager stacks `upper` above `lower` (its list runs bottom to top).
bool StackedAbove(WId upper, WId lower)
{
    const QList<WId> stacking = RootWindows("_NET_CLIENT_LIST_STACKING");
    return stacking.contains(lower) && stacking.indexOf(upper) > stacking.indexOf(lower);
}

QRect OnScreen(const QWidget& widget)
{
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

// Where a point of the canvas, in twips at 96 DPI, is on the screen.
QPoint OnScreen(const Form1& form, QPointF twips)
{
    return form.Picture1->mapToGlobal(QPointF(twips.x() / 15, twips.y() / 15)).toPoint();
}

// The program's windows but the main one that cover `point`: floating ones by their
// frames, docked ones by their place in the main window.
QStringList WindowsOver(const Form1& form, QPoint point)
{
    QStringList over;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window != &form && window->isVisible() && window->frameGeometry().contains(point))
            over << window->windowTitle();
    for (const ToolWindow* tool : form.findChildren<ToolWindow*>())
        if (tool->isVisible() && !tool->isFloating() && OnScreen(*tool).contains(point))
            over << tool->windowTitle();
    return over;
}

// A place on the board in sight: on the canvas and under none of the program's windows.
void CheckInSight(const Form1& form, QPointF twips)
{
    const QPoint point = OnScreen(form, twips);
    QVERIFY2(OnScreen(*form.Picture1).contains(point), qPrintable(QStringLiteral("%1,%2 is off the canvas")
                                                                      .arg(point.x()).arg(point.y())));
    QCOMPARE(WindowsOver(form, point), QStringList());
}

QPointF NailAt(const BoardModel& model, const QString& name)
{
    for (const auto* nails : {&model.TopNails, &model.BottomNails})
        for (const NailRecord& nail : *nails)
            if (nail.nail == name)
                return {nail.x, nail.y};
    return {-1e9, -1e9};
}

QPointF PinAt(const BoardModel& model, const QString& part)
{
    for (const PinRecord& pin : model.TopPins)
        if (pin.part == part)
            return {pin.x, pin.y};
    return {-1e9, -1e9};
}

// A board of 10 by 10 with parts, pins and nails over it, and its next revision: T1
// moved, T2 gone, N9 new where K1.1 is.
BoardPlan BoardA()
{
    BoardPlan b;
    b.outline = {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}};
    b.pins = {{3, 7, 1, "R1", "1", "GND"}, {3, 8, 1, "R1", "2", "VCC"}, {7, 2, 1, "C1", "1", "SIG2"},
              {7, 3, 1, "C1", "2", "SIG2"}, {6, 5, 1, "K1", "1", "K1N"}, {8, 8, 2, "U9", "1", "GND"}};
    b.nails = {{4, 4, "T1", "100MIL", "GND"}, {5, 4, "T2", "100MIL", "SIG2"}, {8, 8, "B1", "100MIL", "GND", false}};
    return b;
}

BoardPlan BoardB()
{
    BoardPlan b = BoardA();
    b.nails = {{4, 5, "T1", "100MIL", "GND"}, {6, 5, "N9", "100MIL", "K1N"}, {8, 8, "B1", "100MIL", "GND", false}};
    return b;
}

} // namespace

class ToolWindowsOnXTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fixtureCheck();
    void lists();
    void compare();

private:
    // The tool window just opened by its key: docked at the main window's side, the
    // canvas keeping at least a third of the width, none of it under the window.
    void CheckDocked(ToolWindow& tool);
    // The row at `row` of `table` activated as a user does: a click, then Enter.
    void Activate(QTableView& table, int row);
    // Floated by a double click on its title, moved over the main window, the canvas
    // clicked: the main window is active, the tool window above it still.
    void CheckStaysAbove(ToolWindow& tool);

    QTemporaryDir dir_;
    QString rules_, a_, b_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<Form1> form_;
};

void ToolWindowsOnXTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    rules_ = WriteBoard(dir_, QStringLiteral("rules"), RuleBoard().Tables());
    a_ = WriteBoard(dir_, QStringLiteral("a"), BoardA().Tables());
    b_ = WriteBoard(dir_, QStringLiteral("b"), BoardB().Tables());
}

void ToolWindowsOnXTest::init()
{
    // As the program opens: maximised, by the window manager.
    form_ = std::make_unique<Form1>(dialogs_, QStringList{QStringLiteral("quillon")}, 96);
    form_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    const QRect screen = form_->screen()->availableGeometry();
    QTRY_VERIFY(form_->frameGeometry().width() >= screen.width() - 2);
    QTRY_COMPARE(ActiveWindow(), form_->winId());
}

void ToolWindowsOnXTest::cleanup()
{
    form_.reset();
}

void ToolWindowsOnXTest::CheckDocked(ToolWindow& tool)
{
    QVERIFY(tool.isVisible());
    QVERIFY(!tool.isFloating());
    // Every column of the table shown whole, and fifteen rows at least.
    for (const QTableView* table : tool.findChildren<QTableView*>()) {
        if (!table->isVisible() || table->maximumHeight() < QWIDGETSIZE_MAX)
            continue;
        QTRY_COMPARE(table->horizontalScrollBar()->maximum(), 0);
        QVERIFY(table->viewport()->height() >= 15 * table->verticalHeader()->defaultSectionSize());
    }
    const QRect canvas = OnScreen(*form_->Picture1);
    QVERIFY(!canvas.intersects(OnScreen(tool)));
    QVERIFY2(canvas.width() * 3 >= form_->width(),
             qPrintable(QStringLiteral("a canvas %1 wide of %2").arg(canvas.width()).arg(form_->width())));
    // A click on the canvas leaves it where it is.
    const QRect before = OnScreen(tool);
    Click(canvas.center());
    QTRY_COMPARE(ActiveWindow(), form_->winId());
    QVERIFY(tool.isVisible());
    QCOMPARE(OnScreen(tool), before);
}

void ToolWindowsOnXTest::Activate(QTableView& table, int row)
{
    const QRect cell = table.visualRect(table.model()->index(row, 0));
    Click(table.viewport()->mapToGlobal(cell.center()));
    QTRY_COMPARE(table.currentIndex().row(), row);
    QTRY_VERIFY(table.hasFocus());
    Key(QStringLiteral("Return"));
}

void ToolWindowsOnXTest::CheckStaysAbove(ToolWindow& tool)
{
    const int titleY = (tool.mapToGlobal(QPoint(0, 0)).y() + tool.widget()->mapToGlobal(QPoint(0, 0)).y()) / 2;
    DoubleClick(QPoint(tool.mapToGlobal(QPoint(tool.width() / 2, 0)).x(), titleY));
    QTRY_VERIFY(tool.isFloating());
    QVERIFY(QTest::qWaitForWindowExposed(&tool));
    // Over the main window's left part, as a user might drag it.
    const QRect canvas = OnScreen(*form_->Picture1);
    tool.move(canvas.left() + 10, canvas.top() + 10);
    QTRY_COMPARE(tool.frameGeometry().topLeft(), QPoint(canvas.left() + 10, canvas.top() + 10));
    Click(OnScreen(*tool.widget()).center());
    QTRY_COMPARE(ActiveWindow(), tool.winId());

    const QPoint free(canvas.right() - 20, canvas.bottom() - 20);
    QVERIFY(!tool.frameGeometry().contains(free));
    Click(free);
    QTRY_COMPARE(ActiveWindow(), form_->winId());
    QVERIFY(tool.isVisible());
    QVERIFY2(StackedAbove(tool.winId(), form_->winId()), "the main window was raised over the tool window");
}

void ToolWindowsOnXTest::fixtureCheck()
{
    form_->OpenBoard(rules_);
    Key(QStringLiteral("k"));
    QTRY_VERIFY(form_->findChild<FixtureCheckWindow*>());
    auto* check = form_->findChild<FixtureCheckWindow*>();
    QTRY_VERIFY(check->isVisible());
    // The key that opened it is not typed into it.
    QCOMPARE(check->txtFilter->text(), QString());
    CheckDocked(*check);

    // The first finding, the pitch of K1 and K2: both in sight at the canvas centre.
    Activate(*check->lstFindings, 0);
    QTRY_VERIFY(form_->stbPanel1->text().startsWith(QStringLiteral("Nail:K1")));
    CheckInSight(*form_, NailAt(form_->viewer().model, QStringLiteral("K1")));
    CheckInSight(*form_, NailAt(form_->viewer().model, QStringLiteral("K2")));

    CheckStaysAbove(*check);
}

void ToolWindowsOnXTest::lists()
{
    form_->OpenBoard(a_);
    Key(QStringLiteral("l"));
    QTRY_VERIFY(form_->findChild<ListsWindow*>());
    auto* lists = form_->findChild<ListsWindow*>();
    QTRY_VERIFY(lists->isVisible());
    QCOMPARE(lists->parts.filter->text(), QString());
    CheckDocked(*lists);

    // The parts in name order: C1 first.
    QCOMPARE(lists->parts.model->Key(0), QStringLiteral("C1"));
    Activate(*lists->parts.table, 0);
    // The part found: its box in the middle of the canvas, in sight with its pins.
    const BoardModel& model = form_->viewer().model;
    QTRY_VERIFY(!model.TopPartMarks.isEmpty());
    const auto box = std::find_if(model.TopParts.begin(), model.TopParts.end(),
                                  [](const PartBox& part) { return part.name == QLatin1String("C1"); });
    QVERIFY(box != model.TopParts.end());
    const QPointF middle((box->x1 + box->x2) / 2, (box->y1 + box->y2) / 2);
    QVERIFY((OnScreen(*form_, middle) - OnScreen(*form_->Picture1).center()).manhattanLength() <= 4);
    CheckInSight(*form_, middle);
    CheckInSight(*form_, PinAt(model, QStringLiteral("C1")));

    CheckStaysAbove(*lists);
}

void ToolWindowsOnXTest::compare()
{
    form_->OpenBoard(a_);
    dialogs_.openAnswers.push_back(b_);
    Key(QStringLiteral("d"));
    QTRY_VERIFY(form_->findChild<CompareWindow*>());
    auto* compare = form_->findChild<CompareWindow*>();
    QTRY_VERIFY(compare->isVisible());
    QCOMPARE(compare->nails.filter->text(), QString());
    CheckDocked(*compare);

    // N9, added on B where A has K1.1, shown there through A's view.
    QCOMPARE(compare->nails.model->Key(0), QStringLiteral("N9"));
    Activate(*compare->nails.table, 0);
    QTRY_VERIFY(form_->stbPanel1->text().contains(QStringLiteral("N9")));
    const QPointF k1 = PinAt(form_->viewer().model, QStringLiteral("K1"));
    CheckInSight(*form_, k1);
    const QPoint centre = OnScreen(*form_->Picture1).center();
    QVERIFY((OnScreen(*form_, k1) - centre).manhattanLength() <= 4);

    CheckStaysAbove(*compare);
}

QTEST_MAIN(ToolWindowsOnXTest)
#include "tool_windows_on_x_test.moc"

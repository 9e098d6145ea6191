// SPDX-License-Identifier: GPL-3.0-or-later
// The Fixture Check window on the main window, through real Qt events: the key K and the
// menu item, the summary, settings changed by keyboard, a probe size given by hand, a
// finding activated (its marks and view compared with those of the finds), the window
// following a new board, the findings saved as shown, and checks run off the interface
// thread with only the last one shown.
#include "display/viewer.h"
#include "fixture_check/findings_table_model.h"
#include "fixture_check/fixture_check_window.h"
#include "fixture_check/probe_types_model.h"
#include "search/finds.h"
#include "tests/desktop/shown_form.h"
#include "tests/fixture_check/check_boards.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Whether the check running off the interface thread has been shown.
bool Settled(const FixtureCheckWindow& check)
{
    return QTest::qWaitFor([&check] { return !check.Checking(); });
}

FixtureCheckWindow* OpenCheck(Form1& form, const QString& board)
{
    form.OpenBoard(board);
    PressOnMainWindow(form, Qt::Key_K);
    auto* check = form.findChild<FixtureCheckWindow*>();
    if (check && (!QTest::qWaitForWindowActive(check) || !Settled(*check)))
        return nullptr;
    return check;
}

QStringList Column(const QTableView* table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        texts << table->model()->index(row, column).data().toString();
    return texts;
}

// A length typed over a limit's text, then Enter.
void TypeLength(QDoubleSpinBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The finding listed with `nails` activated by Enter on its row.
void ActivateFinding(FixtureCheckWindow& check, const QString& nails)
{
    const int row = int(Column(check.lstFindings, FindingsTableModel::Nails).indexOf(nails));
    QVERIFY2(row >= 0, qPrintable(nails));
    check.lstFindings->setFocus();
    check.lstFindings->setCurrentIndex(check.lstFindings->model()->index(row, 0));
    QTest::keyClick(check.lstFindings, Qt::Key_Return);
}

const QString RuleBoardSummary =
    QStringLiteral("28 nails, 5 probe types: 13 findings: 4 pitch, 1 off the board, 3 edge, 3 on another net, "
                   "1 duplicate name, 1 of unknown type");

} // namespace

class FixtureCheckWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void docksBesideTheCanvasOfAMainWindowOverTheScreen();
    void filterMatchesTheColumnsShown_data();
    void filterMatchesTheColumnsShown();
    void keyAndMenuOpenTheWindowOnceABoardIsLoaded();
    void settingsCheckAgainAtOnce();
    void aProbeSizeGivenByHand();
    void activatedFindingShowsAsTheFindsDo_data();
    void activatedFindingShowsAsTheFindsDo();
    void theWindowFollowsTheBoard();
    void aNetlistsUnitIsReadFromTheFile();
    void savedAsShown();
    void filterAndSort();
    void closedWhileASizeIsTyped();
    void checksRunOffTheInterfaceThreadAndTheLastIsShown();

private:
    QTemporaryDir dir_;
    QString inches_, millimetres_, broken_;
};

void FixtureCheckWindowTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    inches_ = WriteBoard(dir_, QStringLiteral("inches"), RuleBoard().Tables());
    millimetres_ = WriteBoard(dir_, QStringLiteral("millimetres"), RuleBoard().Scaled(25.4).Tables());
    broken_ = dir_.filePath(QStringLiteral("broken.qn"));
    QFile broken(broken_);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a board\n");
}

void FixtureCheckWindowTest::keyAndMenuOpenTheWindowOnceABoardIsLoaded()
{
    ShownForm s;
    Form1& f = *s.form;
    QCOMPARE(f.mnuFixtureCheck->text(), QStringLiteral("Fixture &Check...\tK"));
    QVERIFY(!f.mnuFixtureCheck->isEnabled());
    PressOnMainWindow(f, Qt::Key_K);
    QVERIFY(!f.findChild<FixtureCheckWindow*>());

    FixtureCheckWindow* check = OpenCheck(f, inches_);
    QVERIFY(check);
    QCOMPARE(check->windowTitle(), QStringLiteral("Fixture Check"));
    QVERIFY(!check->isModal());
    QCOMPARE(check->parentWidget(), &f);
    QCOMPARE(check->lblSummary->text(), RuleBoardSummary);
    QCOMPARE(check->cboUnit->currentText(), QStringLiteral("inch"));
    QVERIFY(check->lblGuessed->isVisible());
    QCOMPARE(check->txtEdge->text(), QStringLiteral("0.1 inch"));
    QCOMPARE(Column(check->lstProbeTypes, ProbeTypesModel::Type),
             (QStringList{"1.27MM", "50MIL", "100MIL", "P1.27 mm", "SPRING"}));
    QCOMPARE(Column(check->lstFindings, FindingsTableModel::Nails).mid(0, 4),
             (QStringList{"K1, K2", "M1, M2", "P1, P2", "BB1, BB2"}));

    // Esc closes it, the keys go back to the main window, and the menu item opens it again.
    QVERIFY(QTest::qWaitForWindowActive(check));
    QTest::keyClick(check->txtFilter, Qt::Key_Escape);
    QVERIFY(!check->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), &f);
    f.mnuFixtureCheck->trigger();
    QVERIFY(check->isVisible());
    QCOMPARE(f.findChildren<FixtureCheckWindow*>().size(), 1);
}

void FixtureCheckWindowTest::settingsCheckAgainAtOnce()
{
    ShownForm s;
    FixtureCheckWindow* check = OpenCheck(*s.form, inches_);
    QVERIFY(check);
    TypeLength(check->txtTouch, QStringLiteral("0.02"));
    QCOMPARE(check->Settings().touch, 0.02);
    QVERIFY(Settled(*check));
    QVERIFY2(check->lblSummary->text().contains(QStringLiteral("4 on another net")), qPrintable(check->lblSummary->text()));
    QVERIFY(Column(check->lstFindings, FindingsTableModel::Nails).contains(QStringLiteral("N7")));

    TypeLength(check->txtEdge, QStringLiteral("0.1002"));
    QVERIFY(Settled(*check));
    QVERIFY2(check->lblSummary->text().contains(QStringLiteral("5 edge")), qPrintable(check->lblSummary->text()));

    // Another unit: the same lengths in it, no longer guessed; 5 mm is a small board.
    check->cboUnit->setFocus();
    QTest::keyClick(check->cboUnit, Qt::Key_Down); // mil
    QTest::keyClick(check->cboUnit, Qt::Key_Down); // mm
    QCOMPARE(check->cboUnit->currentText(), QStringLiteral("mm"));
    QVERIFY(!check->lblGuessed->isVisible());
    QCOMPARE(check->Settings().touch, 0.508);
    QCOMPARE(check->txtTouch->text(), QStringLiteral("0.508 mm"));
    QCOMPARE(check->Settings().edge, 2.54508);
    QVERIFY(Settled(*check));
    QVERIFY(check->Result().counts[size_t(Rule::Pitch)] > 4);
}

void FixtureCheckWindowTest::aProbeSizeGivenByHand()
{
    ShownForm s;
    FixtureCheckWindow* check = OpenCheck(*s.form, inches_);
    QVERIFY(check);
    QTableView* types = check->lstProbeTypes;
    const int spring = int(Column(types, ProbeTypesModel::Type).indexOf(QStringLiteral("SPRING")));
    types->setFocus();
    types->setCurrentIndex(types->model()->index(spring, ProbeTypesModel::Size));
    QTest::keyClick(types, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor->parentWidget() == types->viewport());
    QTest::keyClicks(editor, QStringLiteral("1.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate hands the size in once the key is handled.
    // An implausible size is flagged beside it.
    QTRY_COMPARE(types->model()->index(spring, ProbeTypesModel::Size).data().toString(),
                 QStringLiteral("1.5 inch (given), implausible: over 500 mil"));
    QVERIFY(Settled(*check));
    // Sized, SPRING is no longer unknown, and its 1.5 inch reaches DUP and N3.
    QCOMPARE(check->Result().counts[size_t(Rule::UnknownType)], 0);
    QCOMPARE(check->Result().counts[size_t(Rule::Pitch)], 6);

    // Emptied, the type goes back to its own: none.
    types->setCurrentIndex(types->model()->index(spring, ProbeTypesModel::Size));
    QTest::keyClick(types, Qt::Key_F2);
    editor = QApplication::focusWidget();
    QVERIFY(editor && editor->parentWidget() == types->viewport());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(check->lblSummary->text(), RuleBoardSummary);
}

void FixtureCheckWindowTest::activatedFindingShowsAsTheFindsDo_data()
{
    QTest::addColumn<QString>("finding");
    QTest::addColumn<QStringList>("nails"); // what the Nail find is asked for
    QTest::addColumn<QString>("pins");      // and the pins MarkPins marks after it
    QTest::newRow("a pair on the top side") << "P1, P2" << QStringList{"P1", "P2"} << "";
    QTest::newRow("a pair below: the board turns") << "BB1, BB2" << QStringList{"BB1", "BB2"} << "";
    QTest::newRow("a nail off the board") << "O1" << QStringList{"O1"} << "";
    QTest::newRow("a nail on a pin of another net") << "N1" << QStringList{"N1"} << "U1.1";
    QTest::newRow("a name on both sides marks both") << "DUP" << QStringList{"DUP", "DUP"} << "";
}

void FixtureCheckWindowTest::activatedFindingShowsAsTheFindsDo()
{
    QFETCH(QString, finding);
    QFETCH(QStringList, nails);
    QFETCH(QString, pins);
    ShownForm s;
    FixtureCheckWindow* check = OpenCheck(*s.form, inches_);
    QVERIFY(check);
    ActivateFinding(*check, finding);

    // The same board in a main window of the same size, the window docked there too,
    // shown by the finds.
    ShownForm byFind;
    QVERIFY(OpenCheck(*byFind.form, inches_));
    Viewer& v = byFind.form->viewer();
    FindNailsNamed(v, nails);
    MarkPins(v.model, pins);
    QCOMPARE(DumpModel(s.form->viewer().model), DumpModel(v.model));
    QCOMPARE(s.form->viewer().statusText, v.statusText);
    QCOMPARE(s.form->stbPanel1->text(), v.statusText);
    QCOMPARE(s.form->lblTB->text(), v.sideLabel);
    QVERIFY(!s.form->viewer().model.TopNailMarks.isEmpty() || !s.form->viewer().model.BottomNailMarks.isEmpty());
}

void FixtureCheckWindowTest::theWindowFollowsTheBoard()
{
    ShownForm s;
    FixtureCheckWindow* check = OpenCheck(*s.form, inches_);
    QVERIFY(check);
    TypeLength(check->txtTouch, QStringLiteral("0.02"));

    // The board in millimetres: its unit guessed afresh, the touch radius the same length.
    s.form->OpenBoard(millimetres_);
    QVERIFY(Settled(*check));
    QCOMPARE(check->cboUnit->currentText(), QStringLiteral("mm"));
    QVERIFY(check->lblGuessed->isVisible());
    QCOMPARE(check->Settings().touch, 0.508);
    QCOMPARE(check->Settings().edge, 2.54);
    QVERIFY2(check->lblSummary->text().contains(QStringLiteral("4 on another net")), qPrintable(check->lblSummary->text()));

    // A board that fails to load leaves the window as it was.
    const QString before = check->lblSummary->text();
    const qsizetype messages = s.dialogs.messages().size();
    s.form->OpenBoard(broken_);
    QCOMPARE(s.dialogs.messages().size(), messages + 1);
    QCOMPARE(check->lblSummary->text(), before);
    QCOMPARE(check->cboUnit->currentText(), QStringLiteral("mm"));
    // And the rows still show the board that stays.
    ActivateFinding(*check, QStringLiteral("N1"));
    QVERIFY(s.form->stbPanel1->text().startsWith(QStringLiteral("Nail:N1 Net:GND")));
}

// A netlist says its unit: shown as read from the file, until another is chosen; the next
// board's is guessed again.
void FixtureCheckWindowTest::aNetlistsUnitIsReadFromTheFile()
{
    // Millimetres, with pins 0.14 apart that alone would read as inches.
    const QString netlist = dir_.filePath(QStringLiteral("units.d356"));
    QFile file(netlist);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("P  UNITS CUST 1\n"
               "327A                J1    -1    A01X+000000Y+000000X0600Y0200R000S2\n"
               "327A                J1    -2    A01X+000100Y+000100X0600Y0200R000S2\n"
               "327A                J1    -3    A01X+000200Y+000200X0600Y0200R000S2\n"
               "999\n");
    file.close();
    ShownForm s;
    FixtureCheckWindow* check = OpenCheck(*s.form, netlist);
    QVERIFY(check);
    QCOMPARE(check->cboUnit->currentText(), QStringLiteral("mm"));
    QVERIFY(!check->Settings().unitGuessed);
    QVERIFY(check->lblGuessed->isVisible());
    QCOMPARE(check->lblGuessed->text(), QStringLiteral("read from the file"));
    QCOMPARE(check->txtEdge->text(), QStringLiteral("2.54 mm"));

    check->cboUnit->setFocus();
    QTest::keyClick(check->cboUnit, Qt::Key_Up); // mil
    QCOMPARE(check->cboUnit->currentText(), QStringLiteral("mil"));
    QVERIFY(!check->lblGuessed->isVisible());

    s.form->OpenBoard(inches_);
    QCOMPARE(check->cboUnit->currentText(), QStringLiteral("inch"));
    QVERIFY(check->Settings().unitGuessed);
    QCOMPARE(check->lblGuessed->text(), QStringLiteral("guessed from the board's pins or size"));
    QVERIFY(check->lblGuessed->isVisible());
}

// With the main window over the whole screen, as maximised, there is no room beside it:
// the window docks at its right, and the canvas keeps the rest, its middle, where the
// finds put what they show, in sight.
void FixtureCheckWindowTest::docksBesideTheCanvasOfAMainWindowOverTheScreen()
{
    ShownForm s;
    const QRect screen = s.form->screen()->availableGeometry();
    const QRect frame = s.form->frameGeometry(), client = s.form->geometry();
    s.form->setGeometry(screen.adjusted(client.left() - frame.left(), client.top() - frame.top(),
                                        client.right() - frame.right(), client.bottom() - frame.bottom()));
    QTRY_COMPARE(s.form->frameGeometry(), screen);
    FixtureCheckWindow* check = OpenCheck(*s.form, inches_);
    QVERIFY(check);
    QVERIFY(!check->isFloating());
    QCOMPARE(s.form->dockWidgetArea(check), Qt::RightDockWidgetArea);
    const QRect canvas(s.form->Picture1->mapToGlobal(QPoint(0, 0)), s.form->Picture1->size());
    const QRect docked(check->mapToGlobal(QPoint(0, 0)), check->size());
    QVERIFY(!canvas.intersects(docked));
    QVERIFY(docked.left() > canvas.center().x());
    QVERIFY(canvas.width() * 3 >= s.form->width());
    // The canvas surface follows the room it was given.
    QCOMPARE(s.form->canvasSurface().Image().width(), canvas.width());

    // Closed and opened again, it comes back where it was.
    check->close();
    QTRY_VERIFY(canvas.width() < s.form->Picture1->width());
    PressOnMainWindow(*s.form, Qt::Key_K);
    QVERIFY(check->isVisible());
    QCOMPARE(QRect(check->mapToGlobal(QPoint(0, 0)), check->size()), docked);
}

void FixtureCheckWindowTest::filterMatchesTheColumnsShown_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("nails");
    QTest::newRow("the side") << "Bottom" << QStringList{"BB1, BB2", "B1"};
    QTest::newRow("the detail") << "near" << QStringList{"C1", "E1", "O2"};
    QTest::newRow("a number as written") << "0.05" << QStringList{"K1, K2", "BB1, BB2"};
    QTest::newRow("a whole cell") << "on another net" << QStringList{"N1", "N3", "B1"};
    QTest::newRow("a pin in the detail") << "u1.1" << QStringList{"N1"};
}

void FixtureCheckWindowTest::filterMatchesTheColumnsShown()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, nails);
    ShownForm s;
    FixtureCheckWindow* check = OpenCheck(*s.form, inches_);
    QVERIFY(check);
    QTest::keyClicks(check->txtFilter, typed);
    QCOMPARE(Column(check->lstFindings, FindingsTableModel::Nails), nails);
}

void FixtureCheckWindowTest::savedAsShown()
{
    ShownForm s;
    FixtureCheckWindow* check = OpenCheck(*s.form, inches_);
    QVERIFY(check);
    QTest::keyClicks(check->txtFilter, QStringLiteral("net"));
    QCOMPARE(Column(check->lstFindings, FindingsTableModel::Nails), (QStringList{"N1", "N3", "B1"}));

    // Cancelled: nothing written.
    const qsizetype messages = s.dialogs.messages().size();
    s.dialogs.saveAnswers.push_back(std::nullopt);
    QTest::mouseClick(check->cmdSave, Qt::LeftButton);
    QCOMPARE(s.dialogs.shown.back().kind, QStringLiteral("save"));
    QCOMPARE(s.dialogs.shown.back().preset, QStringLiteral("fixture-check.csv"));
    QCOMPARE(s.dialogs.shown.back().asker.data(), static_cast<QWidget*>(check)); // over this window, not the main one
    QVERIFY(QDir(dir_.path()).entryList({QStringLiteral("*.csv")}).isEmpty());

    const QString path = dir_.filePath(QStringLiteral("findings.csv"));
    s.dialogs.saveAnswers.push_back(path);
    QTest::mouseClick(check->cmdSave, Qt::LeftButton);
    QCOMPARE(s.dialogs.messages().size(), messages);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                        "Rule,Side,Nails,Distance,Limit,Detail\n"
                                        "On another net,Top,N1,0.0099,0.01,\"nail on GND, pin U1.1 on VCC\"\n"
                                        "On another net,Top,N3,0.005,0.01,\"nail on gnd, pin R1.1 on GND\"\n"
                                        "On another net,Bottom,B1,0.005,0.01,\"nail on GND, pin J1.1 on SIG\"\n"));
}

void FixtureCheckWindowTest::filterAndSort()
{
    ShownForm s;
    FixtureCheckWindow* check = OpenCheck(*s.form, inches_);
    QVERIFY(check);
    QTest::keyClicks(check->txtFilter, QStringLiteral("edge"));
    QCOMPARE(Column(check->lstFindings, FindingsTableModel::Nails), (QStringList{"C1", "E1", "O2"}));
    // Sorted by a click on a heading: the distances as numbers.
    QHeaderView* header = check->lstFindings->horizontalHeader();
    const int x = header->sectionViewportPosition(FindingsTableModel::Distance) + 5;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QCOMPARE(Column(check->lstFindings, FindingsTableModel::Nails).front(), QStringLiteral("O2"));
    QCOMPARE(Column(check->lstFindings, FindingsTableModel::Distance), (QStringList{"0", "0.0999", "0.0999"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QCOMPARE(Column(check->lstFindings, FindingsTableModel::Nails).back(), QStringLiteral("O2"));
}

void FixtureCheckWindowTest::closedWhileASizeIsTyped()
{
    // The main window closes (and takes the check with it) while a size and a limit are
    // still being typed: what they hold is handed in as they go, and must go nowhere.
    auto s = std::make_unique<ShownForm>();
    FixtureCheckWindow* check = OpenCheck(*s->form, inches_);
    QVERIFY(check);
    check->txtEdge->setFocus();
    QTest::keyClicks(check->txtEdge, QStringLiteral("5"));
    QTableView* types = check->lstProbeTypes;
    types->setFocus();
    types->setCurrentIndex(types->model()->index(0, ProbeTypesModel::Size));
    QTest::keyClick(types, Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0.2"));
    QPointer<FixtureCheckWindow> gone = check;
    s.reset();
    QVERIFY(gone.isNull());
}

void FixtureCheckWindowTest::checksRunOffTheInterfaceThreadAndTheLastIsShown()
{
    ShownForm s;
    FixtureCheckWindow* check = OpenCheck(*s.form, inches_);
    QVERIFY(check);
    QSignalSpy shown(check, &FixtureCheckWindow::Checked);
    // Two edge clearances typed one after the other: the first check has not been shown
    // when the second is asked for, so it never is.
    TypeLength(check->txtEdge, QStringLiteral("0.3"));
    QVERIFY(check->Checking());
    QCOMPARE(check->Result().findings.size(), size_t(13));
    TypeLength(check->txtEdge, QStringLiteral("0.1002"));
    QVERIFY(Settled(*check));
    QCOMPARE(shown.size(), 1);
    QVERIFY2(check->lblSummary->text().contains(QStringLiteral("5 edge")), qPrintable(check->lblSummary->text()));
    for (const Finding& f : check->Result().findings)
        if (f.rule == Rule::Edge)
            QCOMPARE(f.limit, 0.1002);

    // A check perhaps still running when the board changes: the new board's is the one
    // that stays (the load lets events through, so the old one may have been shown).
    TypeLength(check->txtTouch, QStringLiteral("0.02"));
    s.form->OpenBoard(millimetres_);
    QVERIFY(Settled(*check));
    QVERIFY(shown.size() >= 2);
    QCOMPARE(check->Settings().unit, BoardUnit::Millimetre);
    for (const Finding& f : check->Result().findings)
        if (f.rule == Rule::OtherNet)
            QCOMPARE(f.limit, 0.508);
}

QTEST_MAIN(FixtureCheckWindowTest)
#include "fixture_check_window_test.moc"

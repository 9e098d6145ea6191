// SPDX-License-Identifier: GPL-3.0-or-later
// The main window opens a test netlist as a board by each of the three ways a board opens:
// File > Open, the command line and a drop; the Lists window works on it; a damaged
// netlist leaves the board shown as it was.
#include "lists/lists_window.h"
#include "platform/canvas_widget.h"
#include "tests/board/board_fixtures.h"
#include "tests/desktop/shown_form.h"
#include "tests/support/temp_file.h"
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>

namespace {

// Two parts on top, one through the board, one below; GND on three pads, SIG on two.
const char Netlist[] = "C  written by hand\n"
                       "P  UNITS CUST 0\n"
                       "327GND              U1    -1    A01X+010000Y+010000X0600Y0200R000S2\n"
                       "327SIG              U1    -2    A01X+011000Y+010000X0600Y0200R000S2\n"
                       "317GND              J1    -1    D0394PA00X+020000Y+015000X0787Y0787R000S0\n"
                       "327SIG              R1    -1    A02X+030000Y+020000X0600Y0200R000S1\n"
                       "327GND              R1    -2    A02X+031000Y+020000X0600Y0200R000S1\n"
                       "317GND              VIA        MD0236PA00X+025000Y+012000X0550Y0000R000S3\n"
                       "999\n";

// Sends the events to the form's window handle instead of to the picture, so they take Qt's own
// road from the window to the widget under the point. That is why the centre of Picture1 is mapped
// into the form's coordinates. The form must be shown first, or there is no handle to send to.
void Drop(Form1& form, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QWindow* window = form.windowHandle();
    const QPointF at = form.Picture1->mapTo(&form, form.Picture1->rect().center());
    // The enter event must come before the drop: Qt picks the receiving widget on entry and hands
    // the drop to that one.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    // Runs the calls queued on the form before returning, so a load put off by the drop handler is
    // done when the caller checks the board.
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
}

} // namespace

class NetlistWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opensByEachWay_data();
    void opensByEachWay();
    void listsWork();
    void aDamagedNetlistKeepsTheBoard();

private:
    QString Write(const QString& name, const QByteArray& text) { return WriteTempFile(dir_, name, text); }
    QTemporaryDir dir_;
    QString netlist_;
};

void NetlistWindowTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The tests share this netlist and only read it; the damaged copy gets a name of its own.
    netlist_ = Write(QStringLiteral("board.d356"), Netlist);
}

void NetlistWindowTest::opensByEachWay_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("File > Open") << "open";
    QTest::newRow("the command line") << "command line";
    QTest::newRow("a drop") << "drop";
}

void NetlistWindowTest::opensByEachWay()
{
    QFETCH(QString, way);
    ScriptedDialogs dialogs;
    const QStringList arguments =
        way == QLatin1String("command line") ? QStringList{"quillon", netlist_} : QStringList{"quillon"};
    // Each row gets a new form, so a board opened in one way cannot satisfy the checks of the
    // next.
    Form1 form(dialogs, arguments, 96);
    form.resize(1000, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (way == QLatin1String("open")) {
        // The answer has to be waiting before the trigger, because the file is asked for while
        // trigger() runs.
        dialogs.openAnswers.push_back(netlist_);
        form.mnuFileOpen->trigger();
        QVERIFY(dialogs.shown.front().text.contains(QStringLiteral("Test netlists|*.ipc;*.d356;*.356")));
    } else if (way == QLatin1String("command line")) {
        form.Form_Activate();
    } else {
        Drop(form, netlist_);
    }
    QCOMPARE(form.windowTitle(), netlist_);
    // No message: an empty fixture is what a netlist is.
    QCOMPARE(dialogs.messages(), QStringList());
    QVERIFY(form.viewer().commandsEnabled);
    const BoardModel& m = form.viewer().model;
    // No record in the fixture draws an outline, so these five points come from the import itself.
    QCOMPARE(m.Outline.size(), size_t(5));
    // J1's record carries A00 and counts on both sides, so five pins make 3 + 3 entries; the VIA
    // record adds none.
    QCOMPARE(m.TopPins.size(), size_t(3));    // U1.1, U1.2 and J1.1
    QCOMPARE(m.BottomPins.size(), size_t(3)); // J1.1, R1.1 and R1.2
    QVERIFY(m.LoadedEmpty.TopNails && m.LoadedEmpty.BottomNails);
}

void NetlistWindowTest::listsWork()
{
    ShownForm s;
    s.form->OpenBoard(netlist_);
    PressOnMainWindow(*s.form, Qt::Key_L);
    auto* lists = s.form->findChild<ListsWindow*>();
    QVERIFY(lists);
    QCOMPARE(lists->tabs->count(), 3);
    QCOMPARE(lists->parts.table->model()->rowCount(), 3); // U1 and J1 (through the board) on top, R1 below
    lists->tabs->setCurrentIndex(1);
    // GND joins U1.1, J1.1 and R1.2, and SIG joins U1.2 and R1.1. The netlist brings no nails, so
    // 0 of 2 nets are reached.
    QCOMPARE(lists->lblCoverage->text(), QStringLiteral("2 nets with two or more pins, 0 reached by a nail: 0.0 %"));
    lists->tabs->setCurrentIndex(2);
    QCOMPARE(lists->nails.table->model()->rowCount(), 0);
}

void NetlistWindowTest::aDamagedNetlistKeepsTheBoard()
{
    ShownForm s;
    s.form->OpenBoard(netlist_);
    const QByteArray before = DumpModel(s.form->viewer().model);
    QByteArray cut = Netlist;
    cut.replace("999\n", "");
    const QString damaged = Write(QStringLiteral("cut.ipc"), cut);
    s.form->OpenBoard(damaged);
    QCOMPARE(s.dialogs.messages().size(), 1);
    QVERIFY2(s.dialogs.messages().front().contains(QStringLiteral("line 8: the netlist does not end with 999")),
             qPrintable(s.dialogs.messages().front()));
    // Comparing whole dumps also catches a load that changed part of the model before it met the
    // error.
    QCOMPARE(DumpModel(s.form->viewer().model), before);
    QCOMPARE(s.form->windowTitle(), netlist_);
}

QTEST_MAIN(NetlistWindowTest)
#include "netlist_window_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The Lists window through real Qt events: filters, wildcards, sorting, the uncovered-only
// box, rows activated by Enter and double click against the finds themselves, and saving
// as CSV.
#include "board/board_loader.h"
#include "display/view_transform.h"
#include "lists/board_list_models.h"
#include "lists/lists_window.h"
#include "search/finds.h"
#include "tests/interaction/test_board.h"
#include "tests/lists/lists_board.h"
#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// A board loaded from a file and centred as the window does it, over image surfaces.
struct LoadedBoard : TestBoard {
    // Loads and centres in the order the steps depend on each other: the pan is worked out from a
    // model that is already loaded and a canvas that already has its size.
    explicit LoadedBoard(const QString& path)
    {
        // The size has to be set before LoadBoard and CentringPan, since both are handed the
        // canvas width and height.
        canvas.SetPixelSize(593, 409);
        model = BoardModel{};
        // qFail records the failure but does not leave the constructor, so the lines below still
        // run on whatever model there is.
        if (!LoadBoard(model, path, canvas.Width(), canvas.Height(), dialogs))
            QTest::qFail("the board did not load", __FILE__, __LINE__);
        const CentringOffsets pan = CentringPan(model, canvas.Width(), canvas.Height());
        PanBy(viewer, pan.dx, pan.dy);
    }
};

// The window over a loaded board, shown; its rows run their finds on that board.
struct ListsOnBoard {
    // Declared before the window because the window's constructor takes board.dialogs; members are
    // destroyed in reverse, so the window goes while its board still exists.
    LoadedBoard board;
    ListsWindow window;
    // The callback captures this and hands the routine board.viewer when a row is activated, so
    // the object must stay where it was built: a copy's window would still act on the first board.
    explicit ListsOnBoard(const QString& path)
        : board(path), window(board.dialogs, [this](const auto& routine) { routine(board.viewer); })
    {
        window.Fill(board.model);
        window.Present();
        // Mouse and key events need a window that is really on the screen, so the tests wait here
        // before sending the first one.
        if (!QTest::qWaitForWindowExposed(&window))
            QTest::qFail("the window was not shown", __FILE__, __LINE__);
    }
    // Makes the tab current before returning it, so that the events a test sends go to widgets
    // that can be seen. Index 0 is parts, 1 is nets and any other value gives nails.
    ListsWindow::ListTab& Tab(int index)
    {
        window.tabs->setCurrentIndex(index);
        return index == 0 ? window.parts : index == 1 ? window.nets : window.nails;
    }
};

// Reads a column through the table's own model, so the texts come in the order shown and without
// the rows the filter has hidden.
QStringList Column(const ListsWindow::ListTab& tab, int column)
{
    QStringList texts;
    for (int row = 0; row < tab.model->rowCount(); ++row)
        texts << tab.model->index(row, column).data().toString();
    return texts;
}

// Replaces the filter text by real key presses. The field passes through every prefix on the way:
// "12" is "1" for a moment, so the rows are narrowed step by step.
void Type(const ListsWindow::ListTab& tab, const QString& text)
{
    tab.filter->clear();
    QTest::keyClicks(tab.filter, text);
}

// Sorts as a user does, by one click on a column heading. A column not yet sorted by goes
// ascending, and a click on the column that is already sorted turns the order round, so the result
// depends on the sort before it.
void ClickHeader(const ListsWindow::ListTab& tab, int column)
{
    QHeaderView* header = tab.table->horizontalHeader();
    // The middle of the section, since a press near its edge would start resizing the column
    // instead. sectionViewportPosition already allows for scrolling.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    // The click goes to the viewport because that is the widget which receives a header's mouse
    // events.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// The values are the tab indexes that ListsOnBoard::Tab expects, so their order must follow that
// of the tabs.
enum Tabs { PartsTab, NetsTab, NailsTab };

} // namespace

// The window tests share just the folder and the board file in it. Each builds its own
// ListsOnBoard, so marks, filters and sorting do not carry over, but files saved by one test
// remain in the folder for the next.
class ListsWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listsShowTheBoard();
    void filter_data();
    void filter();
    void sortByClickingHeaders();
    void onlyNetsNoNailReaches();
    void activatedRowDoesWhatTheFindDoes_data();
    void activatedRowDoesWhatTheFindDoes();
    void namesInLowerCaseAreFound_data();
    void namesInLowerCaseAreFound();
    void saveAsCsvWritesTheRowsShown();
    void saveAsCsvOpensSafelyInASpreadsheet();
    void saveAsCsvCancelledWritesNothing();
    void saveAsCsvFailureLeavesNothing();
    void escapeCloses();
    void codePointOrder();

private:
    QTemporaryDir dir_;
    // Path of the board file, written once by initTestCase and read afresh by each LoadedBoard
    // made from it.
    QString board_;
};

// Qt Test runs this before the other slots. If the folder or the file fails here, the remaining
// tests are not run.
void ListsWindowTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    board_ = WriteBoard(dir_, QStringLiteral("lists"), ListsBoard());
}

void ListsWindowTest::listsShowTheBoard()
{
    ListsOnBoard s(board_);
    QCOMPARE(s.window.windowTitle(), QStringLiteral("Lists"));
    // The order also ignores case: u2 comes after U1 and is not set apart for its small letter.
    QCOMPARE(Column(s.Tab(PartsTab), 0), (QStringList{"C9", "J1", "K1", "R1", "U1", "u2"}));
    QCOMPARE(Column(s.Tab(PartsTab), 1), (QStringList{"Bottom", "Top", "Top", "Bottom", "Top", "Top"}));
    QCOMPARE(Column(s.Tab(PartsTab), 2), (QStringList{"1", "1", "12", "3", "4", "2"}));
    // Names in the order people count: N9 before N10, case aside.
    QCOMPARE(Column(s.Tab(NetsTab), 0), (QStringList{"A,B", "clk", "GND", "N9", "N10", "VCC"}));
    QCOMPARE(Column(s.Tab(NetsTab), 1), (QStringList{"2", "1", "3", "1", "2", "2"}));
    // Columns 2 and 3 count the nails on top and on the bottom. VCC has its one nail, TP2, on the
    // bottom, so it shows 0 here and 1 in the next column.
    QCOMPARE(Column(s.Tab(NetsTab), 2), (QStringList{"0", "1", "1", "0", "1", "0"}));
    QCOMPARE(Column(s.Tab(NetsTab), 3), (QStringList{"0", "0", "0", "0", "0", "1"}));
    // Coverage and the single pin are told in one cell: clk has one pin and a nail, N9 has one pin
    // and none.
    QCOMPARE(Column(s.Tab(NetsTab), 4),
             (QStringList{"No", "Yes (single pin)", "Yes", "No (single pin)", "Yes", "Yes"}));
    // Nets with one pin are left out of the sum. A,B, GND, N10 and VCC remain, all but A,B have a
    // nail, and 3 of 4 is 75.0 %.
    QCOMPARE(s.window.lblCoverage->text(),
             QStringLiteral("4 nets with two or more pins, 3 reached by a nail: 75.0 %"));
    QCOMPARE(Column(s.Tab(NailsTab), 0), (QStringList{"TP1", "TP2", "tp3", "TP4", "TP5", "TP10"}));
    QCOMPARE(Column(s.Tab(NailsTab), 3), (QStringList{"GND", "VCC", "clk", "NOPE", "", "N10"}));
    QCOMPARE(Column(s.Tab(NailsTab), 4), (QStringList{"Top", "Bottom", "Top", "Bottom", "Top", "Top"}));
    // TP4 names NOPE, which is missing from the list of nets, and TP5 names nothing. These are two
    // different reasons, and a nail with a known net has an empty cell.
    QCOMPARE(Column(s.Tab(NailsTab), 5),
             (QStringList{"", "", "", "net not on the board", "no net name", ""}));
}

// The expected names stand in the list's own order, since no header is clicked in this test. The
// filter looks at all the columns, so several rows match through a cell other than the name.
void ListsWindowTest::filter_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("plain text anywhere, any case") << int(PartsTab) << "u" << QStringList{"U1", "u2"};
    // C9 has no 1 in its name and is kept by its pin count of 1. u2, on top with 2 pins, has no 1
    // in any cell.
    QTest::newRow("a digit anywhere, the pins' numbers too")
        << int(PartsTab) << "1" << QStringList{"C9", "J1", "K1", "R1", "U1"};
    QTest::newRow("a number as shown") << int(PartsTab) << "12" << QStringList{"K1"};
    QTest::newRow("the side as shown, any case") << int(PartsTab) << "bottom" << QStringList{"C9", "R1"};
    QTest::newRow("? is one character, the whole name") << int(PartsTab) << "u?" << QStringList{"U1", "u2"};
    QTest::newRow("* at the start") << int(PartsTab) << "*9" << QStringList{"C9"};
    // N10 has three characters and drops out. A,B stays because its coverage cell "No" fits the
    // pattern; N9 stays by its name, as "No (single pin)" is too long.
    QTest::newRow("wildcards match whole cells only: N9, and A,B's No")
        << int(NetsTab) << "N?" << QStringList{"A,B", "N9"};
    // The ? still asks for one character after whatever the * takes, so a cell needs at least two:
    // "No", "N9" and "N10" all qualify.
    QTest::newRow("* then ?") << int(NetsTab) << "n*?" << QStringList{"A,B", "N9", "N10"};
    QTest::newRow("a whole cell of another column") << int(NetsTab) << "yes (single pin)" << QStringList{"clk"};
    QTest::newRow("a comma is plain text") << int(NetsTab) << "a,b" << QStringList{"A,B"};
    // Were the brackets read as a character set, this would match the name A,B. Taken literally
    // they match no cell.
    QTest::newRow("brackets are plain text") << int(NetsTab) << "[a]*" << QStringList{};
    QTest::newRow("nothing matches") << int(NetsTab) << "XYZ" << QStringList{};
    QTest::newRow("nails by their net") << int(NailsTab) << "gnd" << QStringList{"TP1"};
    // The * may stand for nothing, which is why TP1 itself is shown along with TP10.
    QTest::newRow("nails by name or net") << int(NailsTab) << "tp1*" << QStringList{"TP1", "TP10"};
    QTest::newRow("nails by their side") << int(NailsTab) << "Bottom" << QStringList{"TP2", "TP4"};
    QTest::newRow("nails by what makes them orphans") << int(NailsTab) << "not on the" << QStringList{"TP4"};
    QTest::newRow("nails by their grid") << int(NailsTab) << "g6" << QStringList{"TP10"};
    QTest::newRow("a lone * shows every nail")
        << int(NailsTab) << "*" << QStringList{"TP1", "TP2", "tp3", "TP4", "TP5", "TP10"};
}

void ListsWindowTest::filter()
{
    QFETCH(int, tab);
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    ListsOnBoard s(board_);
    // Fetching the tab also brings it to the front, which has to happen before keys are typed into
    // its filter.
    const ListsWindow::ListTab& t = s.Tab(tab);
    Type(t, typed);
    QCOMPARE(Column(t, 0), shown);
    // Clearing the field brings every row back.
    t.filter->clear();
    // The parts, the nets and the nails of this board are six each, so one number serves whichever
    // tab the row names.
    QCOMPARE(t.model->rowCount(), 6);
}

void ListsWindowTest::sortByClickingHeaders()
{
    ListsOnBoard s(board_);
    const ListsWindow::ListTab& parts = s.Tab(PartsTab);
    // Numbers sort as numbers; ties keep the list's own order (top parts first).
    ClickHeader(parts, PartsTableModel::Pins);
    // As text, K1's 12 would come before u2's 2. J1 and C9 both have one pin, and J1 leads because
    // it is on top.
    QCOMPARE(Column(parts, 0), (QStringList{"J1", "C9", "u2", "R1", "U1", "K1"}));
    ClickHeader(parts, PartsTableModel::Pins);
    // Descending is not the ascending list read backwards: J1 still stands before C9, as a tie
    // keeps the list's own order in both directions.
    QCOMPARE(Column(parts, 0), (QStringList{"K1", "U1", "R1", "u2", "J1", "C9"}));
    // Parts on the same side are ties, so the check below compares the sides and leaves the names
    // aside.
    ClickHeader(parts, PartsTableModel::Side);
    QCOMPARE(Column(parts, 1), (QStringList{"Bottom", "Bottom", "Top", "Top", "Top", "Top"}));

    // The current row stays on its record through a sort and a filter.
    const ListsWindow::ListTab& nails = s.Tab(NailsTab);
    nails.table->setCurrentIndex(nails.model->index(1, 0)); // TP2
    ClickHeader(nails, NailsTableModel::Net);
    // The empty net sorts first, clk comes before GND because case is ignored, and N10 comes
    // before NOPE because digits precede letters. TP2, on VCC, moves from the second row to the
    // last.
    QCOMPARE(Column(nails, 3), (QStringList{"", "clk", "GND", "N10", "NOPE", "VCC"}));
    QCOMPARE(nails.table->currentIndex().data().toString(), QStringLiteral("TP2"));
    Type(nails, QStringLiteral("TP"));
    // "TP" matches all six nails, tp3 included, so this shows that typing a filter leaves the
    // sorting by net in force.
    QCOMPARE(Column(nails, 0), (QStringList{"TP5", "tp3", "TP1", "TP10", "TP4", "TP2"}));
    QCOMPARE(nails.table->currentIndex().data().toString(), QStringLiteral("TP2"));
}

void ListsWindowTest::onlyNetsNoNailReaches()
{
    ListsOnBoard s(board_);
    const ListsWindow::ListTab& nets = s.Tab(NetsTab);
    // On the box itself, not on the empty width the layout gives it.
    QTest::mouseClick(s.window.chkOnlyUncovered, Qt::LeftButton, {},
                      QPoint(8, s.window.chkOnlyUncovered->height() / 2));
    QVERIFY(s.window.chkOnlyUncovered->isChecked());
    // A,B has two pins and N9 has one: the box asks just for the lack of a nail, not for how many
    // pins a net has.
    QCOMPARE(Column(nets, 0), (QStringList{"A,B", "N9"}));
    // The filter and the box work together.
    // "g": GND's name, and the "single pin" of clk and N9.
    Type(nets, QStringLiteral("g"));
    // Of the two nets the box lets through, A,B has no g in any cell, while N9 has one in "single
    // pin".
    QCOMPARE(Column(nets, 0), QStringList{"N9"});
    // Space switches the box off again while "g" is still in the filter, so clk and GND come back
    // but VCC does not.
    QTest::keyClick(s.window.chkOnlyUncovered, Qt::Key_Space);
    QCOMPARE(Column(nets, 0), (QStringList{"clk", "GND", "N9"}));
}

// The names are in capitals because the typed finds turn their input into upper case. Names in
// small letters have a test of their own.
void ListsWindowTest::activatedRowDoesWhatTheFindDoes_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("a top part by Enter") << int(PartsTab) << "U1" << false;
    QTest::newRow("a bottom part by double click: the board turns") << int(PartsTab) << "R1" << true;
    QTest::newRow("a net by Enter") << int(NetsTab) << "GND" << false;
    QTest::newRow("a net with a comma by double click") << int(NetsTab) << "A,B" << true;
    QTest::newRow("a top nail by Enter") << int(NailsTab) << "TP10" << false;
    QTest::newRow("a bottom nail by double click") << int(NailsTab) << "TP2" << true;
}

void ListsWindowTest::activatedRowDoesWhatTheFindDoes()
{
    QFETCH(int, tab);
    QFETCH(QString, name);
    QFETCH(bool, doubleClick);

    // The find itself, typed into its dialog, on one copy of the board...
    LoadedBoard found(board_);
    found.model.TopPins[0].colour = 12; // an earlier mark that both must clear
    found.model.TopPinMarks = QStringLiteral(" 0");
    if (tab == NailsTab) {
        found.dialogs.findAnswers.push_back({name, QStringLiteral("$"), QStringLiteral("$")});
        FindNail(found.viewer);
    } else {
        // Answers are queued before the find runs, since it takes them from the scripted dialogs
        // at the moment it asks.
        found.dialogs.inputAnswers.push_back(name);
        tab == PartsTab ? FindPart(found.viewer) : FindNet(found.viewer);
    }

    // ...and the row of the list on another.
    ListsOnBoard s(board_);
    s.board.model.TopPins[0].colour = 12;
    s.board.model.TopPinMarks = QStringLiteral(" 0");
    const ListsWindow::ListTab& t = s.Tab(tab);
    Type(t, name);
    // value(0) gives an empty string when the filter has left no rows, so that case ends as a
    // failed comparison and not as an access past the end.
    QCOMPARE(Column(t, 0).value(0), name);
    if (doubleClick) {
        // A double click as the platform sends it: a click, then the second press.
        const QPoint cell = t.table->visualRect(t.model->index(0, 0)).center();
        QTest::mouseClick(t.table->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(t.table->viewport(), Qt::LeftButton, {}, cell);
    } else {
        // Return in the filter activates nothing yet: it moves to the first row and selects it.
        // The second Return, sent to the table, runs the find.
        QTest::keyClick(t.filter, Qt::Key_Return); // on to the rows
        QCOMPARE(t.table->currentIndex().row(), 0);
        QVERIFY(t.table->selectionModel()->isRowSelected(0, {}));
        QTest::keyClick(t.table, Qt::Key_Return);
    }

    // The status text and the side label belong to the viewer, so they are compared apart from the
    // dump of the model.
    QCOMPARE(s.board.viewer.statusText, found.viewer.statusText);
    QCOMPARE(s.board.viewer.sideLabel, found.viewer.sideLabel);
    QCOMPARE(DumpModel(s.board.model), DumpModel(found.model));
    // Something was found: the comparison is not between two boards left alone.
    QVERIFY(found.model.TopPinMarks != QLatin1String(" 0"));
    if (tab == NetsTab)
        QCOMPARE(found.viewer.statusText, QStringLiteral("Net:") + name);
    else
        QCOMPARE(found.model.BoardScale, found.model.FindSpan);
}

void ListsWindowTest::namesInLowerCaseAreFound_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("name");
    QTest::newRow("a part") << int(PartsTab) << "u2";
    QTest::newRow("a net") << int(NetsTab) << "clk";
    QTest::newRow("a nail") << int(NailsTab) << "tp3";
}

void ListsWindowTest::namesInLowerCaseAreFound()
{
    QFETCH(int, tab);
    QFETCH(QString, name);
    ListsOnBoard s(board_);
    const ListsWindow::ListTab& t = s.Tab(tab);
    Type(t, name);
    // Key_Enter is the key of the numeric pad. The test above uses Key_Return, so both ways of
    // activating a row are covered.
    QTest::keyClick(t.filter, Qt::Key_Enter);
    QTest::keyClick(t.table, Qt::Key_Enter);

    // The same routine with the exact name: the typed finds upper-case and find nothing.
    LoadedBoard exact(board_);
    if (tab == PartsTab)
        FindPartNamed(exact.viewer, name);
    else if (tab == NetsTab)
        FindNetNamed(exact.viewer, name);
    else
        FindNailsNamed(exact.viewer, {name});
    QCOMPARE(DumpModel(s.board.model), DumpModel(exact.model));
    QCOMPARE(s.board.viewer.statusText, exact.viewer.statusText);
    const BoardModel& m = s.board.model;
    // A part, a net and a nail leave their marks in different strings: a net is marked through its
    // pins. The top strings are enough for the names chosen here.
    const QString& marks = tab == PartsTab ? m.TopPartMarks : tab == NetsTab ? m.TopPinMarks : m.TopNailMarks;
    // Without this, two boards on which nothing was found would compare as equal and the test
    // would pass.
    QVERIFY2(!marks.trimmed().isEmpty(), "the lower-case name was marked");
}

void ListsWindowTest::saveAsCsvWritesTheRowsShown()
{
    ListsOnBoard s(board_);
    const ListsWindow::ListTab& nails = s.Tab(NailsTab);
    Type(nails, QStringLiteral("TP1*"));
    // The list starts in ascending order of name, so one click turns it round. TP10 before TP1 in
    // the file then shows that the rows are saved as displayed.
    ClickHeader(nails, NailsTableModel::NailName); // descending now
    const QString path = dir_.filePath(QStringLiteral("nails.csv"));
    // The path must be waiting before the click, because the save dialog asks for it while the
    // click is being handled.
    s.board.dialogs.saveAnswers.push_back(path);
    QTest::mouseClick(nails.cmdSave, Qt::LeftButton);

    QCOMPARE(s.board.dialogs.shown.back().kind, QStringLiteral("save"));
    QCOMPARE(s.board.dialogs.shown.back().preset, QStringLiteral("nails.csv"));
    QCOMPARE(s.board.dialogs.shown.back().asker.data(), static_cast<QWidget*>(&s.window));
    QVERIFY(s.board.dialogs.messages().isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first three bytes are the UTF-8 byte order mark. The type 5" holds a quote, so its field
    // is quoted and the quote doubled; the plain fields stand bare, and an empty last field still
    // has its comma.
    QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                        "Nail,Type,Grid,Net,Side,Orphan\n"
                                        "TP10,\"5\"\"\",G6,N10,Top,\n"
                                        "TP1,P75,G1,GND,Top,\n"));
    // Nothing but the file itself is left in the folder.
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("nails.csv*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("nails.csv")});
}

void ListsWindowTest::saveAsCsvOpensSafelyInASpreadsheet()
{
    // Nets a spreadsheet would take for formulas, and names in other scripts.
    const QStringList nets{"=HYPERLINK(\"http://x\",\"y\")", "+5V", "-12V", "@SUM", "\tTAB", "\rCR",
                           "GND", "\u03A9\u0416", "A,\"B\"", "'QUOTED", "two\nlines"};
    // One pin for each net, 10 apart, on parts P0, P1 and so on, so every net is listed with a
    // single pin and no nail.
    JetRows pins;
    for (const QString& net : nets)
        pins.push_back({100.0 + 10 * pins.size(), 100.0, 1, 1, QStringLiteral("1"), net,
                        QStringLiteral("P%1").arg(pins.size()), QStringLiteral("(T)")});
    BoardTables tables = ExampleBoard();
    tables.pin = PinTable(std::move(pins));
    ListsOnBoard s(WriteBoard(dir_, QStringLiteral("formulas"), tables));
    const ListsWindow::ListTab& netsTab = s.Tab(NetsTab);
    const QString path = dir_.filePath(QStringLiteral("formulas.csv"));
    s.board.dialogs.saveAnswers.push_back(path);
    // Loading this board leaves a message of its own, so the check after saving is that the count
    // has not grown, not that it is zero.
    const qsizetype loadMessages = s.board.dialogs.messages().size(); // no bottom side
    QTest::mouseClick(netsTab.cmdSave, Qt::LeftButton);
    QCOMPARE(s.board.dialogs.messages().size(), loadMessages);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.startsWith("\xEF\xBB\xBFNet,Pins,"));
    // The apostrophe in front keeps a spreadsheet from computing +5V, and the field is quoted as
    // well. The rest of the row is one pin, no nails on either side and no coverage.
    QVERIFY2(text.contains("\n\"'+5V\",1,0,0,No (single pin)\n"), text.constData());

    // A spreadsheet's reader: Python's csv module, the guarding apostrophes taken off.
    const char* readBack = R"(
import csv, json, sys
with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f))
unguard = lambda c: c[1:] if c[:1] == "'" and c[1:2] in ("=", "+", "-", "@", "\t", "\r") else c
json.dump([[unguard(c) for c in row] for row in rows], sys.stdout)
)";
    // The script takes off an apostrophe only where a formula sign, tab or carriage return
    // follows, so 'QUOTED keeps its own. json.dump writes other scripts as ASCII escapes, which
    // makes the result independent of the console's encoding.
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(readBack), path});
    // waitForFinished is also false when the program could not be started, so a missing python3
    // ends here.
    QVERIFY2(python.waitForFinished(60000), "python3 runs (the set-up installs it)");
    QCOMPARE(python.exitCode(), 0);
    QJsonArray shown{QJsonArray::fromStringList(netsTab.model->Headers())};
    for (int row = 0; row < netsTab.model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < netsTab.model->columnCount(); ++column)
            cells << netsTab.model->CellText(row, column);
        shown.append(QJsonArray::fromStringList(cells));
    }
    // Compares every cell, the order of the rows and the headings at once. Commas, quotes and the
    // line break inside "two\nlines" have to survive the way through the file.
    QCOMPARE(QJsonDocument::fromJson(python.readAllStandardOutput()).array(), shown);
    // Eleven nets and the heading make twelve rows, so no net was lost or split at its line break.
    QCOMPARE(shown.size(), nets.size() + 1);
}

void ListsWindowTest::saveAsCsvCancelledWritesNothing()
{
    ListsOnBoard s(board_);
    // Earlier tests may have saved files here, so the folder is compared with itself before the
    // click and not with an empty one.
    const QStringList before = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    // No value stands for a save dialog that was cancelled.
    s.board.dialogs.saveAnswers.push_back(std::nullopt);
    QTest::mouseClick(s.Tab(NetsTab).cmdSave, Qt::LeftButton);
    // Shows that the dialog did come up: without it, a button that does nothing would pass as
    // well.
    QCOMPARE(s.board.dialogs.shown.back().preset, QStringLiteral("nets.csv"));
    QVERIFY(s.board.dialogs.messages().isEmpty());
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), before);
}

void ListsWindowTest::saveAsCsvFailureLeavesNothing()
{
    ListsOnBoard s(board_);
    // This folder is not created, which makes the save fail whatever rights the user has.
    const QString folder = dir_.filePath(QStringLiteral("gone"));
    const QString path = folder + QStringLiteral("/parts.csv");
    s.board.dialogs.saveAnswers.push_back(path);
    QTest::mouseClick(s.Tab(PartsTab).cmdSave, Qt::LeftButton);
    const QStringList messages = s.board.dialogs.messages();
    QCOMPARE(messages.size(), 1);
    // Just the beginning is compared; the reason after the colon may differ from one system to
    // another.
    QVERIFY2(messages[0].startsWith(QStringLiteral("Cannot save the list as \"%1\": ").arg(path)),
             qPrintable(messages[0]));
    QCOMPARE(s.board.dialogs.icons.back(), Dialogs::Icon::Error);
    // The save dialog and its message both belong to the Lists window.
    QCOMPARE(s.board.dialogs.shown.size(), size_t(2));
    for (const ScriptedDialogs::Shown& shown : s.board.dialogs.shown)
        QCOMPARE(shown.asker.data(), static_cast<QWidget*>(&s.window));
    // A failed save must not create the missing folder on its way.
    QVERIFY(!QFileInfo::exists(folder));
}

void ListsWindowTest::escapeCloses()
{
    ListsOnBoard s(board_);
    QVERIFY(s.window.isVisible());
    // The key goes to the table, not to the window, so it has to close the window from where the
    // focus usually is.
    QTest::keyClick(s.Tab(NetsTab).table, Qt::Key_Escape);
    QVERIFY(!s.window.isVisible());
}

void ListsWindowTest::codePointOrder()
{
    // Texts beyond U+FFFF come after U+FFFD although their first UTF-16 unit is smaller.
    BoardModel model;
    // The nets go in back to front, so the order found below cannot simply be that of the pins.
    for (const char* net : {"\U0001F600", "\uFFFD", "\u03A9", "a", "B"})
        model.TopPins.push_back(MakePin(0, 0, QStringLiteral("U1"), 1, QString::fromUtf8(net)));
    QStringList order;
    for (const NetRow& net : ListBoard(model).nets)
        order << net.net;
    // U+1F600 begins with the unit D83D in UTF-16, which is below FFFD, so comparing unit by unit
    // would put it before U+FFFD. ListBoard's own order also respects case, B before a, unlike the
    // order the window shows.
    QCOMPARE(order, (QStringList{"B", "a", "\u03A9", "\uFFFD", QString::fromUtf8("\U0001F600")}));
}

QTEST_MAIN(ListsWindowTest)
#include "lists_window_test.moc"

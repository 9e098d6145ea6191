// SPDX-License-Identifier: GPL-3.0-or-later
// Find Nail and Find Net.
#include "search/finds.h"
#include "tests/interaction/pixels.h"
#include "tests/interaction/test_board.h"
#include "tests/search/trim_rows.h"
#include "tests/support/record_colours.h"
#include <QTest>

namespace {

// Pure red, counted on the canvas to tell whether a command redrew the board: a redraw leaves some
// of it, and an untouched canvas has none.
const QRgb Red = qRgb(255, 0, 0);

// Nails: top TP1, TP12, TP5; bottom TP5, TP9. Pins of GND on both sides, one of them
// held twice (layer 0), and one whose net differs only in case.
void NailBoard(TestBoard& board)
{
    BoardModel& m = board.model;
    m.TopNails = {MakeNail(1000, 1000, QStringLiteral("TP1"), QStringLiteral("N1")),
                  MakeNail(2000, 1000, QStringLiteral("TP12"), QStringLiteral("N12"), QStringLiteral("T2"),
                           QStringLiteral("B4")),
                  MakeNail(3000, 1000, QStringLiteral("TP5"), QStringLiteral("GND"))};
    // TP5 stands at the same place on both sides, at top index 2 and bottom index 0, which gives
    // the rows a name with two hits.
    m.BottomNails = {MakeNail(3000, 1000, QStringLiteral("TP5"), QStringLiteral("GND")),
                     MakeNail(4000, 3000, QStringLiteral("TP9"), QStringLiteral("N9"))};
    m.TopPins = {MakePin(1500, 2000, QStringLiteral("U1"), 1, QStringLiteral("GND")),
                 MakePin(1700, 2000, QStringLiteral("U1"), 2, QStringLiteral("gnd")),
                 MakePin(2500, 2000, QStringLiteral("U3"), 1, QStringLiteral("GND"), 0)};
    // This is the pin at top index 2 again. N9, in contrast, has its pin and its nail on the
    // bottom alone, both at index 1.
    m.BottomPins = {MakePin(2500, 2000, QStringLiteral("U3"), 1, QStringLiteral("GND"), 0),
                    MakePin(4500, 3000, QStringLiteral("U2"), 1, QStringLiteral("N9"), 2)};
    m.TopParts = {MakeBox(1400, 1900, 1800, 2100, QStringLiteral("U1"))};
    // Marks an earlier command left: every find that runs clears them.
    m.TopPins[1].colour = 12;
    // A mark list holds record indices, each with a space before it: " 1" names TopPins[1], whose
    // colour was set to match.
    m.TopPinMarks = QStringLiteral(" 1");
    m.TopParts[0].colour = 10;
    // The part list holds one bare index with no space before it, unlike the pin and nail lists.
    m.TopPartMarks = QStringLiteral("0");
}

} // namespace

// Each row fills a new board and queues the answer before it calls the command, because the
// command asks its dialog at once. The results are then read from the model, the status text and
// the canvas.
class FindNailNetTest : public QObject
{
    Q_OBJECT
private slots:
    void findNail_data();
    void findNail();
    void blankFieldsOnlyClearAndRedraw_data();
    void blankFieldsOnlyClearAndRedraw();
    void findNailPrompt();
    void findNet_data();
    void findNet();
    void emptyNetChangesNothing();
    void onlySpacesAreTrimmed_data();
    void onlySpacesAreTrimmed();
};

// The expected codes follow a count that starts at the number of blank fields and grows by one
// with each hit: 1 gives 11, 2 gives 10 and 3 gives 13. One name with two blanks therefore gets 13
// at once. Code 7 is a nail without a mark.
void FindNailNetTest::findNail_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("topNails");
    QTest::addColumn<QString>("bottomNails");
    QTest::addColumn<QList<int>>("topColours");
    QTest::addColumn<QList<int>>("bottomColours");
    QTest::addColumn<QString>("status");
    const QString tp12 = QStringLiteral("Nail:TP12 Net:N12 Type:T2  Grid:B4");
    QTest::newRow("one name: code 13, listed once") << QStringList{"TP12", "$", "$"} << " 1"
                                                    << "" << QList<int>{7, 13, 7} << QList<int>{7, 7} << tp12;
    QTest::newRow("typed in lower case, blanks around")
        << QStringList{" tp12", " $ ", ""} << " 1"
        << "" << QList<int>{7, 13, 7} << QList<int>{7, 7} << tp12;
    // One blank starts the count at 1. TP12 takes it to 2 and, as NOPE never matches, is met again
    // for 3: the index is listed twice and the later code, 13, stays.
    QTest::newRow("a name matching nothing: found twice, code 13")
        << QStringList{"TP12", "NOPE", "$"} << " 1 1"
        << "" << QList<int>{7, 13, 7} << QList<int>{7, 7} << tp12;
    // Two blanks and the top TP5 already make 3, so the nail of that name on the bottom is left
    // alone.
    QTest::newRow("a name on both sides alone: the top nail only")
        << QStringList{"$", "TP5", "$"} << " 2"
        << "" << QList<int>{7, 7, 13} << QList<int>{7, 7} << "Nail:TP5 Net:GND Type:T1  Grid:A1";
    // With one blank, the top TP5 is hit 2 (code 10) and the bottom one hit 3 (code 13). The
    // status describes the first.
    QTest::newRow("a name on both sides with one matching nothing")
        << QStringList{"TP5", "NOPE", "$"} << " 2"
        << " 0" << QList<int>{7, 7, 10} << QList<int>{13, 7} << "Nail:TP5 Net:GND Type:T1  Grid:A1";
    QTest::newRow("bottom only: turned")
        << QStringList{"$", "$", "TP9"} << ""
        << " 1" << QList<int>{7, 7, 7} << QList<int>{7, 13} << "Nail:TP9 Net:N9 Type:T1  Grid:A1";
    // The typed order does not matter: the top side is scanned first, so TP1 is hit 1, TP12 hit 2
    // and TP9 hit 3, and the status names TP1.
    QTest::newRow("three names, in the order the scan meets them")
        << QStringList{"TP9", "TP12", "TP1"} << " 0 1"
        << " 1" << QList<int>{11, 10, 7} << QList<int>{7, 13} << "Nail:TP1 Net:N1 Type:T1  Grid:A1";
}

void FindNailNetTest::findNail()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, topNails);
    QFETCH(QString, bottomNails);
    QFETCH(QList<int>, topColours);
    QFETCH(QList<int>, bottomColours);
    QFETCH(QString, status);
    TestBoard board;
    NailBoard(board);
    board.dialogs.findAnswers.push_back({fields[0], fields[1], fields[2]});
    FindNail(board.viewer);
    const BoardModel& m = board.model;
    QCOMPARE(m.TopNailMarks, topNails);
    QCOMPARE(m.BottomNailMarks, bottomNails);
    QCOMPARE(Colours(m.TopNails), topColours);
    QCOMPARE(Colours(m.BottomNails), bottomColours);
    // Joining the lists checks both at once: the result is empty only if each of them is.
    QCOMPARE(m.TopPinMarks + m.TopPartMarks, QString());
    // Unmarked pins go back to code 7, but parts to 8.
    QCOMPARE(m.TopPins[1].colour, int16_t(7));
    QCOMPARE(m.TopParts[0].colour, int16_t(8));
    QCOMPARE(board.viewer.statusText, status);
    QCOMPARE(m.BoardScale, 4000);
    const bool top = !topNails.isEmpty();
    QCOMPARE(m.ShowingTop, top);
    const QString& list = top ? topNails : bottomNails;
    // Takes the first index of the list: " 1 1" is trimmed to "1 1", and its first section is 1.
    // Without the trim the leading space would make that section empty.
    const NailRecord& first =
        (top ? m.TopNails : m.BottomNails)[list.trimmed().section(QLatin1Char(' '), 0, 0).toUInt()];
    // The point (3000, 2250) is the middle of the canvas. The nail is read after the find, so its
    // coordinates already include the zoom, the move and any turn.
    QVERIFY2(qAbs(first.x - 3000) < 0.01 && qAbs(first.y - 2250) < 0.01,
             qPrintable(QStringLiteral("%1 %2").arg(first.x).arg(first.y)));
}

void FindNailNetTest::blankFieldsOnlyClearAndRedraw_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("the presets confirmed") << QStringList{"$", "$", "$"};
    QTest::newRow("emptied, or closed by the close button") << QStringList{"", "", ""};
    QTest::newRow("blanks and placeholders") << QStringList{"  ", " $", "$  "};
}

// Blank fields still clear the earlier marks and redraw, but the scale of 1300, the coordinates,
// the side and the status text must stay as they were.
void FindNailNetTest::blankFieldsOnlyClearAndRedraw()
{
    QFETCH(QStringList, fields);
    TestBoard board;
    NailBoard(board);
    board.viewer.statusText = QStringLiteral("before");
    board.dialogs.findAnswers.push_back({fields[0], fields[1], fields[2]});
    FindNail(board.viewer);
    const BoardModel& m = board.model;
    QCOMPARE(m.TopPinMarks + m.TopPartMarks + m.TopNailMarks + m.BottomNailMarks, QString());
    QCOMPARE(m.TopPins[1].colour, int16_t(7));
    QCOMPARE(m.TopParts[0].colour, int16_t(8));
    QCOMPARE(Colours(m.TopNails), (QList<int>{7, 7, 7}));
    QCOMPARE(m.BoardScale, 1300);
    QCOMPARE(m.TopNails[0].x, 1000.0);
    QVERIFY(m.ShowingTop);
    QCOMPARE(board.viewer.statusText, QStringLiteral("before"));
    QVERIFY(CountPixels(board.canvas.Image(), Red) > 0);
}

void FindNailNetTest::findNailPrompt()
{
    TestBoard board;
    NailBoard(board);
    // An answer with three empty fields is enough, as this test looks at what the window was given
    // and not at a search.
    board.dialogs.findAnswers.push_back({});
    FindNail(board.viewer);
    QCOMPARE(board.dialogs.shown.size(), size_t(1));
    QCOMPARE(board.dialogs.shown[0].kind, QStringLiteral("find"));
    QCOMPARE(board.dialogs.shown[0].title, QStringLiteral("Find Nail"));
    QCOMPARE(board.dialogs.shown[0].text, QStringLiteral("Please Input Nail Name e.g. \uFF1ATP1"));
    QCOMPARE(board.dialogs.shown[0].preset, QStringLiteral("$"));
}

void FindNailNetTest::findNet_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("marks"); // top pins, bottom pins, top nails, bottom nails
    QTest::addColumn<QString>("status");
    // The answer is trimmed and put in capitals, then compared exactly: GND matches top pins 0 and
    // 2, while pin 1, stored as "gnd", stays out.
    QTest::newRow("every member on both sides, exact case")
        << " gnd " << QStringList{" 0 2", " 0", " 2", " 0"} << "Net:GND";
    QTest::newRow("members on the side not shown only")
        << "n9" << QStringList{"", " 1", "", " 1"} << "Net:N9";
    // The status names the net asked for even when nothing belongs to it.
    QTest::newRow("no member at all") << "none" << QStringList{"", "", "", ""} << "Net:NONE";
}

void FindNailNetTest::findNet()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, marks);
    QFETCH(QString, status);
    TestBoard board;
    NailBoard(board);
    board.dialogs.inputAnswers.push_back(answer);
    FindNet(board.viewer);
    const BoardModel& m = board.model;
    QCOMPARE((QStringList{m.TopPinMarks, m.BottomPinMarks, m.TopNailMarks, m.BottomNailMarks}), marks);
    QCOMPARE(m.TopPartMarks, QString());
    QCOMPARE(m.TopParts[0].colour, int16_t(8));
    // Pairs each expected list with the colours of its records: an index in the list must have
    // code 10 and any other code 7. For " 0 2" and three pins that means 10, 7, 10.
    for (const auto& [list, colours] :
         {std::pair{marks[0], Colours(m.TopPins)}, std::pair{marks[1], Colours(m.BottomPins)},
          std::pair{marks[2], Colours(m.TopNails)}, std::pair{marks[3], Colours(m.BottomNails)}}) {
        // Without SkipEmptyParts the leading space would add an empty entry.
        const QStringList entries = list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int i = 0; i < colours.size(); ++i)
            QCOMPARE(colours[i], entries.contains(QString::number(i)) ? 10 : 7);
    }
    QCOMPARE(board.viewer.statusText, status);
    QCOMPARE(m.BoardScale, 900); // fitted
    QVERIFY(qAbs(m.CentreX - 3000) < 0.01 && qAbs(m.CentreY - 2250) < 0.01);
    QVERIFY(m.ShowingTop); // never turned
    QCOMPARE(board.dialogs.shown[0].title, QStringLiteral("Find Net"));
    QCOMPARE(board.dialogs.shown[0].text, QStringLiteral("Please Input the Net Name e.g. \uFF1AGND"));
}

// Unlike Find Nail with blank fields, an empty net name stops the command before it clears or
// draws anything, so the old mark on pin 1 survives.
void FindNailNetTest::emptyNetChangesNothing()
{
    TestBoard board;
    NailBoard(board);
    board.viewer.statusText = QStringLiteral("before");
    board.dialogs.inputAnswers.push_back(QStringLiteral("  "));
    FindNet(board.viewer);
    QCOMPARE(board.model.TopPinMarks, QStringLiteral(" 1"));
    QCOMPARE(board.model.TopPins[1].colour, int16_t(12));
    QCOMPARE(board.model.BoardScale, 1300);
    QCOMPARE(board.viewer.statusText, QStringLiteral("before"));
    QCOMPARE(CountPixels(board.canvas.Image(), Red), 0);
}

void FindNailNetTest::onlySpacesAreTrimmed_data()
{
    QTest::addColumn<bool>("nail"); // Find Nail, else Find Net
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    AddTrimRows("nail", true, QStringLiteral("TP12"));
    AddTrimRows("net", false, QStringLiteral("N12"));
}

void FindNailNetTest::onlySpacesAreTrimmed()
{
    QFETCH(bool, nail);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    TestBoard board;
    NailBoard(board);
    if (nail) {
        // The placeholders keep the other two fields blank, so a hit can come only from the typed
        // text.
        board.dialogs.findAnswers.push_back({typed, QStringLiteral("$"), QStringLiteral("$")});
        FindNail(board.viewer);
    } else {
        board.dialogs.inputAnswers.push_back(typed);
        FindNet(board.viewer);
    }
    // TP12 and its net N12 belong to the same record, top nail 1, so one expected list serves both
    // commands.
    QCOMPARE(board.model.TopNailMarks, found ? QStringLiteral(" 1") : QString());
}

QTEST_MAIN(FindNailNetTest)
#include "find_nail_net_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Find Part, Find Pin and the pin marker they share.
#include "search/finds.h"
#include "tests/interaction/test_board.h"
#include "tests/search/trim_rows.h"
#include "tests/support/record_colours.h"
#include <QTest>

namespace {

// Top: U1 with pins 3 and 4, U2's pin 5 without any box, U9 on both sides, a part ".5",
// a part stored as "u3". Bottom: U7 and U9.
void PartBoard(TestBoard& board)
{
    BoardModel& m = board.model;
    // The indices matter to the rows below: U1.3 is pin 0, U1.4 is pin 1 and U2.5 is pin 2.
    m.TopPins = {MakePin(1100, 1100, QStringLiteral("U1"), 3, QStringLiteral("N3")),
                 MakePin(1300, 1100, QStringLiteral("U1"), 4, QStringLiteral("N4")),
                 MakePin(5000, 4000, QStringLiteral("U2"), 5, QStringLiteral("N5"))};
    m.BottomPins = {MakePin(2000, 3000, QStringLiteral("U7"), 1, QStringLiteral("N7"), 2)};
    // The top boxes are U1 at 0, U9 at 1, ".5" at 2 and "u3" at 3, which are the numbers expected
    // in the part lists.
    m.TopParts = {MakeBox(1000, 1000, 1400, 1200, QStringLiteral("U1")),
                  MakeBox(4000, 500, 4600, 900, QStringLiteral("U9")),
                  MakeBox(600, 3000, 800, 3200, QStringLiteral(".5")),
                  MakeBox(300, 300, 400, 400, QStringLiteral("u3"))};
    m.BottomParts = {MakeBox(1800, 2800, 2300, 3300, QStringLiteral("U7")),
                     MakeBox(4100, 600, 4700, 1000, QStringLiteral("U9"))};
    // A mark left by an earlier command, gone after every find that runs.
    m.BottomNails = {MakeNail(3000, 3000, QStringLiteral("TP1"), QStringLiteral("X"))};
    m.BottomNails[0].colour = 13;
    m.BottomNailMarks = QStringLiteral(" 0");
}

// Top: U1.1, U1.2 and the layer-0 pin U3.1. Bottom: the same U3.1, then U2.3 and U2.4.
void PinBoard(TestBoard& board)
{
    BoardModel& m = board.model;
    // The sixth argument is the pin's name. U1.2 and U3.1 are made without one, and the status
    // text then shows the pin number as the name.
    m.TopPins = {MakePin(1000, 1000, QStringLiteral("U1"), 1, QStringLiteral("N1"), 1, QStringLiteral("A1")),
                 MakePin(1200, 1000, QStringLiteral("U1"), 2, QStringLiteral("N2")),
                 MakePin(2000, 2000, QStringLiteral("U3"), 1, QStringLiteral("N9"), 0)};
    m.BottomPins = {
        MakePin(2000, 2000, QStringLiteral("U3"), 1, QStringLiteral("N9"), 0),
        MakePin(4000, 3000, QStringLiteral("U2"), 3, QStringLiteral("N3"), 2, QStringLiteral("B3")),
        MakePin(4200, 3000, QStringLiteral("U2"), 4, QStringLiteral("N4"), 2)};
    m.TopNails = {MakeNail(3000, 3000, QStringLiteral("TP1"), QStringLiteral("X"))};
    // A nail mark from before, colour and list entry together, lets the tests see that Find Pin
    // clears marks of another kind too.
    m.TopNails[0].colour = 13;
    m.TopNailMarks = QStringLiteral(" 0");
}

// The midpoint of the two corners: U1's box from (1000, 1000) to (1400, 1200) gives (1200, 1100)
// before any zoom.
QPointF BoxCentre(const PartBox& box)
{
    return {(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
}

// A found part or pin must end up at (3000, 2250), the middle of the canvas. The small tolerance
// absorbs floating-point error from zooming and moving.
bool AtCanvasCentre(QPointF p)
{
    return qAbs(p.x() - 3000) < 0.01 && qAbs(p.y() - 2250) < 0.01;
}

} // namespace

// The rows use two boards: PartBoard has boxes for Find Part, and PinBoard has pins on both sides
// for Find Pin and MarkPins(). Each test fills a fresh one, so marks and zoom never carry over
// from one row to the next.
class FindPartPinTest : public QObject
{
    Q_OBJECT
private slots:
    void findPart_data();
    void findPart();
    void findPartPrompt_data();
    void findPartPrompt();
    void emptyAnswerChangesNothing();
    void findPartFromAnyZoom_data();
    void findPartFromAnyZoom();
    void findPin_data();
    void findPin();
    void findPinWithNothingTyped();
    void findPinPrompt();
    void onlySpacesAreTrimmed_data();
    void onlySpacesAreTrimmed();
    void markPinsCounterAndColours_data();
    void markPinsCounterAndColours();
};

// The list columns hold the marks expected afterwards. "moved" tells whether the view zooms to a
// box and centres it, and "top" which side is shown at the end.
void FindPartPinTest::findPart_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("topParts");
    QTest::addColumn<QString>("bottomParts");
    QTest::addColumn<QString>("topPins");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<bool>("top");
    QTest::newRow("typed in lower case") << "u1"
                                         << "0"
                                         << ""
                                         << "" << true << true;
    QTest::newRow("spaces around") << "  U1 "
                                   << "0"
                                   << ""
                                   << "" << true << true;
    // The answer is put in capitals but the stored name is not, so "U3" never equals "u3".
    QTest::newRow("stored in lower case is never found") << "u3"
                                                         << ""
                                                         << ""
                                                         << "" << false << true;
    // Full stops after the name separate pin numbers: U1 is the part, and 3 and 4 are its pins at
    // indices 0 and 1.
    QTest::newRow("part and two pins") << "U1.3.4"
                                       << "0"
                                       << ""
                                       << " 0 1" << true << true;
    QTest::newRow("a trailing full stop names no pin") << "U1."
                                                       << "0"
                                                       << ""
                                                       << "" << true << true;
    // A full stop at the very start separates nothing, so the whole answer is compared with the
    // stored name ".5".
    QTest::newRow("a leading full stop is part of the name") << ".5"
                                                             << "2"
                                                             << ""
                                                             << "" << true << true;
    // The top side wins: the box of the same name at bottom index 1 gets no mark, and the board is
    // not turned.
    QTest::newRow("on both sides: found on top") << "U9"
                                                 << "1"
                                                 << ""
                                                 << "" << true << true;
    QTest::newRow("bottom only: turned") << "U7"
                                         << ""
                                         << "0"
                                         << "" << true << false;
    // Pins are looked up even if no box has the part's name, but with no box there is nothing to
    // centre, so zoom and position stay.
    QTest::newRow("pins without a box: marked, not moved") << "U2.5"
                                                           << ""
                                                           << ""
                                                           << " 2" << false << true;
    QTest::newRow("nothing found") << "Q1"
                                   << ""
                                   << ""
                                   << "" << false << true;
}

void FindPartPinTest::findPart()
{
    QFETCH(QString, answer);
    QFETCH(QString, topParts);
    QFETCH(QString, bottomParts);
    QFETCH(QString, topPins);
    QFETCH(bool, moved);
    QFETCH(bool, top);
    TestBoard board;
    PartBoard(board);
    board.dialogs.inputAnswers.push_back(answer);
    board.viewer.statusText = QStringLiteral("before");
    // A full copy of the model, taken before the command, gives the rows that must not move
    // something to compare with.
    const BoardModel before = board.model;

    FindPart(board.viewer);
    const BoardModel& m = board.model;
    QCOMPARE(m.TopPartMarks, topParts);
    QCOMPARE(m.BottomPartMarks, bottomParts);
    QCOMPARE(m.TopPinMarks, topPins);
    QCOMPARE(m.BottomPinMarks, QString());
    QCOMPARE(m.BottomNailMarks, QString());
    QCOMPARE(m.BottomNails[0].colour, int16_t(7));
    QCOMPARE(m.ShowingTop, top);
    // Find Part leaves the status text alone, whereas Find Nail, Find Net and Find Pin write what
    // they found.
    QCOMPARE(board.viewer.statusText, QStringLiteral("before"));
    // An empty list splits into no entries, so rows without a hit skip the loop.
    for (const QString& entry : topParts.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        QCOMPARE(m.TopParts[entry.toUInt()].colour, int16_t(10));
    for (const QString& entry : topPins.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        QCOMPARE(m.TopPins[entry.toUInt()].colour, int16_t(10));
    const int markedBoxes = int(Colours(m.TopParts).count(10) + Colours(m.BottomParts).count(10));
    // However many pins are named, one box is marked at most: exactly one if either list has an
    // entry, otherwise none.
    QCOMPARE(markedBoxes, topParts.size() + bottomParts.size() > 0 ? 1 : 0);

    if (moved) {
        QCOMPARE(m.BoardScale, 4000);
        const QString& list = top ? m.TopPartMarks : m.BottomPartMarks;
        // The list is a single bare index such as "0", so it converts as it stands, without the
        // trimming and splitting that pin and nail lists need.
        const PartBox& box = (top ? m.TopParts : m.BottomParts)[list.toUInt()];
        QVERIFY2(AtCanvasCentre(BoxCentre(box)), qPrintable(QStringLiteral("%1 %2").arg(box.x1).arg(box.y1)));
    } else {
        // Scale, a pin coordinate and the view centre are compared separately, since a zoom and a
        // shift would show in different values.
        QCOMPARE(m.BoardScale, before.BoardScale);
        QCOMPARE(m.TopPins[0].x, before.TopPins[0].x);
        QCOMPARE(m.CentreX, before.CentreX);
    }
}

void FindPartPinTest::findPartPrompt_data()
{
    QTest::addColumn<bool>("emptyTop");
    QTest::addColumn<QString>("prompt");
    // The examples come from the first top records: part 0 is U1, and pin 0 is pin 3 of U1, giving
    // "U1.3".
    QTest::newRow("examples from record 0")
        << false
        << QStringLiteral("Please Input the Componet(Part) Name e.g. \uFF1AU1\r\nOr you can input "
                          "part.pinNumber e.g.:U1.3");
    // With no record 0 to read, the prompt must still appear: both names are empty and the pin
    // number is 0, which leaves ".0".
    QTest::newRow("a top side without parts or pins")
        << true
        << QStringLiteral(
               "Please Input the Componet(Part) Name e.g. \uFF1A\r\nOr you can input part.pinNumber e.g.:.0");
}

void FindPartPinTest::findPartPrompt()
{
    QFETCH(bool, emptyTop);
    QFETCH(QString, prompt);
    TestBoard board;
    if (!emptyTop)
        PartBoard(board);
    // The empty answer ends the command right after its prompt, so the one dialog shown is the one
    // under test.
    board.dialogs.inputAnswers.push_back(QString());
    FindPart(board.viewer);
    QCOMPARE(board.dialogs.shown.size(), size_t(1));
    QCOMPARE(board.dialogs.shown[0].kind, QStringLiteral("input"));
    QCOMPARE(board.dialogs.shown[0].title, QStringLiteral("Find Componet(Part)"));
    QCOMPARE(board.dialogs.shown[0].text, prompt);
    QCOMPARE(board.dialogs.shown[0].preset, QString());
}

void FindPartPinTest::emptyAnswerChangesNothing()
{
    TestBoard board;
    PartBoard(board);
    board.dialogs.inputAnswers.push_back(QStringLiteral("   "));
    board.viewer.statusText = QStringLiteral("before");
    // copy() takes the pixels themselves, so nothing painted later can reach the picture kept for
    // the comparison.
    const QImage canvasBefore = board.canvas.Image().copy();
    FindPart(board.viewer);
    // The old nail mark survives, because the command returns on an empty answer before it clears
    // anything.
    QCOMPARE(board.model.BottomNailMarks, QStringLiteral(" 0"));
    QCOMPARE(board.model.BottomNails[0].colour, int16_t(13));
    QCOMPARE(board.model.BoardScale, 1300);
    QCOMPARE(board.viewer.statusText, QStringLiteral("before"));
    QCOMPARE(board.canvas.Image(), canvasBefore); // not even redrawn
}

void FindPartPinTest::findPartFromAnyZoom_data()
{
    QTest::addColumn<float>("zoom");
    QTest::newRow("zoomed far in") << 50.0f;
    QTest::newRow("zoomed far out") << 0.05f;
}

// Puts the board at an extreme zoom by hand and expects the same scale and centring as from the
// normal 1300, so the result must not depend on where the zoom started.
void FindPartPinTest::findPartFromAnyZoom()
{
    QFETCH(float, zoom);
    TestBoard board;
    PartBoard(board);
    // Coordinates are stored already zoomed, so the boxes have to grow or shrink together with
    // BoardScale. At zoom 50, U1's left edge goes from 1000 to 50000.
    for (auto& box : board.model.TopParts) {
        box.x1 *= zoom;
        box.y1 *= zoom;
        box.x2 *= zoom;
        box.y2 *= zoom;
    }
    // Zoom 50 gives a scale of 65000 and zoom 0.05 gives 65; the find must reach 4000 from both.
    board.model.BoardScale = qRound(1300 * zoom);
    board.dialogs.inputAnswers.push_back(QStringLiteral("U1"));
    FindPart(board.viewer);
    QCOMPARE(board.model.BoardScale, 4000);
    QVERIFY(AtCanvasCentre(BoxCentre(board.model.TopParts[0])));
}

void FindPartPinTest::findPin_data()
{
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<QString>("text3");
    QTest::addColumn<QString>("topPins");
    QTest::addColumn<QString>("bottomPins");
    QTest::addColumn<QList<int>>("topColours");
    QTest::addColumn<QList<int>>("bottomColours");
    QTest::addColumn<QString>("status");
    // Top hits always take code 10; bottom hits take MarkColours[counter mod 4].
    QTest::newRow("one empty field between two keys")
        << "u1.1"
        << ""
        << " U2.3 "
        << " 0"
        << " 1" << QList<int>{10, 7, 7} << QList<int>{7, 13, 7} << "Part:U1  Number:1 Name:A1 Net:N1";
    // The scan goes over the pins and not the keys, so a key given twice still meets its pin once
    // and leaves one entry.
    QTest::newRow("the same key twice marks once")
        << "U1.1"
        << "U1.1"
        << ""
        << " 0"
        << "" << QList<int>{10, 7, 7} << QList<int>{7, 7, 7} << "Part:U1  Number:1 Name:A1 Net:N1";
    // The top copy of U3.1 already accounts for the one key given, so the copy at bottom index 0
    // is not marked.
    QTest::newRow("a layer-0 pin given once is marked on top only")
        << "U3.1"
        << ""
        << ""
        << " 2"
        << "" << QList<int>{7, 7, 10} << QList<int>{7, 7, 7} << "Part:U3  Number:1 Name:1 Net:N9";
    // X9.9 leaves one key open after the top side, so the bottom is scanned as well. There the
    // other copy of U3.1 is hit 2 and takes code 10.
    QTest::newRow("a layer-0 pin with a key that is not found")
        << "U3.1"
        << "X9.9"
        << ""
        << " 2"
        << " 0" << QList<int>{7, 7, 10} << QList<int>{10, 7, 7} << "Part:U3  Number:1 Name:1 Net:N9";
    // Bottom pins take 11 for hit 1 and 10 for hit 2. The status for a bottom pin has its double
    // space before "Net", while that for a top pin has it before "Number"; the text is compared
    // exactly.
    QTest::newRow("two bottom hits take 11 then 10")
        << "U2.3"
        << "U2.4"
        << ""
        << ""
        << " 1 2" << QList<int>{7, 7, 7} << QList<int>{7, 11, 10} << "Part:U2 Number:3 Name:B3  Net:N3";
    // A space inside a field separates keys. The top side is scanned first, so U1.2 is hit 1 and
    // the pin in the status, although U2.4 was typed before it.
    QTest::newRow("several keys in one field")
        << "U2.4 U1.2"
        << ""
        << ""
        << " 1"
        << " 2" << QList<int>{7, 10, 7} << QList<int>{7, 7, 10} << "Part:U1  Number:2 Name:2 Net:N2";
}

void FindPartPinTest::findPin()
{
    QFETCH(QString, text1);
    QFETCH(QString, text2);
    QFETCH(QString, text3);
    QFETCH(QString, topPins);
    QFETCH(QString, bottomPins);
    QFETCH(QList<int>, topColours);
    QFETCH(QList<int>, bottomColours);
    QFETCH(QString, status);
    TestBoard board;
    PinBoard(board);
    board.dialogs.findAnswers.push_back({text1, text2, text3});
    FindPin(board.viewer);
    const BoardModel& m = board.model;
    QCOMPARE(m.TopPinMarks, topPins);
    QCOMPARE(m.BottomPinMarks, bottomPins);
    QCOMPARE(Colours(m.TopPins), topColours);
    QCOMPARE(Colours(m.BottomPins), bottomColours);
    // The nail mark set up by PinBoard() must be gone although the command looks only for pins.
    QCOMPARE(m.TopNailMarks, QString());
    QCOMPARE(board.viewer.statusText, status);
    QCOMPARE(m.BoardScale, 4000);
    // The first hit is centred on the side it lies on, read after the turn.
    const bool top = !topPins.isEmpty();
    QCOMPARE(m.ShowingTop, top);
    const QString& list = top ? topPins : bottomPins;
    // Takes the first index of the list as the pin to be centred: " 1 2" gives 1. The record is
    // read after the command because zooming and turning change its coordinates.
    const PinRecord& hit =
        (top ? m.TopPins : m.BottomPins)[list.trimmed().section(QLatin1Char(' '), 0, 0).toUInt()];
    QVERIFY2(AtCanvasCentre({hit.x, hit.y}), qPrintable(QStringLiteral("%1 %2").arg(hit.x).arg(hit.y)));
}

// Find Pin clears old marks before it looks at the fields, unlike Find Part, which leaves them on
// an empty answer. Zoom, position, side and status must not change.
void FindPartPinTest::findPinWithNothingTyped()
{
    TestBoard board;
    PinBoard(board);
    board.viewer.statusText = QStringLiteral("before");
    // A lone space is trimmed away, so it counts as nothing typed.
    board.dialogs.findAnswers.push_back({QStringLiteral(" "), QString(), QString()});
    FindPin(board.viewer);
    QCOMPARE(board.model.TopNailMarks, QString()); // cleared all the same
    QCOMPARE(board.model.TopNails[0].colour, int16_t(7));
    QCOMPARE(board.model.BoardScale, 1300);
    QCOMPARE(board.model.TopPins[0].x, 1000.0);
    QCOMPARE(board.viewer.statusText, QStringLiteral("before"));
    QVERIFY(board.model.ShowingTop);
}

void FindPartPinTest::findPinPrompt()
{
    TestBoard board;
    PinBoard(board);
    board.dialogs.findAnswers.push_back({});
    FindPin(board.viewer);
    QCOMPARE(board.dialogs.shown.size(), size_t(1));
    QCOMPARE(board.dialogs.shown[0].kind, QStringLiteral("find"));
    QCOMPARE(board.dialogs.shown[0].title, QStringLiteral("Find Pin"));
    QCOMPARE(board.dialogs.shown[0].text,
             QStringLiteral("Please Input PartName and Pin Number e.g. \uFF1AU1.1"));
    // The fields start empty here, while Find Nail fills them with the "$" placeholder.
    QCOMPARE(board.dialogs.shown[0].preset, QString());
}

void FindPartPinTest::onlySpacesAreTrimmed_data()
{
    QTest::addColumn<bool>("part"); // Find Part, else Find Pin
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    // Both commands get the same kinds of typed text around a name that exists, with the flag
    // choosing the command. U1 is part 0 and U1.1 is pin 0, so a hit is index 0 either way.
    AddTrimRows("part", true, QStringLiteral("U1"));
    AddTrimRows("pin", false, QStringLiteral("U1.1"));
}

void FindPartPinTest::onlySpacesAreTrimmed()
{
    QFETCH(bool, part);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    TestBoard board;
    if (part) {
        PartBoard(board);
        board.dialogs.inputAnswers.push_back(typed);
        FindPart(board.viewer);
        // The same index is written in two ways: bare for a part here, and with a space before it
        // for a pin below.
        QCOMPARE(board.model.TopPartMarks, found ? QStringLiteral("0") : QString());
    } else {
        PinBoard(board);
        board.dialogs.findAnswers.push_back({typed, QString(), QString()});
        FindPin(board.viewer);
        QCOMPARE(board.model.TopPinMarks, found ? QStringLiteral(" 0") : QString());
    }
}

// "hit" is what MarkPins() returns: T or B for the side, a space and the index of the first pin
// found, or an empty string if there was none. The bottom codes show the counter, with remainder 0
// giving 12, 1 giving 11, 2 giving 10 and 3 giving 13.
void FindPartPinTest::markPinsCounterAndColours_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("hit");
    QTest::addColumn<QString>("topPins");
    QTest::addColumn<QString>("bottomPins");
    QTest::addColumn<QList<int>>("bottomColours");
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "" << QList<int>{7, 7, 7};
    // A list of spaces has no key in it, so it gives the same result as an empty one.
    QTest::newRow("only spaces") << "   "
                                 << ""
                                 << ""
                                 << "" << QList<int>{7, 7, 7};
    QTest::newRow("a first bottom hit") << "U2.4"
                                        << "B 2"
                                        << ""
                                        << " 2" << QList<int>{7, 7, 11};
    // An empty word starts the counter at 1, so the bottom hit takes entry 2.
    QTest::newRow("an empty word counts as found") << "U2.4  X1.1"
                                                   << "B 2"
                                                   << ""
                                                   << " 2" << QList<int>{7, 7, 10};
    // Two empty words: the hits count 3 and 4, and 4 wraps round to entry 0.
    QTest::newRow("the colour counter wraps") << "U2.3   U2.4"
                                              << "B 1"
                                              << ""
                                              << " 1 2" << QList<int>{7, 13, 12};
    // The returned hit is the first in scan order, not in typed order: U1.2 on top is hit 1, and
    // U2.3 on the bottom is hit 2 with code 10.
    QTest::newRow("top and bottom") << "U2.3 U1.2"
                                    << "T 1"
                                    << " 1"
                                    << " 1" << QList<int>{7, 10, 7};
    // "x" is no pin number, so no pin has this key although U1 exists.
    QTest::newRow("a key that is no pin") << "U1.x"
                                          << ""
                                          << ""
                                          << "" << QList<int>{7, 7, 7};
    // MarkPins() compares the keys as they are given. Capitals are the caller's work, which is why
    // "u1.1" does find its pin through Find Pin.
    QTest::newRow("pin keys compare case-sensitively") << "u1.1"
                                                       << ""
                                                       << ""
                                                       << "" << QList<int>{7, 7, 7};
    // Only the space U+0020 is trimmed: other blanks are part of the key.
    QTest::newRow("a no-break space after the key") << QStringLiteral("U2.4\u00A0") << ""
                                                    << ""
                                                    << "" << QList<int>{7, 7, 7};
    QTest::newRow("a tab before the key") << "\tU2.4"
                                          << ""
                                          << ""
                                          << "" << QList<int>{7, 7, 7};
}

// Calls MarkPins() straight on the model, with no dialog or viewer, so the rows can pass lists
// with extra spaces or lower-case keys exactly as written.
void FindPartPinTest::markPinsCounterAndColours()
{
    QFETCH(QString, list);
    QFETCH(QString, hit);
    QFETCH(QString, topPins);
    QFETCH(QString, bottomPins);
    QFETCH(QList<int>, bottomColours);
    TestBoard board;
    PinBoard(board);
    // This comparison also makes the call, so it has to come before the checks on the lists and
    // colours that the call changes.
    QCOMPARE(MarkPins(board.model, list), hit);
    QCOMPARE(board.model.TopPinMarks, topPins);
    QCOMPARE(board.model.BottomPinMarks, bottomPins);
    QCOMPARE(Colours(board.model.BottomPins), bottomColours);
}

QTEST_MAIN(FindPartPinTest)
#include "find_part_pin_test.moc"

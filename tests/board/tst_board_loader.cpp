// SPDX-License-Identifier: GPL-3.0-or-later
// Loading board files written at run time: scale, extents, conversions, messages, and
// what a failed load leaves behind.
#include "board/board_loader.h"
#include "platform/load_error.h"
#include "tests/board/board_fixtures.h"
#include "tests/support/scripted_dialogs.h"
#include <QFile>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>

// Writes small boards to a temporary directory, loads them with LoadBoard and compares the
// resulting BoardModel with figures worked out by hand. Most slots start from ExampleBoard, change
// a few cells, columns or rows, and pass the tables through WriteBoard so that the values really
// travel through a file. LoadBoard has three outcomes that the slots tell apart: true for a loaded
// board, false with a message when there is no outline, and a LoadError for data it refuses.
// ScriptedDialogs collects the messages, and DumpModel makes whole models comparable where a load
// must leave them unchanged or rebuild them completely.
Q_DECLARE_METATYPE(BoardTables)
Q_DECLARE_METATYPE(JetRows)

namespace {

// Against the example's 1000 x 500 units this canvas gives ratios of 8.895 across and 12.27 down.
// The smaller one decides the scale, so the width is the limiting side in the tests that use it.
constexpr float ExampleW = 8895, ExampleH = 6135;

// Returns the first match, or null when the side has no such pin. The pointer refers into the
// vector passed in, so it is only good until that vector changes or another load replaces it.
const PinRecord* FindPin(const std::vector<PinRecord>& pins, const QString& part, const QString& name)
{
    for (const PinRecord& p : pins)
        if (p.part == part && p.name == name)
            return &p;
    return nullptr;
}

// Same contract as FindPin: first match or null, pointing into the caller's vector. Callers that
// dereference the result check it first.
const PartBox* FindPart(const std::vector<PartBox>& parts, const QString& name)
{
    for (const PartBox& b : parts)
        if (b.name == name)
            return &b;
    return nullptr;
}

// A board whose extents are exactly width x height board units, from (x0, 0).
BoardTables Rectangle(double width, double height, double x0 = 0)
{
    // The nail table stays that of the example. Only the outline and the pins are replaced, and
    // the cases built on this vary nothing but extents and canvas.
    BoardTables t = ExampleBoard();
    t.layout =
        LayoutTable({{x0, 0.0, 0.0, QStringLiteral("1")}, {x0 + width, height, 0.0, QStringLiteral("1")}});
    // One pin in the middle has no span of its own, so it cannot widen the board and the outline
    // alone sets the extents.
    t.pin = PinTable({{x0 + width / 2, height / 2, 1, 1, QStringLiteral("1"), QStringLiteral("N"),
                       QStringLiteral("U1"), QStringLiteral("(T)")}});
    return t;
}

} // namespace

// Each slot builds its own model and dialogs, so the slots do not depend on the order in which
// they run. Only the temporary directory is shared.
class BoardLoaderTest : public QObject
{
    Q_OBJECT
private slots:
    void workedExample();
    void recordsCarryTheirFields();
    void extents_data();
    void extents();
    void scaleRoundsHalvesToEven_data();
    void scaleRoundsHalvesToEven();
    void partBoxMargin();
    void sidesAndSideTexts();
    void missingRecords_data();
    void missingRecords();
    void noOutline_data();
    void noOutline();
    void failedLoadKeepsPreviousBoard_data();
    void failedLoadKeepsPreviousBoard();
    void valuesReadThroughTheFile();
    void outlineWithoutGroupColumn();
    void manyRows();
    void secondLoadStartsAfresh();

private:
    // Lives as long as the test object and removes its files when destroyed. The slots use
    // different base names, while the rows of one data-driven slot write to the same name in turn.
    QTemporaryDir dir_;
};

// Follows one board through the whole calculation. The canvas ratio 8.895 rounds to a fitted scale
// of 9; nine tenths of that, 8.1, rounds to the board scale 8. Coordinates are multiplied by 8 and
// y changes sign.
void BoardLoaderTest::workedExample()
{
    const QString path = WriteBoard(dir_, QStringLiteral("example"), ExampleBoard());
    BoardModel model;
    ScriptedDialogs dialogs;
    QVERIFY(LoadBoard(model, path, ExampleW, ExampleH, dialogs));
    QCOMPARE(dialogs.messages(), QStringList());

    QCOMPARE(model.BoardWidth, 1000.0);
    QCOMPARE(model.BoardHeight, 500.0);
    QCOMPARE(model.BoardScale, 8);
    QCOMPARE(model.ZoomFloor, 8.0); // the load's 8 lies under the fitted view's 8.1
    QCOMPARE(model.ScaleRounding, 1.0);
    // The spans divide the canvas by the fitted 9, not by the board scale 8.
    QCOMPARE(model.SpanX, 8895.0 / 9);
    QCOMPARE(model.SpanY, 6135.0 / 9);
    QVERIFY(std::fabs(model.SpanX - 988.333333) < 1e-6);
    // The middle of the board in scaled units: 500 x 8 across and -250 x 8 down.
    QCOMPARE(model.CentreX, 4000.0);
    QCOMPARE(model.CentreY, -2000.0);
    QCOMPARE(model.Outline.size(), size_t(5));
    // The corner at (1000, 500) in the file. Both coordinates are scaled and y is negated.
    QCOMPARE(model.Outline[2].x, 8000.0);
    QCOMPARE(model.Outline[2].y, -4000.0);
    QCOMPARE(model.Outline[2].r, 0.25);
    QCOMPARE(model.Outline[2].group, int16_t(1));

    const CentringOffsets pan = CentringPan(model, ExampleW, ExampleH);
    // The pan carries the board's centre to the middle of the canvas: 8895 / 2 - 4000 = 447.5, and
    // 6135 / 2 + 2000 = 5067.5.
    QCOMPARE(pan.dx, 447.5f);
    QCOMPARE(pan.dy, 5067.5f);

    QVERIFY(model.ShowingTop);
    QVERIFY(model.RotationFlag);
    QVERIFY(model.NavigatorStale);
}

// Checks that each field lands in its own member, and that colours come from the model's settings,
// not from the file.
void BoardLoaderTest::recordsCarryTheirFields()
{
    const QString path = WriteBoard(dir_, QStringLiteral("fields"), ExampleBoard());
    BoardModel model;
    // Two different colours, set before the load, so that a mix-up between pins and parts would
    // show. Nails take the pin colour.
    model.PinColour = 5;
    model.PartColour = 6;
    ScriptedDialogs dialogs;
    QVERIFY(LoadBoard(model, path, ExampleW, ExampleH, dialogs));

    const PinRecord* pin = FindPin(model.TopPins, QStringLiteral("U1"), QStringLiteral("2"));
    QVERIFY(pin);
    QCOMPARE(pin->x, 960.0);
    QCOMPARE(pin->y, -400.0);
    QCOMPARE(pin->pin, int16_t(2));
    QCOMPARE(pin->layer, int16_t(1));
    QCOMPARE(pin->net, QStringLiteral("VCC"));
    QCOMPARE(pin->colour, int16_t(5));

    QCOMPARE(model.TopNails.size(), size_t(1));
    const NailRecord& nail = model.TopNails[0];
    QCOMPARE(nail.x, 800.0);
    QCOMPARE(nail.y, -320.0);
    QCOMPARE(nail.nail, QStringLiteral("TP1"));
    QCOMPARE(nail.type, QStringLiteral("P75"));
    QCOMPARE(nail.grid, QStringLiteral("A1"));
    QCOMPARE(nail.netName, QStringLiteral("GND"));
    QCOMPARE(nail.colour, int16_t(5));
    QCOMPARE(model.BottomNails.size(), size_t(1));
    QCOMPARE(model.BottomNails[0].nail, QStringLiteral("TP2"));

    const PartBox* r1 = FindPart(model.BottomParts, QStringLiteral("R1"));
    QVERIFY(r1);
    QCOMPARE(r1->colour, int16_t(6));
    // Negating y swaps which end is smaller, so the box corners have to be put back in ascending
    // order for this to hold.
    QVERIFY(r1->x1 < r1->x2 && r1->y1 < r1->y2);
}

// Pins replace the outline's extent only where their span is strictly larger, and each axis is
// decided by itself. An axis taken from the pins also takes its centre from them.
void BoardLoaderTest::extents_data()
{
    QTest::addColumn<JetRows>("pins");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("centreX"); // board units, before scaling
    QTest::addColumn<double>("centreY");
    auto pin = [](double x, double y) {
        return std::vector<QVariant>{x,
                                     y,
                                     1,
                                     1,
                                     QStringLiteral("1"),
                                     QStringLiteral("N"),
                                     QStringLiteral("U1"),
                                     QStringLiteral("(T)")};
    };
    QTest::newRow("pins inside keep the outline's extents")
        << JetRows{pin(100, 100), pin(900, 400)} << 1000.0 << 500.0 << 500.0 << -250.0;
    // The pins span 1200 across and take over that axis, moving its centre to 600. Down the board
    // they span only 300, so the outline's 500 stays.
    QTest::newRow("pins wider than the outline")
        << JetRows{pin(0, 100), pin(1200, 400)} << 1200.0 << 500.0 << 600.0 << -250.0;
    // The pins run from -100 to 500, which makes 600. Their middle is 200, negated to -200.
    QTest::newRow("pins higher than the outline")
        << JetRows{pin(100, -100), pin(200, 500)} << 1000.0 << 600.0 << 500.0 << -200.0;
    // The pins run from 100 to 1100, also 1000 wide. Had a tie replaced the outline, the centre
    // would be 600 and not 500.
    QTest::newRow("an equal span replaces nothing")
        << JetRows{pin(100, 0), pin(1100, 400)} << 1000.0 << 500.0 << 500.0 << -250.0;
    QTest::newRow("no pins at all") << JetRows{} << 1000.0 << 500.0 << 500.0 << -250.0;
}

void BoardLoaderTest::extents()
{
    QFETCH(JetRows, pins);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, centreX);
    QFETCH(double, centreY);
    BoardTables t = ExampleBoard();
    t.pin = PinTable(pins);
    const QString path = WriteBoard(dir_, QStringLiteral("extents"), t);
    BoardModel model;
    ScriptedDialogs dialogs;
    QVERIFY(LoadBoard(model, path, ExampleW, ExampleH, dialogs));
    QCOMPARE(model.BoardWidth, width);
    QCOMPARE(model.BoardHeight, height);
    // The expected centre is scaled by the scale the load chose, because a wider or higher board
    // may fit at a different one.
    QCOMPARE(model.CentreX, centreX * model.BoardScale);
    QCOMPARE(model.CentreY, centreY * model.BoardScale);
}

// Rounding happens twice, with halves going to even each time: first the canvas ratio, then nine
// tenths of the fitted scale. For 5000 the ratio is 5, and 4.5 then goes down to 4.
void BoardLoaderTest::scaleRoundsHalvesToEven_data()
{
    QTest::addColumn<float>("W"); // for a board of 1000 x 1000 units on a tall canvas
    QTest::addColumn<int>("fitted");
    QTest::addColumn<int>("scale");
    QTest::newRow("2.5 fits as 2, and 1.8 gives 2") << 2500.f << 2 << 2;
    QTest::newRow("1 fits as 1, and 0.9 gives 1") << 1000.f << 1 << 1;
    QTest::newRow("0.5 fits as 0.5, which rounds to 0: refused") << 500.f << 0 << 0;
    QTest::newRow("3.5 fits as 4, and 3.6 gives 4") << 3500.f << 4 << 4;
    QTest::newRow("5 fits as 5, and 4.5 gives 4") << 5000.f << 5 << 4;
    QTest::newRow("25 fits as 25, and 22.5 gives 22") << 25000.f << 25 << 22;
}

void BoardLoaderTest::scaleRoundsHalvesToEven()
{
    QFETCH(float, W);
    QFETCH(int, fitted);
    QFETCH(int, scale);
    const QString path = WriteBoard(dir_, QStringLiteral("square"), Rectangle(1000, 1000));
    BoardModel model;
    ScriptedDialogs dialogs;
    // Four times as high as wide, so on a square board the width is always the tighter side and W
    // alone decides the ratio.
    const float H = W * 4;
    // A fitted scale of 0 would leave the spans dividing by zero. This row expects the load to
    // throw, and there is no model to check afterwards.
    if (fitted == 0) {
        QVERIFY_THROWS_EXCEPTION(LoadError, LoadBoard(model, path, W, H, dialogs));
        return;
    }
    QVERIFY(LoadBoard(model, path, W, H, dialogs));
    QCOMPARE(model.SpanX, double(W) / fitted);
    QCOMPARE(model.SpanY, double(H) / fitted);
    QCOMPARE(model.BoardScale, scale);
    // The floor is the smaller of the unrounded and the rounded value: 1.8 for a fitted 2, where
    // rounding went up, but 4 for a fitted 5, where 4.5 went down.
    QCOMPARE(model.ZoomFloor, std::min(0.9 * fitted, double(scale)));
}

// A part's box is the range of its scaled pins, widened on all four sides by a margin that grows
// with the board scale. U1's pins span 800 to 960 and -400 to -320.
void BoardLoaderTest::partBoxMargin()
{
    const QString path = WriteBoard(dir_, QStringLiteral("margin"), ExampleBoard());
    BoardModel model;
    ScriptedDialogs dialogs;
    QVERIFY(LoadBoard(model, path, ExampleW, ExampleH, dialogs));
    QCOMPARE(model.BoardScale, 8);
    const PartBox* u1 = FindPart(model.TopParts, QStringLiteral("U1"));
    QVERIFY(u1);
    // The margin is 1.1 held as a float: 1.10000002384185791015625 x 8 / 130.
    const double m = 1.10000002384185791015625 * 8 / 130;
    QVERIFY(std::fabs(m - 0.0676923091) < 1e-9);
    QCOMPARE(u1->x1, 800 - m);
    QCOMPARE(u1->x2, 960 + m);
    QCOMPARE(u1->y1, -400 - m);
    QCOMPARE(u1->y2, -320 + m);
    // The float and double forms of 1.1 differ by about 2.4e-8, which makes about 1.5e-9 in the
    // margin. Doubles near 800 lie about 1e-13 apart, so an exact comparison can tell the two
    // apart.
    QVERIFY(u1->x1 != 800 - 1.1 * 8 / 130);
    QCOMPARE(u1->colour, model.PartColour);
}

// Two columns decide independently. The layer number puts a pin on the top, the bottom, both sides
// or neither, while the side text decides which list its part box joins.
void BoardLoaderTest::sidesAndSideTexts()
{
    BoardTables t = ExampleBoard();
    auto pin = [](double x, int layer, const QString& part, const QString& tb) {
        return std::vector<QVariant>{x, 100.0, 1, layer, QStringLiteral("1"), QStringLiteral("N"), part, tb};
    };
    t.pin = PinTable({
        pin(100, 0, QStringLiteral("J1"), QStringLiteral("(B)")),  // through the board
        pin(200, 3, QStringLiteral("K1"), QStringLiteral("(T)")),  // on no side, but boxed
        pin(300, 1, QStringLiteral("L1"), QStringLiteral("(t)")),  // side text without case
        pin(400, 2, QStringLiteral("M1"), QStringLiteral("(X)")),  // no box
        pin(1200, 3, QStringLiteral("K1"), QStringLiteral("(T)")), // widens the board
    });
    const QString path = WriteBoard(dir_, QStringLiteral("sides"), t);
    BoardModel model;
    ScriptedDialogs dialogs;
    QVERIFY(LoadBoard(model, path, ExampleW, ExampleH, dialogs));

    QVERIFY(FindPin(model.TopPins, QStringLiteral("J1"), QStringLiteral("1")));
    QVERIFY(FindPin(model.BottomPins, QStringLiteral("J1"), QStringLiteral("1")));
    QVERIFY(!FindPin(model.TopPins, QStringLiteral("K1"), QStringLiteral("1")));
    QVERIFY(!FindPin(model.BottomPins, QStringLiteral("K1"), QStringLiteral("1")));
    // J1 and L1 on top, J1 and M1 at the bottom. The through pin is counted on both sides and K1
    // on neither.
    QCOMPARE(model.TopPins.size(), size_t(2));
    QCOMPARE(model.BottomPins.size(), size_t(2));
    // The pins run from 100 to 1200. K1's second pin counts towards the extents even though it is
    // in neither pin list.
    QCOMPARE(model.BoardWidth, 1100.0);

    QCOMPARE(model.TopParts.size(), size_t(2));
    QVERIFY(FindPart(model.TopParts, QStringLiteral("K1")));
    QVERIFY(FindPart(model.TopParts, QStringLiteral("L1")));
    QCOMPARE(model.BottomParts.size(), size_t(1));
    QVERIFY(FindPart(model.BottomParts, QStringLiteral("J1")));
    const PartBox* k1 = FindPart(model.TopParts, QStringLiteral("K1"));
    // K1's pins lie 1000 units apart, and the margin on both sides makes the box slightly wider
    // than that distance.
    QVERIFY(k1->x2 - k1->x1 > 1000.0 * model.BoardScale);
}

// Missing pins, parts or nails do not fail a load. Each empty array is reported in a message, and
// the texts are compared exactly, odd spacing included, because that is what the user sees.
void BoardLoaderTest::missingRecords_data()
{
    QTest::addColumn<BoardTables>("tables");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<int>>(
        "sizes"); // TopPins, BottomPins, TopParts, BottomParts, TopNails, BottomNails

    // With no nails at all the bottom is reported before the top, although the size list names the
    // top first.
    BoardTables noNails = ExampleBoard();
    noNails.nail = NailTable({});
    QTest::newRow("no nails: bottom, then top")
        << noNails
        << QStringList{QStringLiteral("No fond the Bottom nail"), QStringLiteral("No fond the Top Nail")}
        << QList<int>{3, 3, 2, 1, 1, 1};

    // Keeping the first two pins and the first nail leaves nothing on the bottom side. Its three
    // arrays then have size 1 for their default element, the same size as the one real nail on
    // top.
    BoardTables topOnly = ExampleBoard();
    topOnly.pin.rows.resize(2);
    topOnly.nail.rows.resize(1);
    QTest::newRow("a board with a top side only")
        << topOnly
        << QStringList{QStringLiteral("No fond the  Bottom Pin  "),
                       QStringLiteral("No fond the Bottom Part!"), QStringLiteral("No fond the Bottom nail")}
        << QList<int>{2, 1, 1, 1, 1, 1};

    // Only the outline is needed for a load to succeed. The six messages come in the order pins,
    // parts, nails.
    BoardTables noPins = ExampleBoard();
    noPins.pin = PinTable({});
    noPins.nail = NailTable({});
    QTest::newRow("an outline alone")
        << noPins
        << QStringList{QStringLiteral("No fond the Top pin"),     QStringLiteral("No fond the  Bottom Pin  "),
                       QStringLiteral("No fond the Top Part "),   QStringLiteral("No fond the Bottom Part!"),
                       QStringLiteral("No fond the Bottom nail"), QStringLiteral("No fond the Top Nail")}
        << QList<int>{1, 1, 1, 1, 1, 1};
}

void BoardLoaderTest::missingRecords()
{
    QFETCH(BoardTables, tables);
    QFETCH(QStringList, messages);
    QFETCH(QList<int>, sizes);
    const QString path = WriteBoard(dir_, QStringLiteral("missing"), tables);
    BoardModel model;
    ScriptedDialogs dialogs;
    QVERIFY(LoadBoard(model, path, ExampleW, ExampleH, dialogs));
    // Comparing whole lists checks the order and the number of messages as well as their wording.
    QCOMPARE(dialogs.messages(), messages);
    for (Dialogs::Icon icon : dialogs.icons)
        QCOMPARE(icon, Dialogs::Icon::Error);
    const QList<int> actual{int(model.TopPins.size()),  int(model.BottomPins.size()),
                            int(model.TopParts.size()), int(model.BottomParts.size()),
                            int(model.TopNails.size()), int(model.BottomNails.size())};
    QCOMPARE(actual, sizes);
    // An array is flagged as loaded empty exactly when its message was shown.
    const LoadedEmptyArrays& e = model.LoadedEmpty;
    // Size 1 can mean one real record or a placeholder, so the flags are what tells them apart.
    // This list and the one below must keep the same order, as they are matched by index.
    const QList<bool> flagged{e.TopPins, e.BottomPins, e.TopParts, e.BottomParts, e.TopNails, e.BottomNails};
    const QStringList missing{
        QStringLiteral("No fond the Top pin"),   QStringLiteral("No fond the  Bottom Pin  "),
        QStringLiteral("No fond the Top Part "), QStringLiteral("No fond the Bottom Part!"),
        QStringLiteral("No fond the Top Nail"),  QStringLiteral("No fond the Bottom nail")};
    for (qsizetype i = 0; i < missing.size(); ++i)
        QVERIFY2(flagged[i] == messages.contains(missing[i]), qPrintable(missing[i]));
    // No case has a bottom nail: a side with nothing on it holds one default element.
    const NailRecord& none = model.BottomNails[0];
    QVERIFY(none.nail.isEmpty() && none.netName.isEmpty() && none.type.isEmpty() && none.grid.isEmpty());
    QCOMPARE(none.colour, int16_t(0));
    QCOMPARE(none.x, 0.0);
    QCOMPARE(none.y, 0.0);
}

// A table without rows and rows whose coordinates are null both count as having no outline.
void BoardLoaderTest::noOutline_data()
{
    QTest::addColumn<JetRows>("outline");
    QTest::newRow("an empty outline table") << JetRows{};
    QTest::newRow("outline rows without coordinates")
        << JetRows{{QVariant(), QVariant(), 0.0, QStringLiteral("1")},
                   {QVariant(), QVariant(), 0.0, QStringLiteral("1")}};
}

// A missing outline is reported by a message and a false return, not by an exception. The earlier
// board survives except that the view returns to the top side.
void BoardLoaderTest::noOutline()
{
    QFETCH(JetRows, outline);
    BoardModel model;
    ScriptedDialogs dialogs;
    QVERIFY(LoadBoard(model, WriteBoard(dir_, QStringLiteral("first"), ExampleBoard()), ExampleW, ExampleH,
                      dialogs));
    // Values that a fresh load would not produce, so a load that overwrote or reset anything would
    // show in the dump. The scale after loading the example would be 8, not 31.
    model.ShowingTop = false;
    model.BoardScale = 31;
    model.TopPinMarks = QStringLiteral("0,");
    model.TopPins[0].colour = 10;
    BoardModel expected = model;
    // The one expected change: the side is switched to the top even though nothing is loaded.
    expected.ShowingTop = true;

    BoardTables t = ExampleBoard();
    t.layout = LayoutTable(outline);
    // A separate recorder, so that only messages from the failing load are compared.
    ScriptedDialogs second;
    QVERIFY(!LoadBoard(model, WriteBoard(dir_, QStringLiteral("nooutline"), t), ExampleW, ExampleH, second));
    QCOMPARE(second.messages(), QStringList{QStringLiteral("No fond the out line")});
    QCOMPARE(DumpModel(model), DumpModel(expected));
}

// Each row is a board or a canvas that must be refused, with the part of the error text that names
// the cause. The rows are copied when added, so t is reused, and it has to be built anew before
// each change or faults would pile up.
void BoardLoaderTest::failedLoadKeepsPreviousBoard_data()
{
    QTest::addColumn<BoardTables>("tables");
    QTest::addColumn<float>("W");
    QTest::addColumn<float>("H");
    QTest::addColumn<QString>("error"); // what the error must say, after the file's name

    const float w = ExampleW;
    const float h = ExampleH;
    BoardTables t = ExampleBoard();
    // A whole number, but above the 16-bit maximum of 32767.
    SetCell(t.pin, 0, QStringLiteral("Pin"), 40000);
    QTest::newRow("Pin 40000") << t << w << h
                               << QStringLiteral("the column \"Pin\" of table \"pin\" holds 40000 in row 1 "
                                                 "of its top-side pins (layer 1 or 0), "
                                                 "which is not a 16-bit whole number.");

    t = ExampleBoard();
    SetCell(t.pin, 1, QStringLiteral("Pin"), QVariant());
    QTest::newRow("Pin missing")
        << t << w << h
        << QStringLiteral("the column \"Pin\" of table \"pin\" is empty in row 2 of its top-side "
                          "pins (layer 1 or 0), where a 16-bit whole number is needed.");

    t = ExampleBoard();
    // The row in the message is counted among the pins of that side, not in the table. Index 3 is
    // the fourth table row but the second bottom-side pin.
    SetCell(t.pin, 3, QStringLiteral("Net"), QVariant());
    QTest::newRow("a bottom pin without a net")
        << t << w << h
        << QStringLiteral("the column \"Net\" of table \"pin\" is empty in row 2 of its bottom-side pins "
                          "(layer 2 or 0), "
                          "where a text is needed.");

    t = ExampleBoard();
    SetCell(t.pin, 0, QStringLiteral("Part"), QVariant());
    QTest::newRow("a top pin without a part")
        << t << w << h
        << QStringLiteral("the column \"Part\" of table \"pin\" is empty in row 1 of its top-side pins");

    t = ExampleBoard();
    SetCell(t.pin, 3, QStringLiteral("Part"), QVariant());
    SetCell(t.pin, 3, QStringLiteral("Layer"), 3); // on no side: only its part box reads it
    QTest::newRow("a part box without a name")
        << t << w << h
        << QStringLiteral(
               "the column \"Part\" of table \"pin\" is empty in row 1 of its bottom part boxes (side text "
               "'(B)'), where a text is needed.");

    t = ExampleBoard();
    // The fourth column is only recognised by its name. Without it, a table of four columns is
    // refused, whereas one of three columns loads.
    t.layout.columns[3].name = QStringLiteral("Grp");
    QTest::newRow("a fourth layout column not named Group")
        << t << w << h
        << QStringLiteral("table \"layout\" has 4 columns, but none named \"Group\" beside x, y and r.");

    t = ExampleBoard();
    // The leading number is taken first and then checked against the 16-bit range, so the letters
    // after it do not cause the refusal.
    SetCell(t.layout, 2, QStringLiteral("Group"), QStringLiteral("40000 holes"));
    QTest::newRow("a group out of range") << t << w << h
                                          << QStringLiteral("the column \"Group\" of table \"layout\" holds "
                                                            "\"40000 holes\" in row 3, whose leading number "
                                                            "is not a 16-bit whole number.");

    t = ExampleBoard();
    // The column becomes text first, since a word could not be stored in a numeric one.
    t.layout.columns[2].type = JetType::Text;
    t.layout.columns[2].size = 20;
    SetCell(t.layout, 1, QStringLiteral("r"), QStringLiteral("round"));
    QTest::newRow("an r that is no number")
        << t << w << h
        << QStringLiteral("the column \"r\" of table \"layout\" holds \"round\" in row 2, which is not a "
                          "finite number.");

    t = ExampleBoard();
    SetCell(t.nail, 1, QStringLiteral("X"), std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("a nail at NaN") << t << w << h << QStringLiteral("the column \"X\" of table \"Nail\"");

    t = ExampleBoard();
    SetCell(t.nail, 0, QStringLiteral("Y"), -std::numeric_limits<double>::infinity());
    QTest::newRow("a nail at minus infinity")
        << t << w << h << QStringLiteral("the column \"Y\" of table \"Nail\"");

    t = ExampleBoard();
    // The coordinate is finite by itself, but 8 times 1e308 exceeds the largest double, about
    // 1.8e308. The check therefore has to consider the scaled value too.
    SetCell(t.nail, 0, QStringLiteral("X"), 1e308);
    QTest::newRow("a nail too far out to scale")
        << t << w << h
        << QStringLiteral(
               "the column \"X\" of table \"Nail\" holds 1E+308 in row 1 of its top-side nails (side text "
               "'(T)'), which is too large to be drawn at this scale.");

    t = ExampleBoard();
    SetCell(t.layout, 1, QStringLiteral("x"), std::numeric_limits<double>::infinity());
    QTest::newRow("an outline reaching infinity")
        << t << w << h << QStringLiteral("the column \"Xmax\" of the outline extents");

    t = ExampleBoard();
    // The model holds y negated, so the largest Y in the file is the smallest in the model. That
    // fits the error naming Ymin.
    SetCell(t.pin, 2, QStringLiteral("Y"), std::numeric_limits<double>::infinity());
    QTest::newRow("a pin at infinity")
        << t << w << h << QStringLiteral("the column \"Ymin\" of the pin extents");

    t = Rectangle(0, 500);
    QTest::newRow("a board without width") << t << w << h << QStringLiteral("the board has no width");

    t = Rectangle(1000, 0);
    QTest::newRow("a board without height") << t << w << h << QStringLiteral("the board has no height");

    // The ratios are about 0.44 and 0.61, and the smaller one rounds to 0.
    t = Rectangle(20000, 10000);
    QTest::newRow("a fitting scale that rounds to 0")
        << t << w << h << QStringLiteral("is more than twice as large as the canvas");

    // 8895 / 1e-7 is about 8.9e10, far above the 32-bit maximum of about 2.1e9.
    t = Rectangle(1e-7, 1e-7);
    QTest::newRow("a fitting scale beyond 32 bits")
        << t << w << h << QStringLiteral("is too small to be scaled up");

    // A scale near the top of 32 bits puts the centre beyond what a 32-bit pan can move.
    t = Rectangle(std::ldexp(1.0, 50), std::ldexp(1.0, 50), 1e30);
    // Near 1e30 doubles are 2^47 apart, so a width of 2^50 survives the addition exactly. The
    // fitted scale is about 8.9e8, which still fits, but the centre comes to about 8e38, beyond
    // the largest float of about 3.4e38.
    QTest::newRow("a board too far from the origin to centre")
        << t << 1e24f << 1e24f << QStringLiteral("the board lies too far from the origin of its coordinates");

    t = Rectangle(1000, 500);
    QTest::newRow("a canvas without room") << t << 0.f << h << QStringLiteral("has no room to show a board");

    t = ExampleBoard();
    // Column and cells have to go together. Net is at index 5 of each row, matching the column
    // removed here, so the remaining cells keep their columns.
    t.pin.columns.erase(t.pin.columns.begin() + ColumnIndex(t.pin, QStringLiteral("Net")));
    for (auto& row : t.pin.rows)
        row.erase(row.begin() + 5);
    QTest::newRow("a pin table without a Net column")
        << t << w << h << QStringLiteral("table \"pin\" has no column \"Net\".");

    t = ExampleBoard();
    t.withNail = false;
    QTest::newRow("a file without a Nail table") << t << w << h << QStringLiteral("Nail");
}

// Loads a good board, changes it as a user would, then requires the refused load to leave every
// dumped value alone. This only holds if the loader finishes its checks before it touches the
// model.
void BoardLoaderTest::failedLoadKeepsPreviousBoard()
{
    QFETCH(BoardTables, tables);
    QFETCH(float, W);
    QFETCH(float, H);
    QFETCH(QString, error);

    BoardModel model;
    ScriptedDialogs first;
    QVERIFY(LoadBoard(model, WriteBoard(dir_, QStringLiteral("previous"), ExampleBoard()), ExampleW, ExampleH,
                      first));
    // The previous board as the user left it: turned, zoomed and marked.
    model.ShowingTop = false;
    model.RotationFlag = false;
    model.BoardScale = 16;
    model.TopPins[1].colour = model.NetMarkColour;
    model.TopPinMarks = QStringLiteral("1,");
    model.NavigatorStale = false;
    const QByteArray before = DumpModel(model);

    const QString path = WriteBoard(dir_, QStringLiteral("faulty"), tables);
    ScriptedDialogs dialogs;
    try {
        LoadBoard(model, path, W, H, dialogs);
        QFAIL("the load did not fail");
    } catch (const LoadError& e) {
        // The message has to name the file as well as the cause, so the user can tell which board
        // was refused.
        QVERIFY2(e.text().contains(path), qPrintable(e.text()));
        QVERIFY2(e.text().contains(error), qPrintable(e.text()));
    }
    QCOMPARE(DumpModel(model), before);
}

void BoardLoaderTest::valuesReadThroughTheFile()
{
    BoardTables t = ExampleBoard();
    // A double column is needed for halves to reach the loader at all. 2.5 then arrives as 2 and
    // 3.5 as 4, both rounded to even.
    t.pin.columns[size_t(ColumnIndex(t.pin, QStringLiteral("Pin")))].type = JetType::Double;
    SetCell(t.pin, 0, QStringLiteral("Pin"), 2.5);
    SetCell(t.pin, 1, QStringLiteral("Pin"), 3.5);
    SetCell(t.pin, 4, QStringLiteral("Pin"), -32768.0);
    // Group cells are read by their leading number: "12abc" gives 12 and an empty text gives 0,
    // while the untouched cells keep their 1.
    SetCell(t.layout, 0, QStringLiteral("Group"), QStringLiteral("12abc"));
    SetCell(t.layout, 1, QStringLiteral("Group"), QStringLiteral(""));
    SetCell(t.layout, 2, QStringLiteral("r"), 0.1 + 0.2);
    const QString path = WriteBoard(dir_, QStringLiteral("values"), t);
    BoardModel model;
    ScriptedDialogs dialogs;
    QVERIFY(LoadBoard(model, path, ExampleW, ExampleH, dialogs));
    QCOMPARE(FindPin(model.TopPins, QStringLiteral("U1"), QStringLiteral("1"))->pin, int16_t(2));
    QCOMPARE(FindPin(model.TopPins, QStringLiteral("U1"), QStringLiteral("2"))->pin, int16_t(4));
    QCOMPARE(FindPin(model.BottomPins, QStringLiteral("J1"), QStringLiteral("A"))->pin, int16_t(-32768));
    QCOMPARE(model.Outline[0].group, int16_t(12));
    QCOMPARE(model.Outline[1].group, int16_t(0));
    QCOMPARE(model.Outline[3].group, int16_t(1));
    QCOMPARE(model.Outline[2].r, 0.3);
}

// An outline with just x, y and r is valid. Its points get group 0 in place of a value from the
// file.
void BoardLoaderTest::outlineWithoutGroupColumn()
{
    BoardTables t = ExampleBoard();
    JetRows rows;
    for (auto row : t.layout.rows) {
        // Shortens a copy of each row, dropping the group cell so that the cells match a table
        // written without that column.
        row.resize(3);
        rows.push_back(row);
    }
    t.layout = LayoutTable(rows, false);
    const QString path = WriteBoard(dir_, QStringLiteral("threecolumns"), t);
    BoardModel model;
    ScriptedDialogs dialogs;
    QVERIFY(LoadBoard(model, path, ExampleW, ExampleH, dialogs));
    QCOMPARE(model.Outline.size(), size_t(5));
    for (const OutlinePoint& p : model.Outline)
        QCOMPARE(p.group, int16_t(0));
    QCOMPARE(model.Outline[2].x, 8000.0);
}

// Guards the counters and the grouping by part with a board larger than the other tests use. Ten
// consecutive pins share a part name, so 40000 pins make 4000 boxes.
void BoardLoaderTest::manyRows()
{
    // More rows than a 16-bit counter reaches.
    JetRows pins;
    const int n = 40000;
    pins.reserve(n);
    // The pin numbers wrap at 30000 to stay within 16 bits, while the names run on to 39999 and
    // remain unique. The x values span 999 and the y values 390, so the outline still sets the
    // extents.
    for (int k = 0; k < n; ++k)
        pins.push_back({double(k % 1000), double(k / 1000) * 10, k % 30000, 1, QString::number(k),
                        QStringLiteral("N"), QStringLiteral("U%1").arg(k / 10), QStringLiteral("(T)")});
    BoardTables t = ExampleBoard();
    t.pin = PinTable(pins);
    const QString path = WriteBoard(dir_, QStringLiteral("many"), t);
    BoardModel model;
    ScriptedDialogs dialogs;
    QVERIFY(LoadBoard(model, path, ExampleW, ExampleH, dialogs));
    QCOMPARE(model.TopPins.size(), size_t(n));
    QCOMPARE(model.TopParts.size(), size_t(n / 10));
    // The last row is k = 39999: part 3999, x 999, y 39 x 10 = 390, and pin number 9999 after
    // wrapping.
    const PinRecord* last = FindPin(model.TopPins, QStringLiteral("U3999"), QStringLiteral("39999"));
    QVERIFY(last);
    QCOMPARE(last->pin, int16_t(39999 % 30000));
    QCOMPARE(last->x, 999.0 * model.BoardScale);
    QCOMPARE(last->y, -390.0 * model.BoardScale);
}

// A load that succeeds must rebuild the model completely, so that nothing from the earlier view,
// marks or coordinates shines through.
void BoardLoaderTest::secondLoadStartsAfresh()
{
    const QString path = WriteBoard(dir_, QStringLiteral("again"), ExampleBoard());
    BoardModel fresh;
    ScriptedDialogs dialogs;
    QVERIFY(LoadBoard(fresh, path, ExampleW, ExampleH, dialogs));

    // Starts from a copy of a fresh load and changes it, which keeps the untouched model as the
    // reference for the final comparison.
    BoardModel model = fresh;
    // What zooming, rotating, turning and marking leave behind.
    model.BoardScale = 4000;
    model.RotationFlag = false;
    model.ShowingTop = false;
    model.NavigatorStale = false;
    model.CentreX = -77;
    model.TopPins[0].x = 12345;
    model.TopPins[0].colour = model.NetMarkColour;
    model.BottomPartMarks = QStringLiteral("0,");
    model.TopNailMarks = QStringLiteral("0,");
    model.Outline.resize(2);
    QVERIFY(LoadBoard(model, path, ExampleW, ExampleH, dialogs));
    QCOMPARE(DumpModel(model), DumpModel(fresh));
}

QTEST_GUILESS_MAIN(BoardLoaderTest)
#include "tst_board_loader.moc"

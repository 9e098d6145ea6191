// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-inspect --check: each rule just inside and just outside its limit on a board
// written in inches, millimetres and mils; the options; nails off boards that are no
// rectangle; a rule stopped at its cap; random boards against a check worked out pair by
// pair; the CSV and summary forms; bad options and boards.
#include "tests/board/run_inspect.h"
#include "tests/fixture_check/check_boards.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

// A finding as a line of text (rule, side, nails and what else it tells) with its
// distance and limit, which are compared apart, to a part in 10^9.
struct Found {
    // Built by FoundText and compared exactly, so letter case and the order of the nails count. K1
    // and K2 too close on the top side read "pitch top K1,K2".
    QString text;
    // Both stay 0 for a rule that measures nothing. A JSON finding without these keys reads as 0
    // too, so an expected entry such as {"outside top O1"} needs no numbers.
    double distance = 0, limit = 0;
};

// Keys a finding lacks add nothing, so one function serves all the rules. The parts come in a
// fixed order (rule, side, nails, net, pin, pinNet, type, count), and the expected texts as well
// as those PairByPair makes must keep to it.
QString FoundText(const QJsonObject& f)
{
    QStringList nails;
    for (const QJsonValue& name : f[QStringLiteral("nails")].toArray())
        nails << name.toString();
    QString text = f[QStringLiteral("rule")].toString();
    // A duplicate name can span both sides, so its finding has no side and the nail's name follows
    // the rule at once: "duplicate-name DUP count=2".
    if (f.contains(QStringLiteral("side")))
        text += QLatin1Char(' ') + f[QStringLiteral("side")].toString();
    text += QLatin1Char(' ') + nails.join(QLatin1Char(','));
    for (const char* key : {"net", "pin", "pinNet", "type"})
        if (f.contains(QLatin1String(key)))
            text += QStringLiteral(" %1=%2").arg(QLatin1String(key), f[QLatin1String(key)].toString());
    if (f.contains(QStringLiteral("count")))
        text += QStringLiteral(" count=%1").arg(f[QStringLiteral("count")].toInt());
    return text;
}

std::vector<Found> Findings(const QJsonObject& check)
{
    std::vector<Found> found;
    for (const QJsonValue& value : check[QStringLiteral("findings")].toArray()) {
        const QJsonObject f = value.toObject();
        found.push_back({FoundText(f), f[QStringLiteral("distance")].toDouble(), f[QStringLiteral("limit")].toDouble()});
    }
    return found;
}

// Relative above 1, absolute below it: 100 may be off by 1e-7, but 0.0499 and 0 both by 1e-9.
// Without the floor of 1, a distance of exactly 0, such as that of O2, would allow no rounding at
// all.
bool Near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Empty when `actual` is `expected` with every distance and limit times `scale`; else
// what differs first.
QString Differences(const std::vector<Found>& actual, const std::vector<Found>& expected, double scale = 1)
{
    // Runs to the end of the longer list and tests each size before indexing, so a finding too few
    // or too many is reported instead of being read past the end.
    for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        if (i >= actual.size())
            return QStringLiteral("missing: ") + expected[i].text;
        if (i >= expected.size())
            return QStringLiteral("more: ") + actual[i].text;
        const Found &a = actual[i], &e = expected[i];
        // The scale applies to the expected side alone, as the actual numbers are already in the
        // board's unit. For mils, 0.0499 < 0.05 is expected as 49.9 < 50.
        if (a.text != e.text || !Near(a.distance, e.distance * scale) || !Near(a.limit, e.limit * scale))
            return QStringLiteral("at %1: %2 (%3 < %4), not %5 (%6 < %7)")
                .arg(i)
                .arg(a.text)
                .arg(a.distance, 0, 'g', 17)
                .arg(a.limit, 0, 'g', 17)
                .arg(e.text)
                .arg(e.distance * scale, 0, 'g', 17)
                .arg(e.limit * scale, 0, 'g', 17);
    }
    return {};
}

// The order is part of the expectation, and other tests count on it: aWrongExpectationFails picks
// entries 2 and 9 by index, and csvAndSummary expects entry i on line i + 1 of the CSV. An entry
// put in between shifts them.
const std::vector<Found>& RuleBoardFindings()
{
    // A pitch limit is half the sum of the two probes' sizes: M1 at 100 mil and M2 at 50 mil give
    // (0.1 + 0.05) / 2 = 0.075, while K1 and K2, both 1.27 mm or 0.05 inch, give 0.05.
    static const std::vector<Found> found{
        {"pitch top K1,K2", 0.0499, 0.05},
        {"pitch top M1,M2", 0.0749, 0.075},
        {"pitch top P1,P2", 0.0999, 0.1},
        {"pitch bottom BB1,BB2", 0.05, 0.1},
        {"outside top O1"},
        {"edge top C1", 0.0999, 0.1},
        {"edge top E1", 0.0999, 0.1},
        {"edge top O2", 0, 0.1},
        {"other-net top N1 net=GND pin=U1.1 pinNet=VCC", 0.0099, 0.01},
        {"other-net top N3 net=gnd pin=R1.1 pinNet=GND", 0.005, 0.01},
        {"other-net bottom B1 net=GND pin=J1.1 pinNet=SIG", 0.005, 0.01},
        {"duplicate-name DUP count=2"},
        {"unknown-type top U1 type=SPRING"},
    };
    return found;
}

// The findings of the rule board with those of one rule put in place of its own.
std::vector<Found> WithRule(const QString& rule, const std::vector<Found>& instead)
{
    // The replacements go in where the rule's first finding stood and its others are dropped,
    // which keeps the listed order of the rules. An empty replacement removes the rule altogether,
    // as the row that sizes SPRING by hand does.
    std::vector<Found> found;
    bool placed = false;
    for (const Found& f : RuleBoardFindings()) {
        if (!f.text.startsWith(rule + QLatin1Char(' '))) {
            found.push_back(f);
        } else if (!placed) {
            found.insert(found.end(), instead.begin(), instead.end());
            placed = true;
        }
    }
    // Reached when the rule had no finding of its own on the board: the new ones then go last.
    if (!placed)
        found.insert(found.end(), instead.begin(), instead.end());
    return found;
}

// Runs the check in its JSON form and returns the parsed object, adding the options after the
// fixed arguments. A failed run marks the current test as failed and gives an empty object, so the
// caller carries on and its own comparisons see no findings.
QJsonObject CheckJson(const QString& board, const QStringList& options = {})
{
    const InspectOutput run = RunInspect(QStringList{board, QStringLiteral("--check"), QStringLiteral("--json")} + options);
    if (run.status != 0) {
        // QVERIFY returns without a value, which a function returning an object can't do, so the
        // failure is recorded by a direct call. That call doesn't leave the function; the return
        // below does.
        QTest::qFail(qPrintable(QStringLiteral("status %1: %2").arg(run.status).arg(QString::fromUtf8(run.err))),
                     __FILE__, __LINE__);
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(run.out, &error);
    if (error.error != QJsonParseError::NoError)
        QTest::qFail(qPrintable(error.errorString()), __FILE__, __LINE__);
    return doc.object();
}

} // namespace

// Lets QTest carry the type in a data column, as options_data does. The macro has to stand at
// global scope, so the unnamed namespace is closed before it.
Q_DECLARE_METATYPE(std::vector<Found>)

class CheckInspectTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other tests, and if it fails they don't run. Each test
    // with a _data slot then has its body run once for every row of that slot.
    void initTestCase();
    void rulesInEveryUnit_data();
    void rulesInEveryUnit();
    void smallBoardsTakeTheirPinsUnit_data();
    void smallBoardsTakeTheirPinsUnit();
    void options_data();
    void options();
    void aWrongExpectationFails();
    void offTheOutline_data();
    void offTheOutline();
    void aCappedRuleKeepsTheFirstItLists_data();
    void aCappedRuleKeepsTheFirstItLists();
    void randomBoardsAgainstPairByPair_data();
    void randomBoardsAgainstPairByPair();
    void csvAndSummary();
    void badOptionsAndBoards_data();
    void badOptionsAndBoards();

private:
    // Writes the plan under the given name in the temporary directory and returns the path that
    // RunInspect takes as its first argument. Rows and tests use different names so that each has
    // a board of its own.
    QString Write(const QString& name, const BoardPlan& plan)
    {
        return WriteBoard(dir_, name, plan.Tables());
    }
    // Holds the boards written here and is removed with its contents when the test object goes.
    QTemporaryDir dir_;
    // Path of the rule board in inches, set in initTestCase and then read by the tests that vary
    // the options or the form of the output.
    QString inches_;
};

void CheckInspectTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    inches_ = Write(QStringLiteral("inches"), RuleBoard());
}

// The limits are the same lengths in each unit: an edge of 0.1 inch is 2.54 mm or 100 mils, and a
// touch radius of 0.01 inch is 0.254 mm or 10 mils.
void CheckInspectTest::rulesInEveryUnit_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QJsonObject>("limits");
    QTest::newRow("inches") << 1.0 << "inch" << QJsonObject{{"edge", 0.1}, {"touch", 0.01}, {"defaultProbe", 0.1}};
    QTest::newRow("millimetres") << 25.4 << "mm"
                                 << QJsonObject{{"edge", 2.54}, {"touch", 0.254}, {"defaultProbe", 2.54}};
    QTest::newRow("mils") << 1000.0 << "mil" << QJsonObject{{"edge", 100}, {"touch", 10}, {"defaultProbe", 100}};
}

// Passes no unit, so the guess itself is under test: a wrong one would change the limits and with
// them the findings. Scaling moves each pair along with its limit: K1 and K2 at 0.0499 inch are
// 1.26746 mm apart against 1.27.
void CheckInspectTest::rulesInEveryUnit()
{
    QFETCH(double, scale);
    QFETCH(QString, unit);
    QFETCH(QJsonObject, limits);
    // The unit doubles as the board's name, which gives each row a file of its own.
    const QJsonObject check = CheckJson(Write(unit, RuleBoard().Scaled(scale)));
    // The unit is guessed from the pins' spacing: 0.1 inch, 2.54 mm, 100 mils.
    QCOMPARE(check[QStringLiteral("unit")].toString(), unit);
    QCOMPARE(check[QStringLiteral("unitGuessed")].toBool(), true);
    QCOMPARE(check[QStringLiteral("limits")].toObject(), limits);
    const QString differences = Differences(Findings(check), RuleBoardFindings(), scale);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));

    // Probe types in code-point order, each size in the unit, an unknown one null.
    const QJsonArray types = check[QStringLiteral("probeTypes")].toArray();
    // Sizes are divided by the scale to bring them back to inches and printed to 9 digits, which
    // hides rounding from the conversion. One expected list thus serves all three units.
    QStringList seen;
    for (const QJsonValue& t : types) {
        const QJsonObject type = t.toObject();
        const QJsonValue size = type[QStringLiteral("size")];
        seen << QStringLiteral("%1 %2 %3")
                    .arg(type[QStringLiteral("type")].toString(),
                         size.isNull() ? QStringLiteral("null") : QString::number(size.toDouble() / scale, 'g', 9))
                    .arg(type[QStringLiteral("nails")].toInt());
    }
    // The nails add up to the board's 28. The full stop sorts before the digit 0, which puts
    // 1.27MM ahead of 100MIL. The two spellings of 1.27 mm stay separate types of the same size.
    QCOMPARE(seen, (QStringList{"1.27MM 0.05 1", "100MIL 0.1 23", "50MIL 0.05 2", "P1.27 mm 0.05 1", "SPRING null 1"}));
    const QJsonObject counts = check[QStringLiteral("counts")].toObject();
    // The counts add up to 13, the number of findings in RuleBoardFindings. The object comparison
    // also fails on a rule too many or too few.
    QCOMPARE(counts, (QJsonObject{{"pitch", 4}, {"outside", 1}, {"edge", 3}, {"other-net", 3},
                                  {"duplicate-name", 1}, {"unknown-type", 1}}));
}

// Boards whose size alone would suggest another unit than their pins do. The pins have to win, or
// both the limits and the size read from 100MIL come out wrong.
void CheckInspectTest::smallBoardsTakeTheirPinsUnit_data()
{
    QTest::addColumn<double>("pitch"); // of the connector's pins
    // Just under one probe's width in the right unit: 2.0 of 2.54 mm, and 80 of 100 mils.
    QTest::addColumn<double>("apart"); // the two 100 mil nails
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QJsonObject>("limits");
    // 50.8 x 30.48 across: by its size alone, inches, and a 100 mil probe 0.1 mm.
    QTest::newRow("a small board in millimetres")
        << 2.54 << 2.0 << "mm" << QJsonObject{{"edge", 2.54}, {"touch", 0.254}, {"defaultProbe", 2.54}};
    // 1,000 x 600 across: by its size alone, millimetres.
    QTest::newRow("a small board in mils")
        << 50.0 << 80.0 << "mil" << QJsonObject{{"edge", 100}, {"touch", 10}, {"defaultProbe", 100}};
}

void CheckInspectTest::smallBoardsTakeTheirPinsUnit()
{
    QFETCH(double, pitch);
    QFETCH(double, apart);
    QFETCH(QString, unit);
    QFETCH(QJsonObject, limits);
    // The board follows from the pitch: 2.54 gives 50.8 by 30.48, and 50 gives 1,000 by 600.
    const double w = pitch * 20, h = w * 0.6;
    BoardPlan b;
    b.outline = {{0, 0, 1}, {w, 0, 1}, {w, h, 1}, {0, h, 1}, {0, 0, 1}};
    // Ten pins in a row, from 2 to 11 pitches along, give the guess its spacing. They are on no
    // net, so they can't cause an other-net finding.
    for (int k = 0; k < 10; ++k)
        b.pins.push_back({pitch * (2 + k), h * 0.8, 1, "J1", QString::number(k + 1), ""});
    // Both nails stand near the middle, far from any edge and from the pins, so the pair's pitch
    // is all there is to find.
    b.nails = {{w / 2, h / 2, "A1", "100MIL", ""}, {w / 2 + apart, h / 2, "A2", "100MIL", ""}};
    const QJsonObject check = CheckJson(Write(QStringLiteral("small ") + unit, b));
    QCOMPARE(check[QStringLiteral("unit")].toString(), unit);
    QCOMPARE(check[QStringLiteral("unitGuessed")].toBool(), true);
    QCOMPARE(check[QStringLiteral("limits")].toObject(), limits);
    // Two 100 mil probes closer than 100 mils.
    const double probe = limits[QStringLiteral("defaultProbe")].toDouble();
    // Two probes of the same size make the limit that size: (2.54 + 2.54) / 2 = 2.54 mm. The
    // default probe stands in for it here because it too is 100 mils long.
    const QString differences = Differences(Findings(check), {{"pitch top A1,A2", apart, probe}});
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
}

void CheckInspectTest::options_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<std::vector<Found>>("expected");
    // N7 is 0.01 from its pin, which isn't short of the default radius of 0.01 but is of 0.02. N4
    // and N5 stay out even so, since a finding needs a net on both the nail and the pin.
    QTest::newRow("a wider touch radius reaches N7, exactly 0.01 away")
        << QStringList{"--touch", "0.02"}
        << WithRule("other-net", {{"other-net top N1 net=GND pin=U1.1 pinNet=VCC", 0.0099, 0.02},
                                  {"other-net top N3 net=gnd pin=R1.1 pinNet=GND", 0.005, 0.02},
                                  {"other-net top N7 net=B pin=Q1.1 pinNet=A", 0.01, 0.02},
                                  {"other-net bottom B1 net=GND pin=J1.1 pinNet=SIG", 0.005, 0.02}});
    // C2 and E2 are 0.1001 from their edges, past the default of 0.1 but short of 0.1002. The
    // limit shown changes for the findings that were there before as well.
    QTest::newRow("a wider edge clearance reaches C2 and E2")
        << QStringList{"--edge", "0.1002"}
        << WithRule("edge", {{"edge top C1", 0.0999, 0.1002},
                             {"edge top C2", 0.1001, 0.1002},
                             {"edge top E1", 0.0999, 0.1002},
                             {"edge top E2", 0.1001, 0.1002},
                             {"edge top O2", 0, 0.1002}});
    // The size given removes the unknown-type finding and adds no pitch finding, because the nail
    // nearest to U1 is over half an inch away.
    QTest::newRow("a type sized by hand is known") << QStringList{"--probe", "SPRING=0.05"}
                                                    << WithRule("unknown-type", {});
    // Against a 100 mil nail the limit for U1 becomes (1.5 + 0.1) / 2 = 0.8. DUP at 0.539 and N3
    // at 0.704 fall short of it; C2 at 1.08 doesn't. The type stays unknown, so its own finding
    // remains.
    QTest::newRow("an unknown type takes the default probe")
        << QStringList{"--default-probe", "1.5"}
        << WithRule("pitch", {{"pitch top DUP,U1", std::hypot(0.5, 0.2), 0.8},
                              {"pitch top K1,K2", 0.0499, 0.05},
                              {"pitch top M1,M2", 0.0749, 0.075},
                              {"pitch top N3,U1", std::hypot(0.5, 0.495), 0.8},
                              {"pitch top P1,P2", 0.0999, 0.1},
                              {"pitch bottom BB1,BB2", 0.05, 0.1}});
    QTest::newRow("the unit named, though the board's size says inches")
        << QStringList{"--unit", "inch", "--probe", "100MIL=0.1"} << RuleBoardFindings();
}

void CheckInspectTest::options()
{
    QFETCH(QStringList, options);
    QFETCH(std::vector<Found>, expected);
    const QJsonObject check = CheckJson(inches_, options);
    const QString differences = Differences(Findings(check), expected);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    // A unit named on the command line is no guess, even where it agrees with what would have been
    // guessed.
    QCOMPARE(check[QStringLiteral("unitGuessed")].toBool(), !options.contains(QStringLiteral("--unit")));
}

void CheckInspectTest::aWrongExpectationFails()
{
    // The comparison above catches a finding that differs in any part.
    const std::vector<Found> actual = Findings(CheckJson(inches_));
    // Shows first that the true list matches, so that the mismatches below come from what is
    // altered there.
    QVERIFY(Differences(actual, RuleBoardFindings()).isEmpty());
    std::vector<Found> wrong = RuleBoardFindings();
    // Off by 0.00001, which is ten thousand times what Near allows.
    wrong[2].distance = 0.09991; // P1 P2
    QVERIFY(!Differences(actual, wrong).isEmpty());
    wrong = RuleBoardFindings();
    // Entry 9 is N3, whose net gnd differs from the pin's GND in case alone. Afterwards both read
    // gnd, so the comparison has to be case-sensitive to notice.
    wrong[9].text.replace(QStringLiteral("GND"), QStringLiteral("gnd")); // the nets' case
    QVERIFY(!Differences(actual, wrong).isEmpty());
    wrong = RuleBoardFindings();
    std::swap(wrong[0], wrong[1]); // the order
    QVERIFY(!Differences(actual, wrong).isEmpty());
    wrong.pop_back();
    QVERIFY(!Differences(actual, wrong).isEmpty());
    // And a unit named wrongly changes what a board unit is: 5 mm is a small board.
    QVERIFY(!Differences(Findings(CheckJson(inches_, {"--unit", "mm"})), RuleBoardFindings()).isEmpty());
}

namespace {

using Outline = std::vector<BoardPlan::Point>;
using Nails = std::vector<BoardPlan::Nail>;

// A nail on no net and, by the default of BoardPlan::Nail, on the top side. Without a net it can't
// cause an other-net finding, which leaves the tests its place and its probe.
BoardPlan::Nail At(double x, double y, const QString& name, const QString& type = QStringLiteral("100MIL"))
{
    return {x, y, name, type, QString()};
}

// The names of a rule's nails, in listed order.
QStringList NailsOf(const QJsonObject& check, const QString& rule)
{
    // Takes the first nail of each finding, which is enough for the outside and edge rules, as
    // their findings name one nail.
    QStringList names;
    for (const QJsonValue& value : check[QStringLiteral("findings")].toArray())
        if (value[QStringLiteral("rule")].toString() == rule)
            names << value[QStringLiteral("nails")][0].toString();
    return names;
}

} // namespace

Q_DECLARE_METATYPE(Outline)
Q_DECLARE_METATYPE(Nails)

void CheckInspectTest::offTheOutline_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("scale"); // the board below, in inches, times this
    QTest::addColumn<Outline>("outline");
    QTest::addColumn<Nails>("nails");
    // Names in the order the check lists them, by name, and not in the order of the nails column.
    QTest::addColumn<QStringList>("outside");
    QTest::addColumn<QStringList>("edge");
    // 3 by 3 inches with the square 1..3 by 1..3 cut away.
    const Outline l{{0, 0, 1}, {3, 0, 1}, {3, 1, 1}, {1, 1, 1}, {1, 3, 1}, {0, 3, 1}, {0, 0, 1}};
    // NOTCH and NOTCHNEAR lie in the part cut away though inside the bounding box. NOTCHNEAR is
    // 0.05 from a side, yet is listed as outside and not as edge too. CORNER and SIDE are on the
    // outline itself, which counts as on the board at distance 0, and TOP is 0.05 from the upper
    // side. P4000 must stay first: the test looks for the odd type there.
    const Nails inL{At(0.5, 0.5, "IN", "P4000"), At(2, 2, "NOTCH"), At(1.05, 2, "NOTCHNEAR"), At(1, 1, "CORNER"),
                    At(2, 1, "SIDE"), At(4, 0.5, "AWAY"), At(0.5, 2.95, "TOP")};
    QTest::newRow("an L in mm") << "mm" << 25.4 << l << inL << QStringList{"AWAY", "NOTCH", "NOTCHNEAR"}
                                << QStringList{"CORNER", "SIDE", "TOP"};
    QTest::newRow("an L in mil") << "mil" << 1000.0 << l << inL << QStringList{"AWAY", "NOTCH", "NOTCHNEAR"}
                                 << QStringList{"CORNER", "SIDE", "TOP"};
    // 3 by 3 inches with a square hole 1..2 by 1..2.
    const Outline holed{{0, 0, 1}, {3, 0, 1}, {3, 3, 1}, {0, 3, 1}, {0, 0, 1},
                        {1, 1, 2}, {2, 1, 2}, {2, 2, 2}, {1, 2, 2}, {1, 1, 2}};
    // HOLENEAR is 0.05 inside the hole, so it is off the board. BESIDE is 0.05 outside the hole,
    // so it is on the board but too near an edge. HOLESIDE stands on the hole's side at distance
    // 0, and BOARD is 0.5 from the nearest side.
    const Nails inHoled{At(1.5, 1.5, "HOLE"), At(1.05, 1.5, "HOLENEAR"), At(1, 1.5, "HOLESIDE"),
                        At(0.5, 1.5, "BOARD"), At(1.5, 0.95, "BESIDE")};
    QTest::newRow("a cut-out in mm") << "mm" << 25.4 << holed << inHoled << QStringList{"HOLE", "HOLENEAR"}
                                     << QStringList{"BESIDE", "HOLESIDE"};
    QTest::newRow("a cut-out in inches") << "inch" << 1.0 << holed << inHoled << QStringList{"HOLE", "HOLENEAR"}
                                         << QStringList{"BESIDE", "HOLESIDE"};
    // The L without its last point back at the start, a triangle left open inside it: each
    // closed for what is inside, but only what is drawn is an edge.
    const Outline open{{0, 0, 1}, {3, 0, 1}, {3, 1, 1}, {1, 1, 1}, {1, 3, 1}, {0, 3, 1},
                       {0.2, 0.2, 2}, {0.8, 0.2, 2}, {0.8, 0.8, 2}};
    // CLOSING stands on the line that closes the L, and BYTRIANGLE about 0.035 from the one that
    // closes the triangle. Both are on the board, and neither is an edge finding because those
    // lines aren't drawn. TRIANGLE is inside the closed triangle and so off the board.
    QTest::newRow("outlines left open")
        << "inch" << 1.0 << open
        << Nails{At(2, 2, "NOTCH"), At(0.7, 0.3, "TRIANGLE"), At(0, 1.5, "CLOSING"), At(0.5, 2, "IN"),
                 At(0.5, 0.55, "BYTRIANGLE")}
        << QStringList{"NOTCH", "TRIANGLE"} << QStringList{};
    // Four points of four groups make no side at all, so the box 0..3 by 0..3 decides. CORNER on
    // its very corner is still on the board, and without a drawn side there is nothing to be too
    // near to.
    QTest::newRow("lone points stand for their box")
        << "inch" << 1.0 << Outline{{0, 0, 1}, {3, 0, 2}, {3, 3, 3}, {0, 3, 4}}
        << Nails{At(1.5, 1.5, "IN"), At(3.5, 1.5, "AWAY"), At(3, 3, "CORNER")} << QStringList{"AWAY"} << QStringList{};
}

// The boards have no pins to tell their unit, so it is passed by name. Only the outside and edge
// rules are compared: the P4000 nail alone, with a limit of (4 + 0.1) / 2 = 2.05 inches to a 100
// mil one, brings pitch findings that don't matter here.
void CheckInspectTest::offTheOutline()
{
    QFETCH(QString, unit);
    QFETCH(double, scale);
    QFETCH(Outline, outline);
    QFETCH(Nails, nails);
    QFETCH(QStringList, outside);
    QFETCH(QStringList, edge);
    BoardPlan plan;
    plan.outline = outline;
    plan.nails = nails;
    // The board is named after the data row, with its spaces turned into hyphens, so rows don't
    // share a file.
    const QJsonObject check =
        CheckJson(Write(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')),
                        plan.Scaled(scale)),
                  {"--unit", unit});
    QCOMPARE(NailsOf(check, QStringLiteral("outside")), outside);
    QCOMPARE(NailsOf(check, QStringLiteral("edge")), edge);
    // The odd type is told apart; the others are not.
    QStringList implausible;
    // Collects the probe types the program flags as implausible; a type without the flag reads as
    // false.
    for (const QJsonValue& type : check[QStringLiteral("probeTypes")].toArray())
        if (type[QStringLiteral("implausible")].toBool())
            implausible << type[QStringLiteral("type")].toString();
    // Expects P4000 exactly when the first nail has that type, so a row must have at least one
    // nail and keep an odd one in front.
    QCOMPARE(implausible, QStringList(plan.nails.front().type == QLatin1String("P4000") ? QStringList{"P4000"}
                                                                                         : QStringList{}));
}

namespace {

// 20 nails on one spot on a net over two pins of another, named backwards from how the
// file keeps them, and three nails off the board.
BoardPlan StackBoard()
{
    // Built for known totals: 20 nails on one spot make 20 * 19 / 2 = 190 pairs, and each nail
    // touches two pins of net B, which makes 40 other-net findings.
    BoardPlan b;
    b.outline = {{0, 0, 1}, {5, 0, 1}, {5, 3, 1}, {0, 3, 1}, {0, 0, 1}};
    b.pins = {{1, 1, 1, "U1", "1", "B"}, {1, 1, 1, "U1", "2", "B"}};
    // Counts down, so S20 is written first though S01 is listed first. A rule that stopped at the
    // first it met in the file would keep the wrong ones. Padding to two digits makes the order by
    // name the order by number.
    for (int k = 20; k >= 1; --k)
        b.nails.push_back({1, 1, QStringLiteral("S%1").arg(k, 2, 10, QLatin1Char('0')), QStringLiteral("100MIL"), "A"});
    // Beyond the right side at x = 5 and an inch apart, so each is outside and none is in a pitch
    // pair. Their names are out of order too: with a cap of 2, X1 and X2 must stay and not X3.
    for (const auto& [x, name] : {std::pair(6.0, "X3"), std::pair(7.0, "X1"), std::pair(8.0, "X2")})
        b.nails.push_back(At(x, 1, QString::fromLatin1(name)));
    return b;
}

} // namespace

void CheckInspectTest::aCappedRuleKeepsTheFirstItLists_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("truncated");
    QTest::addColumn<QJsonObject>("counts");
    // The other rules find nothing on this board: the stack is an inch from the nearest edge, its
    // names all differ and 100MIL has a known size.
    const auto counts = [](int pitch, int outside, int otherNet) {
        return QJsonObject{{"pitch", pitch}, {"outside", outside}, {"edge", 0},
                           {"other-net", otherNet}, {"duplicate-name", 0}, {"unknown-type", 0}};
    };
    // 100 is below the 190 pairs but above the 3 nails outside and the 40 on another net, so one
    // rule is cut short and the others are complete.
    QTest::newRow("100: pitch stops") << QStringList{"--max-findings", "100"} << QStringList{"pitch"}
                                      << counts(100, 3, 40);
    QTest::newRow("2: three rules stop") << QStringList{"--max-findings", "2"}
                                         << QStringList{"pitch", "outside", "other-net"} << counts(2, 2, 2);
    // A cap equal to the number found: the rule reaches it with nothing left over, so it must not
    // be reported as truncated.
    QTest::newRow("190: every pair, none stops") << QStringList{"--max-findings", "190"} << QStringList{}
                                                 << counts(190, 3, 40);
    // The cap used when none is given must leave room for all 190 pairs.
    QTest::newRow("the default") << QStringList{} << QStringList{} << counts(190, 3, 40);
}

// Runs the same board with and without the row's options and checks that each capped rule is a
// prefix of its uncapped list. The plain summary then has to name the same rules as stopped.
void CheckInspectTest::aCappedRuleKeepsTheFirstItLists()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, truncated);
    QFETCH(QJsonObject, counts);
    const QString board = Write(QStringLiteral("stack"), StackBoard());
    const QJsonObject check = CheckJson(board, QStringList{"--unit", "inch"} + options);
    QCOMPARE(check[QStringLiteral("counts")].toObject(), counts);
    QCOMPARE(check[QStringLiteral("truncated")].toArray(), QJsonArray::fromStringList(truncated));

    // Each rule's findings are the first of those it finds uncapped, in their order: real
    // pairs, no two alike.
    const std::vector<Found> all = Findings(CheckJson(board, {"--unit", "inch"}));
    // An uncapped run is the reference, and it goes through the same ordering as the capped one.
    // That its full counts are right is tested by the rows that reach 190.
    const std::vector<Found> kept = Findings(check);
    std::vector<Found> expected;
    // In the order the check lists its rules, so that the list put together here can be compared
    // place by place.
    for (const QString rule : {"pitch", "outside", "other-net"}) {
        // The test of the rule's name comes first in the condition below, so findings of other
        // rules don't use up what is left. With a cap of 2, the first two of each rule get
        // through.
        int left = counts[rule].toInt();
        for (const Found& f : all)
            if (f.text.startsWith(rule + QLatin1Char(' ')) && left-- > 0)
                expected.push_back(f);
    }
    const QString differences = Differences(kept, expected);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));

    const InspectOutput summary = RunInspect(QStringList{board, "--check", "--unit", "inch"} + options);
    QCOMPARE(summary.status, 0);
    // Each stopped rule must be named with its cap, for instance "pitch: stopped at 100".
    for (const QString& rule : truncated)
        QVERIFY2(summary.out.contains((rule + QStringLiteral(": stopped at %1").arg(counts[rule].toInt())).toUtf8()),
                 summary.out.left(2000).constData());
    // The reverse as well: where no rule is truncated, the summary must not speak of stopping.
    QCOMPARE(summary.out.contains("stopped at"), !truncated.isEmpty());
}

namespace {

// The check as its rules say, pair by pair and segment by segment, in inches.
std::optional<double> SizeOfType(const QString& type)
{
    // Reads the first number in the type and returns inches, or nothing when there is no digit.
    // What follows decides the unit: MM in either case, after any blanks, makes it millimetres,
    // anything else mils. 100MIL gives 0.1, a bare 75 gives 0.075, "P 39 mm" gives about 1.535 and
    // SPRING nothing.
    static const QRegularExpression number(QStringLiteral("[0-9]+(\\.[0-9]+)?"));
    const QRegularExpressionMatch m = number.match(type);
    if (!m.hasMatch())
        return std::nullopt;
    const double value = m.captured().toDouble();
    const bool mm = type.mid(m.capturedEnd()).trimmed().left(2).toUpper() == QLatin1String("MM");
    return mm ? value / 25.4 : value / 1000;
}

double SegmentDistance(double px, double py, const BoardPlan::Point& a, const BoardPlan::Point& b)
{
    // Projects the point on the line and clamps the result to the segment, so past an end the
    // distance is to that end. A segment of no length takes t = 0, which avoids dividing by zero.
    // From (1.05, 2) to the side (1, 1)-(1, 3), t is 0.5 and the distance 0.05.
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 == 0 ? 0 : std::clamp(((px - a.x) * dx + (py - a.y) * dy) / l2, 0.0, 1.0);
    return std::hypot(px - a.x - t * dx, py - a.y - t * dy);
}

// On the board: inside the outline by the even-odd rule, each run of one group closed, or
// on one of its sides; an outline without sides stands for its box.
bool OnBoard(const BoardPlan& b, double x, double y)
{
    // Holds the drawn sides and also those that close a run left open; the latter count for what
    // is inside but not as edges, which is why PairByPair goes over the outline again by itself.
    std::vector<std::pair<BoardPlan::Point, BoardPlan::Point>> sides;
    // Runs one step past the last point, so that the final run is closed like those before it. An
    // empty outline doesn't enter the loop.
    for (size_t first = 0, k = 1; k <= b.outline.size(); ++k) {
        if (k < b.outline.size() && b.outline[k].group == b.outline[first].group) {
            sides.push_back({b.outline[k - 1], b.outline[k]});
            continue;
        }
        // A run that returns to its start needs no further side. For a lone point the last is also
        // the first, so it adds none.
        const BoardPlan::Point &last = b.outline[k - 1], &start = b.outline[first];
        if (last.x != start.x || last.y != start.y)
            sides.push_back({last, start});
        first = k;
    }
    // The box sets the tolerance below and stands in for an outline without sides. With no points
    // at all it stays inside out, and no place is on the board.
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (const auto& p : b.outline)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    if (sides.empty())
        return x >= x0 && x <= x1 && y >= y0 && y <= y1;
    bool inside = false;
    for (const auto& [p, q] : sides) {
        // Tested before the even-odd count because a point on a side could come out either way
        // there. The tolerance follows the board's size: 2e-9 on a board 2 inches across.
        if (SegmentDistance(x, y, p, q) <= 1e-9 * std::max(x1 - x0, y1 - y0))
            return true;
        // Counts the sides crossed by a ray towards larger x. Taking one end as strictly above and
        // the other as not counts a shared corner once, and leaves out level sides, so the
        // division can't be by zero.
        if ((p.y > y) != (q.y > y) && x < p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y))
            inside = !inside;
    }
    return inside;
}

// Works each rule out by brute force straight from the plan, with all lengths in inches, so it
// shares nothing with the program but the rules. Its order is that of its loops, so the caller has
// to sort both lists before comparing them.
std::vector<Found> PairByPair(const BoardPlan& b, double edge, double touch, double defaultProbe)
{
    // Strictly below the limit, less a part in 10^9. Two places 0.1 apart can come out as
    // 0.09999999999999998, which must not count as short of 0.1. With a limit of 0 nothing is
    // short.
    const auto shortOf = [](double d, double limit) { return d < limit * (1 - 1e-9); };
    const auto side = [](bool top) { return top ? QStringLiteral("top") : QStringLiteral("bottom"); };
    std::vector<Found> found;
    for (size_t i = 0; i < b.nails.size(); ++i)
        for (size_t j = i + 1; j < b.nails.size(); ++j) {
            const auto &n = b.nails[i], &m = b.nails[j];
            // Half of each probe reaches towards the other. A type without a size takes the
            // default, so X against 100MIL with a default of 0.2 gives (0.2 + 0.1) / 2 = 0.15.
            const double limit = (SizeOfType(n.type).value_or(defaultProbe) + SizeOfType(m.type).value_or(defaultProbe)) / 2;
            const double d = std::hypot(n.x - m.x, n.y - m.y);
            // Nails on opposite sides don't get in each other's way. The two names are put in
            // order to match how the program names a pair, whichever nail comes first in the file.
            if (n.top == m.top && shortOf(d, limit))
                found.push_back({QStringLiteral("pitch %1 %2,%3")
                                     .arg(side(n.top), std::min(n.name, m.name), std::max(n.name, m.name)),
                                 d, limit});
        }
    for (const auto& n : b.nails) {
        // A nail off the board is reported once, as outside; the continue keeps it from being an
        // edge finding too.
        if (!OnBoard(b, n.x, n.y)) {
            found.push_back({QStringLiteral("outside %1 %2").arg(side(n.top), n.name)});
            continue;
        }
        // Stays infinite when the outline has no drawn side, so no edge finding arises then.
        double nearest = INFINITY;
        // Joins neighbouring points of one group and nothing else: a gap between groups, or a run
        // left open, is not an edge.
        for (size_t k = 1; k < b.outline.size(); ++k)
            if (b.outline[k].group == b.outline[k - 1].group)
                nearest = std::min(nearest, SegmentDistance(n.x, n.y, b.outline[k - 1], b.outline[k]));
        if (shortOf(nearest, edge))
            found.push_back({QStringLiteral("edge %1 %2").arg(side(n.top), n.name), nearest, edge});
    }
    for (const auto& n : b.nails)
        for (const auto& p : b.pins) {
            // Layer 0 is a pin of both sides, 1 the top and 2 the bottom.
            const bool onSide = p.layer == 0 || p.layer == (n.top ? 1 : 2);
            const double d = std::hypot(n.x - p.x, n.y - p.y);
            // Nets are compared with their case, so a nail on "a" over a pin on "A" is a finding.
            // An empty net on either one rules it out.
            if (onSide && !n.net.isEmpty() && !p.net.isEmpty() && p.net != n.net && shortOf(d, touch))
                found.push_back({QStringLiteral("other-net %1 %2 net=%3 pin=%4.%5 pinNet=%6")
                                     .arg(side(n.top), n.name, n.net, p.part, p.name, p.net),
                                 d, touch});
        }
    // Counts a name over both sides together, so one holder on top and one on the bottom make a
    // duplicate. Nails without a name are left out below.
    std::map<QString, int> holders;
    for (const auto& n : b.nails)
        ++holders[n.name];
    for (const auto& [name, count] : holders)
        if (count > 1 && !name.isEmpty())
            found.push_back({QStringLiteral("duplicate-name %1 count=%2").arg(name).arg(count)});
    for (const auto& n : b.nails)
        if (!SizeOfType(n.type))
            found.push_back({QStringLiteral("unknown-type %1 %2 type=%3").arg(side(n.top), n.name, n.type)});
    return found;
}

// A board of nails and pins strewn over 2 by 2 inches on a grid of 5 mils, so places
// coincide and distances fall exactly on limits; some nails off the board, names and nets
// repeated; the board square with a cut-out, or an L with a cut-out left open; with nails
// of `odd` types besides.
BoardPlan RandomBoard(quint32 seed, bool square = true, const QStringList& odd = {})
{
    // A seeded generator gives the same board on each run, so a failure can be repeated from the
    // row's seed.
    QRandomGenerator random(seed);
    const auto place = [&random](double from, double to) {
        // Steps of 0.005 inch: 0.1234 * 200 = 24.68 rounds to 25 and gives 0.125.
        return std::round((from + random.generateDouble() * (to - from)) * 200) / 200;
    };
    const auto pick = [&random](const QStringList& from) { return from[random.bounded(int(from.size()))]; };
    BoardPlan b;
    if (square)
        b.outline = {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}, {0, 0, 1}, {0.6, 0.6, 2}, {1.4, 0.7, 2}, {0.9, 1.3, 2}, {0.6, 0.6, 2}};
    else
        b.outline = {{0, 0, 1}, {2, 0, 1}, {2, 1.2, 1}, {1.3, 1.2, 1}, {1.3, 2, 1}, {0, 2, 1}, {0, 0, 1},
                     {0.6, 0.6, 2}, {1.1, 0.7, 2}, {0.7, 1.1, 2}};
    // "a" beside "A" tests that case tells nets apart, and the empty one that a missing net is no
    // net to differ from.
    const QStringList nets{"A", "B", "a", "C", ""};
    // The braces draw their values from left to right, so the order of fields is part of the
    // board. One more draw here, or a change of order, alters everything that comes after it for
    // the same seed.
    for (int k = 0; k < 400; ++k)
        b.pins.push_back({place(0, 2), place(0, 2), int(random.bounded(3)), QStringLiteral("P%1").arg(k / 4),
                          QString::number(k % 4), pick(nets)});
    // Beside odd ones, none large: the rest reach 0.1 inch at most, the odd ones far more.
    const QStringList types = odd.isEmpty() ? QStringList{"100MIL", "50MIL", "1.27MM", "75", "P 39 mm", "X", ""}
                                            : QStringList{"100MIL", "50MIL", "1.27MM", "X", ""};
    // 160 nails share 140 possible names, so some names must repeat. Places reach 0.1 inch beyond
    // the board on each side, so some nails may fall off it.
    for (int k = 0; k < 160; ++k)
        b.nails.push_back({place(-0.1, 2.1), place(-0.1, 2.1), QStringLiteral("T%1").arg(random.bounded(140)),
                           pick(types), pick(nets), random.bounded(2) == 0});
    // Added beside odd types alone: many small probes among which the few huge ones have to find
    // their pairs. They have no net and distinct names, so they bring no other-net or
    // duplicate-name findings.
    for (int k = 0; k < (odd.isEmpty() ? 0 : 100); ++k)
        b.nails.push_back({place(-0.1, 2.1), place(-0.1, 2.1), QStringLiteral("M%1").arg(k), QStringLiteral("50MIL"),
                           QString(), random.bounded(2) == 0});
    // One nail of each odd type. P4000 is 4 inches, so its limit to a 50 mil probe is (4 + 0.05) /
    // 2 = 2.025 inches, wider than the board itself.
    for (const QString& type : odd)
        b.nails.push_back({place(0, 2), place(0, 2), QStringLiteral("Z") + type, type, QString(), random.bounded(2) == 0});
    return b;
}

std::vector<Found> Sorted(std::vector<Found> found)
{
    // Repeated names can give several findings with the same text, for instance two nails named T5
    // near the same T9. The distance then settles their order, so that both lists line up.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.text, a.distance) < std::tie(b.text, b.distance);
    });
    return found;
}

} // namespace

void CheckInspectTest::randomBoardsAgainstPairByPair_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<double>("edge");
    QTest::addColumn<double>("touch");
    QTest::addColumn<double>("defaultProbe");
    QTest::addColumn<bool>("square");
    QTest::addColumn<QStringList>("odd");
    // The limits the program uses by itself, here passed explicitly like those of the other rows.
    QTest::newRow("defaults") << 1u << 0.1 << 0.01 << 0.1 << true << QStringList();
    QTest::newRow("wide limits") << 2u << 0.3 << 0.05 << 0.2 << true << QStringList();
    // All three are multiples of the 5 mil grid step, so distances land exactly on them and must
    // not be found.
    QTest::newRow("limits on the grid") << 3u << 0.05 << 0.005 << 0.025 << true << QStringList();
    // Smaller than one grid step, so for the touch rule a nail and a pin have to share their
    // place. The pitch rule still has the larger limits of the types with a known size.
    QTest::newRow("tiny limits") << 4u << 0.0001 << 0.0001 << 0.0001 << true << QStringList();
    // No distance is below 0, so the edge and touch rules find nothing. Two unknown types have a
    // limit of 0, but known ones still make pitch findings.
    QTest::newRow("no limits") << 5u << 0.0 << 0.0 << 0.0 << true << QStringList();
    QTest::newRow("an L with a cut-out left open") << 6u << 0.1 << 0.01 << 0.1 << false << QStringList();
    QTest::newRow("a few odd probes among many") << 7u << 0.1 << 0.01 << 0.1 << false
                                                 << QStringList{"P4000", "P3000"};
}

void CheckInspectTest::randomBoardsAgainstPairByPair()
{
    QFETCH(quint32, seed);
    QFETCH(double, edge);
    QFETCH(double, touch);
    QFETCH(double, defaultProbe);
    QFETCH(bool, square);
    QFETCH(QStringList, odd);
    const BoardPlan board = RandomBoard(seed, square, odd);
    // The limits are passed with 17 digits, enough for the program to read back the very same
    // doubles. Fewer could shift a limit and change which findings on the boundary count.
    const QJsonObject check =
        CheckJson(Write(QStringLiteral("random%1").arg(seed), board),
                  {"--unit", "inch", "--edge", QString::number(edge, 'g', 17), "--touch",
                   QString::number(touch, 'g', 17), "--default-probe", QString::number(defaultProbe, 'g', 17)});
    const std::vector<Found> actual = Findings(check);
    const QString differences = Differences(Sorted(actual), Sorted(PairByPair(board, edge, touch, defaultProbe)));
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    // Keeps two empty lists from passing as equal: with limits there must be more than 10
    // findings, without them at least one.
    QVERIFY(actual.size() > (edge > 0 ? 10u : 0u));

    // Listed by rule, then top before bottom, then by first name.
    const QStringList rules{"pitch", "outside", "edge", "other-net", "duplicate-name", "unknown-type"};
    // Takes the sort key back out of the text. A duplicate-name finding has no side, so its name
    // is the second word and not the third. This works because the names on the random boards
    // contain no blanks.
    const auto key = [&rules](const Found& f) {
        const QStringList words = f.text.split(QLatin1Char(' '));
        const bool sided = words[0] != QLatin1String("duplicate-name");
        // False sorts before true, which puts top before bottom. From a pair such as "T1,T2" the
        // first name alone is taken.
        return std::tuple(rules.indexOf(words[0]), sided && words[1] == QLatin1String("bottom"),
                          words[sided ? 2 : 1].section(QLatin1Char(','), 0, 0));
    };
    // Neighbours may have equal keys, for instance one nail too near to several others, so what is
    // refused is a step back and not a tie.
    for (size_t i = 1; i < actual.size(); ++i)
        QVERIFY2(!(key(actual[i]) < key(actual[i - 1])), qPrintable(actual[i - 1].text + " then " + actual[i].text));
}

void CheckInspectTest::csvAndSummary()
{
    const InspectOutput csv = RunInspect({inches_, "--check", "--csv"});
    QCOMPARE(csv.status, 0);
    // The output ends in a newline, so the split leaves an empty last element: 13 findings make 15
    // lines. Line i + 1 holds entry i of RuleBoardFindings.
    const QList<QByteArray> lines = csv.out.split('\n');
    QCOMPARE(lines[0], QByteArray("rule,side,nail,otherNail,distance,limit,net,pin,pinNet,count,type"));
    QCOMPARE(lines.size(), qsizetype(RuleBoardFindings().size() + 2)); // the header, and the last line's end
    // The start is enough here, since a distance computed from two places may carry more digits
    // than 0.0499.
    QVERIFY2(lines[1].startsWith("pitch,top,K1,K2,0.0499"), lines[1].constData());
    // Columns a rule doesn't use stay empty and aren't written as 0, which would read as a
    // distance. All 11 columns are there nonetheless.
    QCOMPARE(lines[5], QByteArray("outside,top,O1,,,,,,,,"));
    // The start and the end are compared and the remaining digits of the distance left open. The
    // empty fourth column is the other nail, which this rule doesn't have.
    QVERIFY2(lines[9].startsWith("other-net,top,N1,,0.0099") && lines[9].endsWith(",0.01,GND,U1.1,VCC,,"),
             lines[9].constData());
    QCOMPARE(lines[12], QByteArray("duplicate-name,,DUP,,,,,,,2,"));
    QCOMPARE(lines[13], QByteArray("unknown-type,top,U1,,,,,,,,SPRING"));

    // Without a form option the same check comes out as text for people, and finding nails at
    // fault is still status 0.
    const InspectOutput summary = RunInspect({inches_, "--check"});
    QCOMPARE(summary.status, 0);
    const QString text = QString::fromUtf8(summary.out);
    QVERIFY2(text.contains(QStringLiteral("Board unit            inch, guessed from the board's pins or size\n")),
             qPrintable(text));
    // The six counts add up to the 13 findings and follow the order of the rules, with "off the
    // board" standing for the outside rule.
    QVERIFY2(text.contains(QStringLiteral("28 nails, 5 probe types: 13 findings: 4 pitch, 1 off the board, 3 edge, "
                                          "3 on another net, 1 duplicate name, 1 of unknown type\n")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("  other-net top N1 0.0099 < 0.01: nail on GND, pin U1.1 on VCC\n")),
             qPrintable(text));
}

// Each row gives arguments to follow the path of a good board, so it is the options that get
// refused. A message quotes the value as it was typed.
void CheckInspectTest::badOptionsAndBoards_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("a unit not known") << QStringList{"--check", "--unit", "cm"} << "--unit takes inch, mil or mm, not \"cm\".";
    QTest::newRow("a negative limit") << QStringList{"--check", "--edge", "-1"}
                                      << "--edge takes a length of 0 or more in the board unit, not \"-1\".";
    // A number with something after it must be refused as a whole and not read as 0.1.
    QTest::newRow("a limit that is no number") << QStringList{"--check", "--touch", "0.1in"}
                                               << "--touch takes a length of 0 or more in the board unit, not \"0.1in\".";
    QTest::newRow("no value") << QStringList{"--check", "--default-probe"} << "--default-probe needs a value.";
    QTest::newRow("no cap") << QStringList{"--check", "--max-findings", "0"}
                            << "--max-findings takes a whole number of 1 or more, not \"0\".";
    // 1e6 would pass as a floating-point number, so this tells whether the cap is read as a whole
    // number.
    QTest::newRow("a cap that is no whole number") << QStringList{"--check", "--max-findings", "1e6"}
                                                   << "--max-findings takes a whole number of 1 or more, not \"1e6\".";
    QTest::newRow("a probe without a size") << QStringList{"--check", "--probe", "100MIL"}
                                            << "--probe takes TYPE=SIZE, not \"100MIL\".";
    // Gets past the test for TYPE=SIZE, and then only the part after the equals sign is quoted as
    // the bad length.
    QTest::newRow("a probe size that is no number") << QStringList{"--check", "--probe", "A=B"}
                                                    << "--probe takes a length of 0 or more in the board unit, not \"B\".";
    QTest::newRow("options without --check") << QStringList{"--edge", "0.2"}
                                             << "--unit, --edge, --touch, --default-probe, --probe and --max-findings go with --check, --propose or --drill.";
    QTest::newRow("two forms at once") << QStringList{"--check", "--coverage"} << "--coverage, --check, --compare, --propose and --drill go one at a time.";
    QTest::newRow("CSV and JSON") << QStringList{"--check", "--csv", "--json"}
                                  << "--csv goes with --coverage, --check, --compare or --propose, in place of --json.";
}

void CheckInspectTest::badOptionsAndBoards()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const InspectOutput run = RunInspect(QStringList{inches_} + arguments);
    // Status 1 with nothing on standard output: whoever reads the CSV or JSON from there gets no
    // partial result, and the reason goes to standard error.
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.isEmpty());
    // Only the start is compared, so more text may follow the message.
    QVERIFY2(QString::fromUtf8(run.err).startsWith(QStringLiteral("quillon-inspect: ") + message),
             run.err.constData());

    // A board that is no board: the message of every form, status 1.
    const QString bad = dir_.filePath(QStringLiteral("bad.qn"));
    // Written anew for each row, as this part runs with every one of them. Closing the file before
    // the run makes sure its bytes are on disk for the other process.
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a database") > 0);
    file.close();
    const InspectOutput refused = RunInspect({bad, "--check", "--json"});
    QCOMPARE(refused.status, 1);
    QVERIFY(refused.out.isEmpty());
    // The wording isn't fixed here, just that there is a reason given.
    QVERIFY(!refused.err.isEmpty());
}

QTEST_MAIN(CheckInspectTest)
#include "check_inspect_test.moc"

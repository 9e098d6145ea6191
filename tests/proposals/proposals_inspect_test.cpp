// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-inspect --propose: each rule and each order at its limit on a board written in
// inches, millimetres and mils; random boards against proposals worked out pin by pin;
// the board with its proposals added passes the fixture check; the drill file read back;
// the CSV form and bad options.
#include "tests/board/board_plan.h"
#include "tests/board/run_inspect.h"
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

// The part-box margin in board units: the viewer's 1.1 (a float) over 130.
const double Margin = double(1.1f) / 130;

// A proposal or an unreachable net as a line of text, with the proposal's place apart.
struct Told {
    QString text;
    double x = 0, y = 0;
};

// In inches times `scale`, the margin of part boxes being the same number in any unit.
// The outline runs round 0..5 by 0..3. The limits are the defaults: edge 0.1, touch
// 0.01; nails of 100 and 50 mil give the probe types. On the bottom side:
//   THRU     a pad A.1 and a through pin Z.1: Z.1, though A comes first
//   SMALL    S.1 0.0751 from a 100 mil nail: too near for 100 mil, not for 50 mil
//   SMALL2   T.1 0.0749 from one: too near for both (pitch)
//   UNDER    U.1 just inside another part's box (under-part); BESIDE's B.1 just outside
//   OWN      own.1 inside its own part OWN's box (names without case)
//   NEAR     N.1 0.0099 from OTHER's pin (other-net), N.2 0.0101 from another: N.2
//   OTHER    O.1 beside N.1, O.2 beside the nail proposed on N.2: unreachable
//   GND/gnd  equal counts, GND first by code point, so gnd's first pin is too near
//   ONE/AAA  ONE has fewer candidates, so goes first and AAA's first pin is too near
//   TOPONLY  no pin on the bottom side
//   EDGE     E.1 0.0999 from the edge, E.2 0.1001: E.2
//   OUT      X.1 off the board, X.2 near its edge: unreachable
// Nails 7 and 0012 make the first proposal 13.
BoardPlan RuleBoard(double scale)
{
    const auto s = [scale](double v) { return v * scale; };
    BoardPlan b;
    b.outline = {{0, 0, 1}, {s(5), 0, 1}, {s(5), s(3), 1}, {0, s(3), 1}, {0, 0, 1}};
    const auto pin = [&](double x, double y, int layer, const char* part, const char* name, const char* net) {
        b.pins.push_back({x, y, layer, QString::fromLatin1(part), QString::fromLatin1(name), QString::fromLatin1(net)});
    };
    // The second pins that only the top side has, each just above its net's first.
    const auto topPin = [&](const char* part, const char* net) {
        const BoardPlan::Pin& first = b.pins.back();
        pin(first.x, first.y + s(0.15), 1, part, "2", net);
    };
    pin(s(1.0), s(0.5), 2, "A", "1", "THRU");
    pin(s(1.2), s(0.5), 0, "Z", "1", "THRU");
    pin(s(2.0), s(0.5), 0, "S", "1", "SMALL");
    topPin("S", "SMALL");
    pin(s(2.5), s(0.5), 0, "T", "1", "SMALL2");
    topPin("T", "SMALL2");
    // BIG's box reaches 3.2 and the margin.
    pin(s(2.9), s(0.4), 2, "BIG", "1", "");
    pin(s(3.2), s(0.7), 2, "BIG", "2", "");
    pin(s(3.2) + Margin - s(0.0005), s(0.5), 0, "U", "1", "UNDER");
    topPin("U", "UNDER");
    pin(s(3.2) + Margin + s(0.0005), s(0.6), 0, "B", "1", "BESIDE");
    topPin("B", "BESIDE");
    pin(s(2.9), s(1.1), 2, "OWN", "1", "");
    pin(s(3.1), s(1.3), 2, "OWN", "2", "");
    pin(s(3.0), s(1.2), 0, "own", "1", "OWN");
    topPin("own", "OWN");
    pin(s(1.0), s(1.5), 0, "N", "1", "NEAR");
    pin(s(1.0099), s(1.5), 2, "O", "1", "OTHER");
    pin(s(1.5), s(1.5), 0, "N", "2", "NEAR");
    pin(s(1.5101), s(1.5), 2, "P", "2", "OTHER");
    pin(s(4.0), s(1.5), 0, "G", "1", "GND");
    pin(s(4.0), s(1.2), 0, "G", "2", "GND");
    pin(s(4.05), s(1.5), 0, "g", "1", "gnd");
    pin(s(4.3), s(1.5), 0, "g", "2", "gnd");
    pin(s(4.5), s(2.2), 0, "ON", "1", "ONE");
    topPin("ON", "ONE");
    pin(s(4.55), s(2.2), 0, "AA", "1", "AAA");
    pin(s(4.5), s(2.6), 0, "AA", "2", "AAA");
    pin(s(1.7), s(2.8), 1, "TO", "1", "TOPONLY");
    pin(s(1.9), s(2.8), 1, "TO", "2", "TOPONLY");
    pin(s(0.0999), s(2.0), 0, "E", "1", "EDGE");
    pin(s(0.1001), s(2.3), 0, "E", "2", "EDGE");
    pin(s(5.2), s(1.0), 0, "X", "1", "OUT");
    pin(s(4.95), s(1.0), 0, "X", "2", "OUT");
    // A net one nail already reaches, and one of a single pin: neither is reached for.
    pin(s(0.5), s(0.5), 0, "K", "1", "KEPT");
    pin(s(0.5), s(1.0), 0, "K", "2", "KEPT");
    pin(s(0.5), s(1.5), 0, "L", "1", "LONE");
    const QString mil100 = QStringLiteral("100MIL"), mil50 = QStringLiteral("50MIL");
    b.nails = {{s(2.0), s(0.5751), "7", mil100, "", false},
               {s(2.5), s(0.5749), "A99", mil100, "", false},
               {s(0.5), s(2.5), "0012", mil50, "", false},
               {s(0.5), s(0.5), "K1", mil100, "KEPT", true},
               {s(2.5), s(2.0), "TOPN", mil100, "", true}};
    return b;
}

const std::vector<Told>& RuleBoardProposals()
{
    static const std::vector<Told> told{
        {"13 BESIDE bottom B.1 100MIL", 3.2005 + Margin, 0.6},
        {"14 ONE bottom ON.1 100MIL", 4.5, 2.2},
        {"15 OWN bottom own.1 100MIL", 3.0, 1.2},
        {"16 SMALL bottom S.1 50MIL", 2.0, 0.5},
        {"17 AAA bottom AA.2 100MIL", 4.5, 2.6},
        {"18 EDGE bottom E.2 100MIL", 0.1001, 2.3},
        {"19 GND bottom G.1 100MIL", 4.0, 1.5},
        {"20 NEAR bottom N.2 100MIL", 1.5, 1.5},
        {"21 THRU bottom Z.1 100MIL", 1.2, 0.5},
        {"22 gnd bottom g.2 100MIL", 4.3, 1.5},
    };
    return told;
}

// net, candidates, then the reasons' counts in order.
const QStringList& RuleBoardUnreachable()
{
    static const QStringList told{"OTHER 2: 0 0 0 1 1", "OUT 2: 1 1 0 0 0", "SMALL2 1: 0 0 0 0 1",
                                  "TOPONLY 0: 0 0 0 0 0", "UNDER 1: 0 0 1 0 0"};
    return told;
}

const char* const Reasons[] = {"outside", "edge", "under-part", "other-net", "pitch"};

std::vector<Told> Proposed(const QJsonObject& propose)
{
    std::vector<Told> told;
    for (const QJsonValue& value : propose[QStringLiteral("proposed")].toArray()) {
        const QJsonObject p = value.toObject();
        told.push_back({QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(p["nail"].toString(), p["net"].toString(), p["side"].toString(),
                                 p["pin"].toString(), p["type"].toString()),
                        p["x"].toDouble(), p["y"].toDouble()});
    }
    return told;
}

QStringList Unreachable(const QJsonObject& propose)
{
    QStringList told;
    for (const QJsonValue& value : propose[QStringLiteral("unreachable")].toArray()) {
        const QJsonObject u = value.toObject();
        QString text = QStringLiteral("%1 %2:").arg(u["net"].toString()).arg(u["candidates"].toInt());
        for (const char* reason : Reasons)
            text += QStringLiteral(" %1").arg(u["reasons"].toObject()[QLatin1String(reason)].toInt());
        told << text;
    }
    return told;
}

bool Near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Empty when `actual` is `expected` with every place times `scale`; else what differs
// first.
QString Differences(const std::vector<Told>& actual, const std::vector<Told>& expected, double scale = 1)
{
    for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        if (i >= actual.size())
            return QStringLiteral("missing: ") + expected[i].text;
        if (i >= expected.size())
            return QStringLiteral("more: ") + actual[i].text;
        const Told &a = actual[i], &e = expected[i];
        if (a.text != e.text || !Near(a.x, e.x * scale) || !Near(a.y, e.y * scale))
            return QStringLiteral("at %1: %2 (%3, %4), not %5 (%6, %7)")
                .arg(i)
                .arg(a.text)
                .arg(a.x, 0, 'g', 17)
                .arg(a.y, 0, 'g', 17)
                .arg(e.text)
                .arg(e.x * scale, 0, 'g', 17)
                .arg(e.y * scale, 0, 'g', 17);
    }
    return {};
}

QJsonObject ProposeJson(const QString& board, const QStringList& options = {})
{
    return RunInspectJson(QStringList{board, QStringLiteral("--propose"), QStringLiteral("--json")} + options);
}

} // namespace

class ProposalsInspectTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rulesInEveryUnit_data();
    void rulesInEveryUnit();
    void aWrongExpectationFails();
    void sidesAndProbes_data();
    void sidesAndProbes();
    void randomBoardsAgainstPinByPin_data();
    void randomBoardsAgainstPinByPin();
    void proposalsPassTheCheck();
    void drillFileReadBack_data();
    void drillFileReadBack();
    void csvAndSummary();
    void badOptions_data();
    void badOptions();

private:
    QString Write(const QString& name, const BoardPlan& plan)
    {
        return WriteBoard(dir_, name, plan.Tables());
    }
    QTemporaryDir dir_;
    QString inches_;
};

void ProposalsInspectTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    inches_ = Write(QStringLiteral("inches"), RuleBoard(1));
}

void ProposalsInspectTest::rulesInEveryUnit_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("unit");
    QTest::newRow("inches") << 1.0 << "inch";
    QTest::newRow("millimetres") << 25.4 << "mm";
    QTest::newRow("mils") << 1000.0 << "mil";
}

void ProposalsInspectTest::rulesInEveryUnit()
{
    QFETCH(double, scale);
    QFETCH(QString, unit);
    const QJsonObject propose = ProposeJson(Write(unit, RuleBoard(scale)), {"--unit", unit});
    QCOMPARE(propose["unit"].toString(), unit);
    QCOMPARE(propose["sides"].toArray(), QJsonArray{"bottom"});
    QJsonArray types;
    for (const auto& [type, size] : {std::pair{"100MIL", 0.1}, std::pair{"50MIL", 0.05}})
        types.append(QJsonObject{{"type", type}, {"size", size * scale}});
    const QJsonArray probeTypes = propose["probeTypes"].toArray();
    QCOMPARE(probeTypes.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        QCOMPARE(probeTypes[i].toObject()["type"], types[i].toObject()["type"]);
        QVERIFY(Near(probeTypes[i].toObject()["size"].toDouble(), types[i].toObject()["size"].toDouble()));
    }
    // The margin is the same number in every unit: the places of B.1 are shifted by it.
    std::vector<Told> expected = RuleBoardProposals();
    expected[0].x = 3.2005 + Margin / scale;
    const QString differences = Differences(Proposed(propose), expected, scale);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    QCOMPARE(Unreachable(propose), RuleBoardUnreachable());
    QCOMPARE(propose["counts"].toObject(),
             (QJsonObject{{"unreachedNets", 15}, {"proposed", 10}, {"unreachable", 5}}));
    // Bottom: three nails and ten proposals, the 50 mil ones at 4 oz.
    const QJsonObject bottom = propose["balance"].toArray()[1].toObject();
    QCOMPARE(bottom["side"].toString(), QStringLiteral("bottom"));
    QCOMPARE(bottom["nails"].toInt(), 13);
    QCOMPARE(bottom["forceOz"].toDouble(), 11 * 8.0 + 2 * 4.0);
    const QJsonObject top = propose["balance"].toArray()[0].toObject();
    QCOMPARE(top["nails"].toInt(), 2);
    QVERIFY(Near(top["centroid"].toObject()["x"].toDouble(), 1.5 * scale));
    QVERIFY(Near(top["offset"].toObject()["y"].toDouble(), (1.25 - 1.5) * scale));
}

void ProposalsInspectTest::aWrongExpectationFails()
{
    const std::vector<Told> actual = Proposed(ProposeJson(inches_, {"--unit", "inch"}));
    QVERIFY(Differences(actual, RuleBoardProposals()).isEmpty());
    std::vector<Told> wrong = RuleBoardProposals();
    wrong[3].text.replace(QStringLiteral("50MIL"), QStringLiteral("100MIL")); // the smaller probe
    QVERIFY(!Differences(actual, wrong).isEmpty());
    wrong = RuleBoardProposals();
    std::swap(wrong[6].text, wrong[9].text); // GND and gnd
    QVERIFY(!Differences(actual, wrong).isEmpty());
    wrong = RuleBoardProposals();
    wrong[5].x = 0.1002;
    QVERIFY(!Differences(actual, wrong).isEmpty());
    wrong.pop_back();
    QVERIFY(!Differences(actual, wrong).isEmpty());
}

void ProposalsInspectTest::sidesAndProbes_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("proposed");
    QTest::addColumn<QStringList>("unreachable");
    QTest::addColumn<QStringList>("types");
    // Both sides: each side's candidates count, so OTHER (two bottom pads) and TOPONLY
    // (two top pads) go first, the one from the bottom, the other from the top.
    QTest::newRow("both") << QStringList{"--side", "both"} << QStringList{"13 OTHER bottom", "14 TOPONLY top"}
                          << QStringList{"OUT"} << QStringList{"100MIL", "50MIL"};
    // A larger probe given by hand goes first, and is too wide for no pin here.
    QTest::newRow("probe given") << QStringList{"--probe", "BIG=0.15"}
                                 << QStringList{"13 BESIDE", "14 ONE", "15 OWN", "16 SMALL", "17 AAA", "18 EDGE",
                                                "19 GND", "20 NEAR", "21 THRU", "22 gnd"}
                                 << QStringList{"OTHER", "OUT", "SMALL2", "TOPONLY", "UNDER"}
                                 << QStringList{"BIG", "100MIL", "50MIL"};
    // Another net's pin 0.0099 away is too near only for a touch of 0.01: NEAR takes N.1,
    // and OTHER then has O.2.
    QTest::newRow("touch") << QStringList{"--touch", "0.0098"}
                           << QStringList{"13 BESIDE", "14 ONE", "15 OWN", "16 SMALL", "17 AAA", "18 EDGE", "19 GND",
                                          "20 NEAR", "21 OTHER", "22 THRU", "23 gnd"}
                           << QStringList{"OUT", "SMALL2", "TOPONLY", "UNDER"} << QStringList{"100MIL", "50MIL"};
}

void ProposalsInspectTest::sidesAndProbes()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, proposed);
    QFETCH(QStringList, unreachable);
    QFETCH(QStringList, types);
    const QJsonObject propose = ProposeJson(inches_, QStringList{"--unit", "inch"} + options);
    QStringList names, nets, typeNames;
    for (const QJsonValue& value : propose["proposed"].toArray()) {
        const QJsonObject p = value.toObject();
        const QString text = p["nail"].toString() + QLatin1Char(' ') + p["net"].toString();
        names << (proposed.value(names.size()).count(QLatin1Char(' ')) == 2
                      ? text + QLatin1Char(' ') + p["side"].toString()
                      : text);
    }
    // Both sides: the first ones tell the order.
    QCOMPARE(options.contains("both") ? names.mid(0, proposed.size()) : names, proposed);
    for (const QJsonValue& value : propose["unreachable"].toArray())
        nets << value.toObject()["net"].toString();
    QCOMPARE(nets, unreachable);
    for (const QJsonValue& value : propose["probeTypes"].toArray())
        typeNames << value.toObject()["type"].toString();
    QCOMPARE(typeNames, types);
}

namespace {

// The proposals worked out the slow way, pin by pin and pair by pair, for boards in
// inches with the default limits.
struct Reference {
    std::vector<QString> proposed; // "nail net side pin type"
    QStringList unreachable;       // as Unreachable() tells them
};

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay, length = dx * dx + dy * dy;
    const double t = length > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length, 0.0, 1.0) : 0;
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

bool Short(double distance, double limit)
{
    return distance < limit * (1 - 1e-9);
}

Reference Propose(const BoardPlan& b, const QString& sides)
{
    const double edge = 0.1, touch = 0.01, defaultProbe = 0.1;
    // Rings of the outline by group, each closed.
    std::map<int, std::vector<BoardPlan::Point>> rings;
    for (const BoardPlan::Point& p : b.outline)
        rings[p.group].push_back(p);
    const auto onBoard = [&](double x, double y) {
        bool inside = false;
        for (const auto& [group, ring] : rings)
            for (size_t i = 0; i < ring.size(); ++i) {
                const BoardPlan::Point &a = ring[i], &c = ring[(i + 1) % ring.size()];
                // On a segment: within a part in 10^9 of the board's size (4 inches).
                if (SegmentDistance(x, y, a.x, a.y, c.x, c.y) <= 4e-9)
                    return true;
                if ((a.y > y) != (c.y > y) && x < a.x + (y - a.y) * (c.x - a.x) / (c.y - a.y))
                    inside = !inside;
            }
        return inside;
    };
    const auto edgeDistance = [&](double x, double y) {
        double nearest = INFINITY;
        for (size_t i = 1; i < b.outline.size(); ++i)
            if (b.outline[i].group == b.outline[i - 1].group)
                nearest = std::min(nearest, SegmentDistance(x, y, b.outline[i - 1].x, b.outline[i - 1].y,
                                                            b.outline[i].x, b.outline[i].y));
        return nearest;
    };
    const auto typeSize = [](const QString& type) -> std::optional<double> {
        if (!type.endsWith(QLatin1String("MIL")))
            return std::nullopt;
        return type.chopped(3).toDouble() / 1000;
    };
    // Probe types, largest first.
    std::vector<std::pair<QString, double>> types;
    for (const BoardPlan::Nail& n : b.nails)
        if (const auto size = typeSize(n.type);
            size && std::none_of(types.begin(), types.end(), [&](const auto& t) { return t.first == n.type; }))
            types.push_back({n.type, *size});
    std::sort(types.begin(), types.end(),
              [](const auto& a, const auto& c) { return a.second != c.second ? a.second > c.second : a.first < c.first; });
    if (types.empty())
        types.push_back({QString(), defaultProbe});
    struct Probe {
        double x, y, size;
        bool top;
    };
    std::vector<Probe> probes;
    qlonglong next = 1;
    for (const BoardPlan::Nail& n : b.nails) {
        probes.push_back({n.x, n.y, typeSize(n.type).value_or(defaultProbe), n.top});
        if (!n.name.isEmpty() && std::all_of(n.name.begin(), n.name.end(), [](QChar c) { return c.isDigit(); }))
            next = std::max(next, n.name.toLongLong() + 1);
    }
    std::map<QString, int> pinCount;
    for (const BoardPlan::Pin& p : b.pins)
        if (!p.net.isEmpty())
            ++pinCount[p.net];
    std::vector<bool> sideTop;
    if (sides != QLatin1String("top"))
        sideTop.push_back(false);
    if (sides != QLatin1String("bottom"))
        sideTop.push_back(true);
    const auto onSide = [](const BoardPlan::Pin& p, bool top) { return p.layer == 0 || p.layer == (top ? 1 : 2); };
    // Candidates of a net on a side, in order.
    const auto candidates = [&](const QString& net, bool top) {
        std::vector<const BoardPlan::Pin*> list;
        for (const BoardPlan::Pin& p : b.pins)
            if (p.net == net && onSide(p, top))
                list.push_back(&p);
        std::sort(list.begin(), list.end(), [](const BoardPlan::Pin* a, const BoardPlan::Pin* c) {
            return std::tuple(a->layer != 0, a->part, a->name, a->x, a->y) <
                   std::tuple(c->layer != 0, c->part, c->name, c->x, c->y);
        });
        return list;
    };
    const auto underOther = [&](const BoardPlan::Pin& pin, bool top) {
        // The board file groups a part's pins without case, as it compares its texts.
        std::map<QString, std::array<double, 4>> boxes;
        for (const BoardPlan::Pin& p : b.pins) {
            if ((p.layer == 2) == top)
                continue;
            auto [box, added] = boxes.try_emplace(p.part.toLower(), std::array<double, 4>{p.x, p.y, p.x, p.y});
            auto& [x1, y1, x2, y2] = box->second;
            x1 = std::min(x1, p.x), y1 = std::min(y1, p.y), x2 = std::max(x2, p.x), y2 = std::max(y2, p.y);
        }
        for (const auto& [part, box] : boxes)
            if (part.compare(pin.part, Qt::CaseInsensitive) != 0 && box[0] - Margin < pin.x &&
                pin.x < box[2] + Margin && box[1] - Margin < pin.y && pin.y < box[3] + Margin)
                return true;
        return false;
    };
    // The first rule a pin fails, 0 to 4, or 5.
    const auto miss = [&](const BoardPlan::Pin& pin, bool top, double size) {
        if (!onBoard(pin.x, pin.y))
            return 0;
        if (Short(edgeDistance(pin.x, pin.y), edge))
            return 1;
        if (underOther(pin, top))
            return 2;
        for (const BoardPlan::Pin& p : b.pins)
            if (onSide(p, top) && !p.net.isEmpty() && p.net != pin.net && Short(std::hypot(p.x - pin.x, p.y - pin.y), touch))
                return 3;
        for (const Probe& n : probes)
            if (n.top == top && Short(std::hypot(n.x - pin.x, n.y - pin.y), (n.size + size) / 2))
                return 4;
        return 5;
    };
    std::vector<std::pair<int, QString>> nets;
    for (const auto& [net, count] : pinCount) {
        if (count < 2 || std::any_of(b.nails.begin(), b.nails.end(), [&](const auto& n) { return n.net == net; }))
            continue;
        int total = 0;
        for (bool top : sideTop)
            total += int(candidates(net, top).size());
        nets.push_back({total, net});
    }
    std::sort(nets.begin(), nets.end());
    Reference reference;
    std::map<QString, QString> unreachable;
    for (const auto& [count, net] : nets) {
        bool done = false;
        for (bool top : sideTop) {
            const auto list = candidates(net, top);
            for (int group = 0; group < 2 && !done; ++group)
                for (const auto& [type, size] : types) {
                    for (const BoardPlan::Pin* p : list)
                        if ((p->layer != 0) == bool(group) && miss(*p, top, size) == 5) {
                            reference.proposed.push_back(QStringLiteral("%1 %2 %3 %4.%5 %6")
                                                             .arg(next++)
                                                             .arg(net, top ? "top" : "bottom", p->part, p->name, type));
                            probes.push_back({p->x, p->y, size, top});
                            done = true;
                            break;
                        }
                    if (done)
                        break;
                }
            if (done)
                break;
        }
        if (done)
            continue;
        std::array<int, 5> reasons{};
        for (bool top : sideTop)
            for (const BoardPlan::Pin* p : candidates(net, top))
                ++reasons[size_t(miss(*p, top, types.back().second))];
        QString text = QStringLiteral("%1 %2:").arg(net).arg(count);
        for (int r : reasons)
            text += QStringLiteral(" %1").arg(r);
        unreachable[net] = text;
    }
    for (const auto& [net, text] : unreachable)
        reference.unreachable << text;
    return reference;
}

BoardPlan RandomBoard(QRandomGenerator& random)
{
    BoardPlan b;
    b.outline = {{0, 0, 1}, {4, 0, 1}, {4, 3, 1}, {0, 3, 1}, {0, 0, 1},
                 {1.5, 1, 2}, {2, 1, 2}, {2, 1.5, 2}, {1.5, 1.5, 2}};
    const QStringList parts{"P1", "P2", "p1", "Q", "R"}, nets{"A", "a", "B", "C", "D", "E", "F", ""},
        types{"100MIL", "50MIL", "75MIL", "SPRING"}, names{"1", "09", "X", "12", "3"};
    // Places on a grid of 0.025 inch, some just off it, so limits are met and missed.
    const auto place = [&](int cells) {
        double v = 0.025 * random.bounded(cells + 1);
        if (random.bounded(4) == 0)
            v += random.bounded(2) ? 1e-4 : -1e-4;
        return v;
    };
    const int pins = 20 + random.bounded(40);
    for (int k = 0; k < pins; ++k)
        b.pins.push_back({place(170) - 0.1, place(130) - 0.1, int(random.bounded(3)), parts[random.bounded(parts.size())],
                          QString::number(random.bounded(4) + 1), nets[random.bounded(nets.size())]});
    const int nails = random.bounded(8);
    for (int k = 0; k < nails; ++k)
        b.nails.push_back({place(160), place(120), names[random.bounded(names.size())], types[random.bounded(types.size())],
                           random.bounded(5) == 0 ? QStringLiteral("F") : QString(), random.bounded(2) == 0});
    return b;
}

} // namespace

void ProposalsInspectTest::randomBoardsAgainstPinByPin_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QString>("sides");
    for (quint32 seed = 1; seed <= 24; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed)))
            << seed << QStringList{"bottom", "top", "both"}[seed % 3];
}

void ProposalsInspectTest::randomBoardsAgainstPinByPin()
{
    QFETCH(quint32, seed);
    QFETCH(QString, sides);
    QRandomGenerator random(seed);
    const BoardPlan plan = RandomBoard(random);
    const QJsonObject propose =
        ProposeJson(Write(QStringLiteral("random%1").arg(seed), plan), {"--unit", "inch", "--side", sides});
    const Reference expected = Propose(plan, sides);
    QStringList actual;
    for (const Told& told : Proposed(propose))
        actual << told.text;
    QCOMPARE(actual, QStringList(expected.proposed.begin(), expected.proposed.end()));
    QCOMPARE(Unreachable(propose), expected.unreachable);
}

void ProposalsInspectTest::proposalsPassTheCheck()
{
    // The rule board with its proposals added as nails: the check finds nothing on them.
    BoardPlan plan = RuleBoard(1);
    const QJsonObject propose = ProposeJson(inches_, {"--unit", "inch", "--side", "both"});
    QStringList proposed;
    for (const QJsonValue& value : propose["proposed"].toArray()) {
        const QJsonObject p = value.toObject();
        plan.nails.push_back({p["x"].toDouble(), p["y"].toDouble(), p["nail"].toString(), p["type"].toString(),
                              p["net"].toString(), p["side"].toString() == QLatin1String("top")});
        proposed << p["nail"].toString();
    }
    QVERIFY(proposed.size() >= 10);
    // A nail off the board, to show the check does look.
    plan.nails.push_back({5.2, 1.5, "OFF", "100MIL", "", false});
    const InspectOutput run =
        RunInspect({Write(QStringLiteral("proposed"), plan), "--check", "--json", "--unit", "inch"});
    QCOMPARE(run.status, 0);
    const QJsonObject check = QJsonDocument::fromJson(run.out).object();
    QStringList found;
    for (const QJsonValue& value : check["findings"].toArray())
        for (const QJsonValue& nail : value.toObject()["nails"].toArray())
            if (proposed.contains(nail.toString()))
                found << value.toObject()["rule"].toString() + QLatin1Char(' ') + nail.toString();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(", "))));
    QCOMPARE(check["counts"].toObject()["outside"].toInt(), 1);
}

void ProposalsInspectTest::drillFileReadBack_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<bool>("withProposals");
    QTest::newRow("bottom") << "bottom" << false;
    QTest::newRow("bottom with proposals") << "bottom" << true;
    QTest::newRow("top with proposals") << "top" << true;
}

void ProposalsInspectTest::drillFileReadBack()
{
    QFETCH(QString, side);
    QFETCH(bool, withProposals);
    // In millimetres, so the file's places come out as they are.
    const double scale = 25.4;
    const QString board = Write(QStringLiteral("drill"), RuleBoard(scale));
    QStringList options{board, "--drill", side, "--unit", "mm"};
    if (withProposals)
        options << "--with-proposals" << "--side" << "both";
    const InspectOutput run = RunInspect(options);
    QCOMPARE(run.status, 0);
    // Every hole as "x y drill", to a thousandth of a millimetre.
    // Both sides of the comparison rounded to the file's ten-thousandths first.
    const auto hole = [](double x, double y, double drill) {
        const auto mm = [](double v) { return QString::number(std::round(v * 1e4) / 1e4, 'f', 3); };
        return QStringLiteral("%1 %2 %3").arg(mm(x), mm(y)).arg(drill, 0, 'f', 2);
    };
    // 100 mil probes take 1.70 mm, 50 mil ones 0.97 mm.
    const auto drillOf = [](const QString& type) { return type == QLatin1String("50MIL") ? 0.97 : 1.70; };
    QStringList expected;
    for (const BoardPlan::Nail& n : RuleBoard(scale).nails)
        if (n.top == (side == QLatin1String("top")))
            expected << hole(n.x, n.y, drillOf(n.type));
    if (withProposals)
        for (const QJsonValue& value : ProposeJson(board, {"--unit", "mm", "--side", "both"})["proposed"].toArray()) {
            const QJsonObject p = value.toObject();
            if (p["side"].toString() == side)
                expected << hole(p["x"].toDouble(), p["y"].toDouble(), drillOf(p["type"].toString()));
        }
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 5);
    QCOMPARE(lines.mid(0, 2), (QStringList{"M48", "METRIC"}));
    QCOMPARE(lines.last(), QStringLiteral("M30"));
    std::map<QString, double> tools;
    double lastDrill = 0;
    QString tool;
    bool body = false;
    QStringList holes;
    static const QRegularExpression toolLine(QStringLiteral("^(T\\d+)C(\\d+\\.\\d+)$")),
        place(QStringLiteral("^X(-?\\d+\\.\\d{3,})Y(-?\\d+\\.\\d{3,})$")), select(QStringLiteral("^T\\d+$"));
    for (const QString& line : lines.mid(2, lines.size() - 3)) {
        if (line == QLatin1String("%")) {
            body = true;
        } else if (const auto m = toolLine.match(line); !body && m.hasMatch()) {
            const double drill = m.captured(2).toDouble();
            QVERIFY2(drill > lastDrill, "diameters ascending");
            lastDrill = drill;
            tools[m.captured(1)] = drill;
        } else if (body && select.match(line).hasMatch()) {
            QVERIFY(tools.count(line));
            tool = line;
        } else if (const auto m = place.match(line); body && m.hasMatch() && !tool.isEmpty()) {
            holes << hole(m.captured(1).toDouble(), m.captured(2).toDouble(), tools[tool]);
        } else {
            QFAIL(qPrintable(QStringLiteral("a line read as nothing: ") + line));
        }
    }
    holes.sort();
    expected.sort();
    QCOMPARE(holes, expected);
}

void ProposalsInspectTest::csvAndSummary()
{
    const InspectOutput csv = RunInspect({inches_, "--propose", "--csv", "--unit", "inch"});
    QCOMPARE(csv.status, 0);
    QVERIFY(csv.out.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.out.mid(3)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("Net,Name,X,Y,Side,Type,Pin"));
    QCOMPARE(lines.size(), 1 + int(RuleBoardProposals().size()));
    QCOMPARE(lines.value(1), QStringLiteral("BESIDE,13,%1,0.6,bottom,100MIL,B.1").arg(3.2 + Margin + 0.0005, 0, 'g', 17));
    const InspectOutput summary = RunInspect({inches_, "--propose", "--unit", "inch"});
    QCOMPARE(summary.status, 0);
    QVERIFY2(summary.out.contains("15 nets to reach: 10 proposed, 5 unreachable; bottom 96 oz, centroid"),
             summary.out.constData());
    QVERIFY(summary.out.contains("  OTHER  2 candidates: other-net 1, pitch 1\n"));
}

void ProposalsInspectTest::badOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("error");
    QTest::newRow("side value") << QStringList{"--propose", "--side", "left"} << "--side takes bottom, top or both.";
    QTest::newRow("side alone") << QStringList{"--side", "top"} << "--side goes with --propose";
    QTest::newRow("drill value") << QStringList{"--drill", "both"} << "--drill takes top or bottom.";
    QTest::newRow("drill json") << QStringList{"--drill", "top", "--json"} << "--drill prints a drill file";
    QTest::newRow("with proposals alone") << QStringList{"--propose", "--with-proposals"}
                                          << "--with-proposals goes with --drill.";
    QTest::newRow("two forms") << QStringList{"--propose", "--check"} << "go one at a time.";
    QTest::newRow("bad probe") << QStringList{"--propose", "--probe", "X"} << "--probe takes TYPE=SIZE";
}

void ProposalsInspectTest::badOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QString, error);
    const InspectOutput run = RunInspect(QStringList{inches_} + options);
    QCOMPARE(run.status, 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(error), run.err.constData());
    QVERIFY(run.out.isEmpty());
}

QTEST_GUILESS_MAIN(ProposalsInspectTest)
#include "proposals_inspect_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-inspect --compare: hand-made pairs of boards, one kind of change each, against
// what the comparison must find; random pairs against a comparison worked out from the
// boards' own descriptions; the CSV and summary forms; bad options and boards.
#include "tests/board/board_plan.h"
#include "tests/board/run_inspect.h"
#include "tests/compare/unit_board.h"
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace {

using Change = std::function<void(BoardPlan&)>;

// Outline 0..10 square. Nets of two or more pins: VCC (U1.1, U2.1) reached by T1, GND
// (U1.2, R1.1) reached by B1; J1.1 is a pin of both sides.
BoardPlan BaseBoard()
{
    BoardPlan b;
    b.outline = {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}};
    // Fields are x, y, layer, part, name and net. SIG and NC have one pin each and so stay out of
    // the coverage figure. Cases below erase by position and rely on U1.1 being first.
    b.pins = {{1, 1, 1, "U1", "1", "VCC"}, {2, 1, 1, "U1", "2", "GND"}, {5, 5, 0, "J1", "1", "SIG"},
              {8, 8, 2, "R1", "1", "GND"}, {8, 9, 2, "R1", "2", "NC"},  {1, 3, 1, "U2", "1", "VCC"}};
    const QString mil100 = QStringLiteral("100MIL");
    // Fields are x, y, name, type, net, then top and grid, which default to the top side and "A1".
    // The top DUP must stay at index 3, where a case below erases it. GND is reached by both T2
    // and B1, so it stays covered when one of them changes.
    b.nails = {{1, 1, "T1", mil100, "VCC"},        {2, 1, "T2", mil100, "GND"},
               {5, 5, "T3", mil100, "SIG"},        {3, 3, "DUP", mil100, ""},
               {4, 4, "DUP", mil100, "", false},   {8, 8, "B1", mil100, "GND", false}};
    return b;
}

// The count goes down only on a name match, because && skips the decrement otherwise: with nth = 1
// the first DUP lowers it to 0 and the second is returned. The reference points into the vector,
// so inserting or erasing nails may leave it dangling. An unknown name aborts the run.
BoardPlan::Nail& NailNamed(BoardPlan& b, const QString& name, int nth = 0)
{
    for (BoardPlan::Nail& n : b.nails)
        if (n.name == name && nth-- == 0)
            return n;
    qFatal("no nail %s", qPrintable(name));
}

// Returns the first pin of that name, so later pins with the same name can't be reached this way.
BoardPlan::Pin& PinNamed(BoardPlan& b, const QString& part, const QString& name)
{
    for (BoardPlan::Pin& p : b.pins)
        if (p.part == part && p.name == name)
            return p;
    qFatal("no pin %s.%s", qPrintable(part), qPrintable(name));
}

// Keeps the survivors in their order, which matters because records of one name are paired by
// order.
template <typename T, typename Pred> void RemoveIf(std::vector<T>& v, Pred pred)
{
    v.erase(std::remove_if(v.begin(), v.end(), pred), v.end());
}

// Seventeen significant digits bring a double back exactly, so comparing text is as strict as
// comparing the values. A value such as 0.1 would show its binary tail, which is why the
// hand-written lines keep to fractions such as 0.5 and 0.25.
QString Num(double v)
{
    return QString::number(v, 'g', 17);
}

// A nail's state has a "side" and a pin's has none, and that decides which fields follow. The
// result must match NailState and PinState character for character, since both end up in lines
// that are compared as text.
QString StateText(const QJsonObject& s)
{
    QStringList fields{Num(s[QStringLiteral("x")].toDouble()), Num(s[QStringLiteral("y")].toDouble())};
    if (s.contains(QStringLiteral("side")))
        fields << s[QStringLiteral("side")].toString() << s[QStringLiteral("net")].toString()
               << s[QStringLiteral("type")].toString() << s[QStringLiteral("grid")].toString();
    else
        fields << QString::number(s[QStringLiteral("layer")].toInt()) << s[QStringLiteral("net")].toString();
    return QLatin1Char('(') + fields.join(QLatin1Char(',')) + QLatin1Char(')');
}

// A missing key or a value that is no array gives an empty list, the same as an empty array. A
// test that needs the key to exist has to check that itself.
QStringList Strings(const QJsonValue& array)
{
    QStringList list;
    for (const QJsonValue& v : array.toArray())
        list << v.toString();
    return list;
}

// The comparison as lines, in the order the JSON lists them: "coverage A -> B", then
// "nail+ N", "nail- N", "nail~ N changes d=D (from)->(to)", the same of pins, "part+ P",
// "part- P", "lost NET", "gained NET".
QStringList Lines(const QJsonObject& c)
{
    const QJsonObject coverage = c[QStringLiteral("coverage")].toObject();
    QStringList lines{QStringLiteral("coverage %1 -> %2")
                          .arg(Num(coverage[QStringLiteral("a")].toDouble()), Num(coverage[QStringLiteral("b")].toDouble()))};
    // The kind serves twice: with an "s" it is the key of the record group, and without it the key
    // of the name inside a changed record.
    for (const char* kind : {"nail", "pin"}) {
        const QJsonObject records = c[QLatin1String(kind) + QLatin1Char('s')].toObject();
        for (const QString& name : Strings(records[QStringLiteral("added")]))
            lines << QLatin1String(kind) + QStringLiteral("+ ") + name;
        for (const QString& name : Strings(records[QStringLiteral("removed")]))
            lines << QLatin1String(kind) + QStringLiteral("- ") + name;
        for (const QJsonValue& v : records[QStringLiteral("changed")].toArray()) {
            const QJsonObject r = v.toObject();
            // All six texts go into one arg call, which fills the places in a single pass, so a
            // percent sign in a name can't be taken for a place.
            lines << QStringLiteral("%1~ %2 %3 d=%4 %5->%6")
                         .arg(QLatin1String(kind), r[QLatin1String(kind)].toString(),
                              Strings(r[QStringLiteral("changes")]).join(QLatin1Char(' ')),
                              Num(r[QStringLiteral("distance")].toDouble()),
                              StateText(r[QStringLiteral("from")].toObject()), StateText(r[QStringLiteral("to")].toObject()));
        }
    }
    const QJsonObject parts = c[QStringLiteral("parts")].toObject();
    for (const QString& name : Strings(parts[QStringLiteral("added")]))
        lines << QStringLiteral("part+ ") + name;
    for (const QString& name : Strings(parts[QStringLiteral("removed")]))
        lines << QStringLiteral("part- ") + name;
    // The nets are stored under "coverage" but come last, as ReferenceLines also puts them.
    for (const QString& net : Strings(coverage[QStringLiteral("lostNets")]))
        lines << QStringLiteral("lost ") + net;
    for (const QString& net : Strings(coverage[QStringLiteral("gainedNets")]))
        lines << QStringLiteral("gained ") + net;
    return lines;
}

// The first line where `actual` and `expected` part, or nothing.
QString Differences(const QStringList& actual, const QStringList& expected)
{
    // Runs to the longer list's end. value() gives an empty string past the end of the shorter
    // one, so a surplus or missing line shows up as a difference against "". This works because no
    // line is itself empty.
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i)
        if (actual.value(i) != expected.value(i))
            return QStringLiteral("line %1: \"%2\", expected \"%3\"").arg(i).arg(actual.value(i), expected.value(i));
    return {};
}

// ---- The comparison worked out from the descriptions alone -----------------------------

QString NailState(const BoardPlan::Nail& n)
{
    // Same layout as StateText gives a nail, for example (1,1,top,VCC,100MIL,A1).
    return QStringLiteral("(%1,%2,%3,%4,%5,%6)")
        .arg(Num(n.x), Num(n.y), n.top ? QStringLiteral("top") : QStringLiteral("bottom"), n.net, n.type, n.grid);
}

// The net goes in last, so text in it that looks like a place number is not filled in by a later
// arg.
QString PinState(const BoardPlan::Pin& p)
{
    return QStringLiteral("(%1,%2,%3,%4)").arg(Num(p.x), Num(p.y)).arg(p.layer).arg(p.net);
}

// Sorted by the name in code-point order, one name's lines in the order given.
void SortByName(std::vector<std::pair<QString, QString>>& lines)
{
    // QString's own order compares UTF-16 units and would put U+1F600, which starts with the unit
    // D83D, before U+FF01. Converting to UCS-4 first compares whole code points.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& x, const auto& y) {
        return QStringView(x.first).toUcs4() < QStringView(y.first).toUcs4();
    });
}

// Within a name, each record of A in order takes the first free one of B at the same spot
// (side or layer, and place); the rest of the name are paired in order.
template <typename Record, typename Name, typename Spot, typename Changes, typename State>
void Reference(QStringList& lines, const QString& kind, const std::vector<Record>& a, const std::vector<Record>& b,
               Name name, Spot spot, Changes changes, State state, double tolerance)
{
    // Kept apart until the end because the output lists everything added, then removed, then
    // changed, whatever order the records are met in.
    std::vector<std::pair<QString, QString>> added, removed, changed;
    std::vector<int> partner(a.size(), -1);
    std::vector<bool> taken(b.size());
    // The first pass must finish for the whole of A before the second begins. With DUP at (3,3)
    // and (6,6) on A and at (6,6) and (3,3.5) on B, a single pass would give (6,6) to the (3,3)
    // record. With two, (6,6) keeps its place and (3,3) is paired with (3,3.5). The test on
    // partner[i] ends the search at the first match and skips records paired in the first pass.
    for (bool atSpot : {true, false})
        for (size_t i = 0; i < a.size(); ++i)
            for (size_t j = 0; j < b.size() && partner[i] < 0; ++j)
                if (!taken[j] && name(a[i]) == name(b[j]) && (!atSpot || spot(a[i]) == spot(b[j]))) {
                    partner[i] = int(j);
                    taken[j] = true;
                }
    for (size_t i = 0; i < a.size(); ++i) {
        const Record& r = a[i];
        const QString n = name(r);
        // Both passes found nothing free of this name, so A holds it more often than B and this
        // record counts as removed.
        if (partner[i] < 0) {
            removed.push_back({n, kind + QStringLiteral("- ") + n});
            continue;
        }
        const Record& s = b[size_t(partner[i])];
        // The distance is in the plane only; a change of side or layer adds nothing to it.
        const double d = std::hypot(r.x - s.x, r.y - s.y);
        QStringList what = changes(r, s);
        // Strictly greater, so a move exactly as long as the tolerance is dropped, and at
        // tolerance 0 any real move is reported. "moved" goes in front because it leads the list
        // of changes.
        if (d > tolerance)
            what.prepend(QStringLiteral("moved"));
        // A record reported for another reason still shows its true distance, even one within the
        // tolerance.
        if (!what.isEmpty())
            changed.push_back({n, QStringLiteral("%1~ %2 %3 d=%4 %5->%6")
                                      .arg(kind, n, what.join(QLatin1Char(' ')), Num(d), state(r), state(s))});
    }
    // Whatever no record of A has taken is new on B.
    for (size_t j = 0; j < b.size(); ++j)
        if (!taken[j])
            added.push_back({name(b[j]), kind + QStringLiteral("+ ") + name(b[j])});
    // Sorting each list alone keeps the three groups apart. Since the sort is stable, lines of one
    // name stay in A's order, or in B's for the added ones.
    for (auto* list : {&added, &removed, &changed}) {
        SortByName(*list);
        for (const auto& line : *list)
            lines << line.second;
    }
}

// What coverage needs to know of one net: how many pins it has on a board and whether a nail names
// it.
struct NetCover {
    int pins = 0;
    bool covered = false;
};

// The pins must be counted first, because a nail can only mark a net that some pin already has.
// Using find rather than [] keeps a nail's unknown or empty net from making an entry. Names match
// exactly, so a nail on "gnd" does not cover GND, and where the nail sits plays no part.
std::map<QString, NetCover> Nets(const BoardPlan& p)
{
    std::map<QString, NetCover> nets;
    for (const BoardPlan::Pin& pin : p.pins)
        if (!pin.net.isEmpty())
            ++nets[pin.net].pins;
    for (const BoardPlan::Nail& nail : p.nails)
        if (auto it = nets.find(nail.net); it != nets.end())
            it->second.covered = true;
    return nets;
}

// The share of nets with two or more pins that a nail reaches. The base board has two, VCC and
// GND, both reached, which gives 1; without T1's net it is 1 / 2 = 0.5. A board with no such net
// counts as fully covered, which also avoids dividing by zero.
double Coverage(const std::map<QString, NetCover>& nets)
{
    int multi = 0, covered = 0;
    for (const auto& [name, net] : nets)
        if (net.pins >= 2)
            ++multi, covered += net.covered;
    return multi ? double(covered) / multi : 1.0;
}

QStringList ReferenceLines(const BoardPlan& a, const BoardPlan& b, double tolerance)
{
    const auto netsA = Nets(a), netsB = Nets(b);
    QStringList lines{QStringLiteral("coverage %1 -> %2").arg(Num(Coverage(netsA)), Num(Coverage(netsB)))};
    // Nails in match order: the top side's, then the bottom side's.
    const auto inOrder = [](const BoardPlan& p) {
        // Two sweeps put the top nails before the bottom ones and keep file order within each
        // side. Pairing depends on this order when several nails share a name.
        std::vector<BoardPlan::Nail> nails;
        for (bool top : {true, false})
            for (const BoardPlan::Nail& n : p.nails)
                if (n.top == top)
                    nails.push_back(n);
        return nails;
    };
    Reference(
        lines, QStringLiteral("nail"), inOrder(a), inOrder(b), [](const BoardPlan::Nail& n) { return n.name; },
        [](const BoardPlan::Nail& n) { return std::tuple(n.top, n.x, n.y); },
        [](const BoardPlan::Nail& r, const BoardPlan::Nail& s) {
            // The order of these tests is the order of the words in the line: side, net, type,
            // grid. Changing it would break the text comparison.
            QStringList what;
            if (r.top != s.top)
                what << QStringLiteral("side");
            if (r.net != s.net)
                what << QStringLiteral("net");
            if (r.type != s.type)
                what << QStringLiteral("type");
            if (r.grid != s.grid)
                what << QStringLiteral("grid");
            return what;
        },
        NailState, tolerance);
    // Pins go in as the file lists them, not grouped by layer, and are known by part and pin name
    // together. Their layer is part of the spot, as the side is for nails.
    Reference(
        lines, QStringLiteral("pin"), a.pins, b.pins,
        [](const BoardPlan::Pin& p) { return p.part + QLatin1Char('.') + p.name; },
        [](const BoardPlan::Pin& p) { return std::tuple(p.layer, p.x, p.y); },
        [](const BoardPlan::Pin& r, const BoardPlan::Pin& s) {
            QStringList what;
            if (r.layer != s.layer)
                what << QStringLiteral("layer");
            if (r.net != s.net)
                what << QStringLiteral("net");
            return what;
        },
        PinState, tolerance);
    // A part exists here only through its pins: it appears with its first pin and is gone with its
    // last.
    const auto parts = [](const BoardPlan& p) {
        QSet<QString> set;
        for (const BoardPlan::Pin& pin : p.pins)
            set.insert(pin.part);
        return set;
    };
    const QSet<QString> partsA = parts(a), partsB = parts(b);
    const auto only = [](const QSet<QString>& x, const QSet<QString>& y, const QString& prefix) {
        std::vector<std::pair<QString, QString>> list;
        for (const QString& part : x)
            if (!y.contains(part))
                list.push_back({part, prefix + part});
        // A QSet has no fixed order, so without this sort the lines could change places from run
        // to run.
        SortByName(list);
        QStringList out;
        for (const auto& line : list)
            out << line.second;
        return out;
    };
    // B's surplus parts are the added ones and A's the removed ones, hence the swapped arguments.
    lines << only(partsB, partsA, QStringLiteral("part+ ")) << only(partsA, partsB, QStringLiteral("part- "));
    QStringList lost, gained;
    // A net is lost or gained only if it has two or more pins on both boards and its cover
    // differs. One that drops to a single pin, or is missing from B, changes the coverage figure
    // but gets no line here.
    for (const auto& [name, net] : netsA) {
        const auto other = netsB.find(name);
        if (other == netsB.end() || net.pins < 2 || other->second.pins < 2 || net.covered == other->second.covered)
            continue;
        (net.covered ? lost : gained) << name;
    }
    // std::map orders by UTF-16 units: for these nets, all below U+D800, that is code-point order.
    for (const QString& net : lost)
        lines << QStringLiteral("lost ") + net;
    for (const QString& net : gained)
        lines << QStringLiteral("gained ") + net;
    return lines;
}

// A random board: nail and pin names drawn from small sets so that names repeat, pins of
// one name always on one layer.
BoardPlan RandomBoard(QRandomGenerator& random)
{
    // Just the outline of the base board is kept; its nails and pins are replaced.
    BoardPlan b = BaseBoard();
    b.nails.clear();
    b.pins.clear();
    // Includes an empty net, one with a letter outside ASCII and a lower-case one, so that empty
    // names, encoding and ordering all take part.
    const QStringList nets{"", "VCC", "GND", "A", "B", "\u00c9T", "n"};
    const int pins = random.bounded(5, 60);
    for (int i = 0; i < pins; ++i) {
        const int part = random.bounded(8);
        const QString partName = QStringLiteral("U%1").arg(part);
        // The name of a pin decides its layer, so repeated names stay on one side.
        const int number = random.bounded(6);
        // Places are whole eighths from 0 to 12.375, which a double holds exactly, so equal spots
        // compare equal. The layer follows from the name: pin 5 of U2 is on (2 + 5) % 3 = 1. There
        // are 48 possible names for up to 59 pins, so repeats are common.
        b.pins.push_back({double(random.bounded(100)) / 8, double(random.bounded(100)) / 8, (part + number) % 3,
                          partName, QString::number(number), nets[random.bounded(nets.size())]});
    }
    // Between 3 and 49 nails share twelve names. About three in four are on top, and about two in
    // three have grid A1.
    const int nails = random.bounded(3, 50);
    for (int i = 0; i < nails; ++i)
        b.nails.push_back({double(random.bounded(100)) / 8, double(random.bounded(100)) / 8,
                           QStringLiteral("T%1").arg(random.bounded(12)), random.bounded(2) ? "100MIL" : "75",
                           nets[random.bounded(nets.size())], random.bounded(4) != 0,
                           random.bounded(3) ? "A1" : "B2"});
    return b;
}

// Now and then a record swapped in the file with the next one of its name.
template <typename Record, typename Name>
void SwapSomeOfOneName(std::vector<Record>& records, QRandomGenerator& random, Name name)
{
    // About one record in four is tried. Only records equal by `name` change places, so the
    // sequence of names in the file stays the same while the order within a name does not.
    for (size_t k = 0; k < records.size(); ++k) {
        if (random.bounded(4) != 0)
            continue;
        for (size_t m = k + 1; m < records.size(); ++m)
            if (name(records[m]) == name(records[k])) {
                std::swap(records[k], records[m]);
                break;
            }
    }
}

// The next revision: some records gone, some new, some moved a little or a lot, some
// given another net, side, type or grid, some of one name swapped. With `sameNames`
// none goes or comes, so both boards list their names in one order.
BoardPlan Revised(BoardPlan b, QRandomGenerator& random, const BoardPlan& donor, bool sameNames)
{
    if (!sameNames) {
        RemoveIf(b.nails, [&](const auto&) { return random.bounded(8) == 0; });
        RemoveIf(b.pins, [&](const auto&) { return random.bounded(8) == 0; });
    }
    // The side belongs to the key here, so a swap never carries a nail across to the other side.
    SwapSomeOfOneName(b.nails, random, [](const BoardPlan::Nail& n) { return std::pair(n.name, n.top); });
    SwapSomeOfOneName(b.pins, random, [](const BoardPlan::Pin& p) { return p.part + QLatin1Char('.') + p.name; });
    for (size_t k = 0; k < b.nails.size(); ++k) {
        BoardPlan::Nail& n = b.nails[k];
        // Each of the first six numbers makes one kind of change; the other four leave the nail
        // alone.
        switch (random.bounded(10)) {
        // Moves by 0, 1, 2 or 3 sixteenths. At a tolerance of 0.125 the first three go unreported
        // and 0.1875 does not, so the limit itself is met too.
        case 0: n.x += double(random.bounded(4)) / 16; break;
        // Needs a donor with at least one nail, which RandomBoard's minimum of three ensures.
        case 1: n.net = donor.nails[0].net; break;
        case 2: n.top = !n.top; break;
        case 3: n.type = QStringLiteral("P50"); break;
        case 4: n.grid = QStringLiteral("Z9"); break;
        case 5:
            // Onto the place of another of its name: two at one spot.
            for (size_t m = 0; m < b.nails.size(); ++m)
                if (m != k && b.nails[m].name == n.name) {
                    // Place and side are copied but not net, type or grid, so the two nails at one
                    // spot can still differ and it matters which is paired with which.
                    n.x = b.nails[m].x, n.y = b.nails[m].y, n.top = b.nails[m].top;
                    break;
                }
            break;
        default: break;
        }
    }
    for (BoardPlan::Pin& p : b.pins) {
        switch (random.bounded(8)) {
        case 0: p.y -= double(random.bounded(4)) / 16; break;
        // The changed name is in none of RandomBoard's nets, and an empty net becomes "X", so nets
        // also appear and shrink between the two boards.
        case 1: p.net = p.net + QStringLiteral("X"); break;
        default: break;
        }
    }
    // Leaves before the donor's records are appended, as these would bring in names or repeat
    // them.
    if (sameNames)
        return b;
    // The donor draws from the same few names, so an appended nail is often one more of a name
    // already there.
    for (const BoardPlan::Nail& n : donor.nails)
        if (random.bounded(6) == 0)
            b.nails.push_back(n);
    for (const BoardPlan::Pin& p : donor.pins)
        if (random.bounded(6) == 0)
            b.pins.push_back(p);
    return b;
}

} // namespace

// Lets the test data table hold the std::function values. The macro has to stand at global scope
// and before the first use as a column.
Q_DECLARE_METATYPE(Change)

class CompareInspectTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pairsAgainstDefinitions_data();
    void pairsAgainstDefinitions();
    void aWrongExpectationFails();
    void randomPairsAgainstReference();
    void aGeneratedRevision();
    void csvAndSummary();
    void unitsThatDifferAreSaid_data();
    void unitsThatDifferAreSaid();
    void badOptionsAndBoards_data();
    void badOptionsAndBoards();

private:
    QString Write(const QString& name, const BoardPlan& plan) { return WriteBoard(dir_, name, plan.Tables()); }
    QStringList Compare(const QString& a, const QString& b, const QStringList& options = {})
    {
        return Lines(RunInspectJson(QStringList{a, QStringLiteral("--compare"), b, QStringLiteral("--json")} + options));
    }
    QTemporaryDir dir_;
    QString base_;
    // Shared by the two data-driven tests that write a pair of boards per row, so that no row
    // reuses another's files.
    int written_ = 0;
};

void CompareInspectTest::initTestCase()
{
    // If this fails, Qt Test runs none of the test functions, which could not write their boards
    // anyway.
    QVERIFY(dir_.isValid());
    base_ = Write(QStringLiteral("base"), BaseBoard());
}

void CompareInspectTest::pairsAgainstDefinitions_data()
{
    // Each row edits two fresh copies of the base board, through changeA and changeB. The expected
    // lines follow the order Lines gives: coverage, nails, pins, parts, nets.
    QTest::addColumn<Change>("changeA");
    QTest::addColumn<Change>("changeB");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("expected");
    const Change none = [](BoardPlan&) {};
    const QString same = QStringLiteral("coverage 1 -> 1");

    QTest::newRow("the board against itself") << none << none << QStringList{} << QStringList{same};
    QTest::newRow("a nail moved") << none << Change([](BoardPlan& b) { NailNamed(b, "T1").x = 1.5; }) << QStringList{}
                                  << QStringList{same, "nail~ T1 moved d=0.5 (1,1,top,VCC,100MIL,A1)->(1.5,1,top,VCC,100MIL,A1)"};
    QTest::newRow("every change on one nail")
        << none << Change([](BoardPlan& b) {
               BoardPlan::Nail& n = NailNamed(b, "T2");
               // Coverage stays at 1 although T2 leaves GND, because B1 still reaches that net.
               n = {2, 1.5, "T2", "75", "VCC", false, "B2"};
           })
        << QStringList{}
        << QStringList{same, "nail~ T2 moved side net type grid d=0.5 (2,1,top,GND,100MIL,A1)->(2,1.5,bottom,VCC,75,B2)"};
    // The name alone identifies a nail: the place, net and type are unchanged, and it is still not
    // paired with T3.
    QTest::newRow("a nail renamed is one removed and one added")
        << none << Change([](BoardPlan& b) { NailNamed(b, "T3").name = "T9"; }) << QStringList{}
        << QStringList{same, "nail+ T9", "nail- T3"};
    // A's DUPs are top (3,3) then bottom (4,4): the bottom one keeps its partner.
    QTest::newRow("the top one of a name held on both sides removed")
        << none << Change([](BoardPlan& b) { b.nails.erase(b.nails.begin() + 3); }) << QStringList{}
        << QStringList{same, "nail- DUP"};
    // Puts a second DUP on the top side, after the bottom one in the file. In match order it comes
    // before the bottom one.
    const Change thirdDup = [](BoardPlan& b) { b.nails.push_back({6, 6, "DUP", "100MIL", ""}); };
    QTest::newRow("two nails of one name and side swapped in the file")
        << thirdDup << Change([](BoardPlan& b) { b.nails.insert(b.nails.begin(), {6, 6, "DUP", "100MIL", ""}); })
        << QStringList{} << QStringList{same};
    QTest::newRow("the rest of a name is paired in order after those in place")
        << thirdDup << Change([](BoardPlan& b) {
               // Must come before the insert, or NailNamed would find the new nail at (6,6)
               // instead.
               NailNamed(b, "DUP").y = 3.5;
               b.nails.insert(b.nails.begin(), {6, 6, "DUP", "100MIL", ""});
           })
        << QStringList{} << QStringList{same, "nail~ DUP moved d=0.5 (3,3,top,,100MIL,A1)->(3,3.5,top,,100MIL,A1)"};
    // At each other's place but on the other side: no pair by place, so each side's in order.
    QTest::newRow("a place on the other side is not the same spot")
        << none << Change([](BoardPlan& b) {
               // The assigned record keeps the name DUP, so the next call, asking for the second
               // one, still finds the bottom nail.
               NailNamed(b, "DUP", 0) = {4, 4, "DUP", "100MIL", ""};
               NailNamed(b, "DUP", 1) = {3, 3, "DUP", "100MIL", "", false};
           })
        << QStringList{}
        << QStringList{same,
                       "nail~ DUP moved d=" + Num(std::hypot(1.0, 1.0)) + " (3,3,top,,100MIL,A1)->(4,4,top,,100MIL,A1)",
                       "nail~ DUP moved d=" + Num(std::hypot(1.0, 1.0)) +
                           " (4,4,bottom,,100MIL,A1)->(3,3,bottom,,100MIL,A1)"};
    // A's two at (3,3) and (6,6); on B the first is moved onto (6,6) and the second, still
    // there, has another grid: A's (6,6) takes the first of B's at its place.
    QTest::newRow("a nail moved onto the place of another of its name")
        << thirdDup << Change([](BoardPlan& b) {
               NailNamed(b, "DUP") = {6, 6, "DUP", "100MIL", ""};
               b.nails.push_back({6, 6, "DUP", "100MIL", "", true, "B2"});
           })
        << QStringList{} << QStringList{same, "nail~ DUP moved grid d=" + Num(std::hypot(3.0, 3.0)) +
                                                  " (3,3,top,,100MIL,A1)->(6,6,top,,100MIL,B2)"};
    const Change secondU11 = [](BoardPlan& b) { b.pins.push_back({4, 1, 1, "U1", "1", "VCC"}); };
    QTest::newRow("the first of a pin held twice removed")
        << secondU11 << Change([](BoardPlan& b) {
               // B keeps only the U1.1 at (4,1), which A's second one claims by place, so A's
               // first is reported as removed. VCC falls from three pins to two and still counts
               // for coverage.
               b.pins.push_back({4, 1, 1, "U1", "1", "VCC"});
               b.pins.erase(b.pins.begin());
           })
        << QStringList{} << QStringList{same, "pin- U1.1"};
    QTest::newRow("a pin held twice, swapped in the file")
        << secondU11 << Change([](BoardPlan& b) { b.pins.insert(b.pins.begin(), {4, 1, 1, "U1", "1", "VCC"}); })
        << QStringList{} << QStringList{same};
    QTest::newRow("a pin held twice, at one place on another layer")
        << secondU11 << Change([](BoardPlan& b) {
               // The insert moves the original U1.1 to index 1, where the next line erases it. A's
               // pin at (4,1) on layer 1 pairs with the one appended last, leaving (1,1) to go
               // with the layer 2 pin, 3 away.
               b.pins.insert(b.pins.begin(), {4, 1, 2, "U1", "1", "VCC"});
               b.pins.erase(b.pins.begin() + 1);
               b.pins.push_back({4, 1, 1, "U1", "1", "VCC"});
           })
        << QStringList{} << QStringList{same, "pin~ U1.1 moved layer d=3 (1,1,1,VCC)->(4,1,2,VCC)"};
    QTest::newRow("a name held a third time is added")
        << none << Change([](BoardPlan& b) { b.nails.push_back({6, 6, "DUP", "100MIL", "", false}); })
        << QStringList{} << QStringList{same, "nail+ DUP"};
    // Layer 0 is the pin of both sides. The place is the same, so the distance is 0 and only the
    // layer is reported.
    QTest::newRow("a pin of both sides moved to one")
        << none << Change([](BoardPlan& b) { PinNamed(b, "J1", "1").layer = 1; }) << QStringList{}
        << QStringList{same, "pin~ J1.1 layer d=0 (5,5,0,SIG)->(5,5,1,SIG)"};
    QTest::newRow("a pin of both sides removed, once, with its part")
        << none << Change([](BoardPlan& b) { RemoveIf(b.pins, [](const auto& p) { return p.part == "J1"; }); })
        << QStringList{} << QStringList{same, "pin- J1.1", "part- J1"};
    // GND is left with the single pin U1.2 and drops out of the count. VCC alone remains and is
    // covered, so coverage stays at 1 and no net is lost.
    QTest::newRow("a part gone")
        << none << Change([](BoardPlan& b) { RemoveIf(b.pins, [](const auto& p) { return p.part == "R1"; }); })
        << QStringList{} << QStringList{same, "pin- R1.1", "pin- R1.2", "part- R1"};
    // With U2.1 on GND, VCC has one pin left and no longer counts, while GND has three and is
    // covered. That is why coverage does not move.
    QTest::newRow("a part added, a pin moved, a pin on another net")
        << none << Change([](BoardPlan& b) {
               b.pins.push_back({7, 2, 1, "C1", "1", "N1"});
               PinNamed(b, "U1", "1").y = 1.25;
               PinNamed(b, "U2", "1").net = "GND";
           })
        << QStringList{}
        << QStringList{same, "pin+ C1.1", "pin~ U1.1 moved d=0.25 (1,1,1,VCC)->(1,1.25,1,VCC)",
                       "pin~ U2.1 net d=0 (1,3,1,VCC)->(1,3,1,GND)", "part+ C1"};
    QTest::newRow("coverage lost")
        << none << Change([](BoardPlan& b) { NailNamed(b, "T1").net = ""; }) << QStringList{}
        << QStringList{"coverage 1 -> 0.5", "nail~ T1 net d=0 (1,1,top,VCC,100MIL,A1)->(1,1,top,,100MIL,A1)", "lost VCC"};
    // This time A is the edited board. B1 names "gnd", which must not count as GND. The lines are
    // sorted by name across the sides, so bottom B1 comes before top T2.
    QTest::newRow("coverage gained")
        << Change([](BoardPlan& a) {
               NailNamed(a, "T2").net = "";
               NailNamed(a, "B1").net = "gnd";
           })
        << none << QStringList{}
        << QStringList{"coverage 0.5 -> 1", "nail~ B1 net d=0 (8,8,bottom,gnd,100MIL,A1)->(8,8,bottom,GND,100MIL,A1)",
                       "nail~ T2 net d=0 (2,1,top,,100MIL,A1)->(2,1,top,GND,100MIL,A1)", "gained GND"};
    const Change smallMove = [](BoardPlan& b) { NailNamed(b, "T1").x = 1.5; };
    QTest::newRow("a move as large as the tolerance is hidden")
        << none << smallMove << QStringList{"--tolerance", "0.5"} << QStringList{same};
    // Together with the row above this pins the limit down: 0.5 is not greater than 0.5, but it is
    // greater than 0.4999.
    QTest::newRow("a move beyond the tolerance is not")
        << none << smallMove << QStringList{"--tolerance", "0.4999"}
        << QStringList{same, "nail~ T1 moved d=0.5 (1,1,top,VCC,100MIL,A1)->(1.5,1,top,VCC,100MIL,A1)"};
    // The move of 0.5 is not listed as a change but still shows as the distance, because the net
    // change reports the nail.
    QTest::newRow("the tolerance hides nothing but the move")
        << none << Change([](BoardPlan& b) { NailNamed(b, "T1") = {1.5, 1, "T1", "100MIL", "GND"}; })
        << QStringList{"--tolerance", "1"}
        << QStringList{"coverage 1 -> 0.5", "nail~ T1 net d=0.5 (1,1,top,VCC,100MIL,A1)->(1.5,1,top,GND,100MIL,A1)",
                       "lost VCC"};
}

void CompareInspectTest::pairsAgainstDefinitions()
{
    QFETCH(Change, changeA);
    QFETCH(Change, changeB);
    QFETCH(QStringList, options);
    QFETCH(QStringList, expected);
    BoardPlan a = BaseBoard(), b = BaseBoard();
    changeA(a);
    changeB(b);
    // The counter goes up here, and the next line reuses it, so the two files of a row share a
    // number.
    const QString pathA = Write(QStringLiteral("a%1").arg(++written_), a);
    const QString pathB = Write(QStringLiteral("b%1").arg(written_), b);
    const QStringList lines = Compare(pathA, pathB, options);
    const QString differences = Differences(lines, expected);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    // The worked-out comparison agrees, so the random pairs below are checked against
    // something these hand-made ones confirm.
    bool ok = false;
    // A row has either no options or "--tolerance" and its value, so the second entry is the
    // number to give the reference.
    const double tolerance = options.size() == 2 ? options[1].toDouble(&ok) : 0;
    // Comparing with an empty string makes a failure print the first line that differs.
    QCOMPARE(Differences(ReferenceLines(a, b, tolerance), expected), QString());
}

void CompareInspectTest::aWrongExpectationFails()
{
    // Checks the checker: if Lines or Differences let everything through, the other tests would
    // pass whatever the program printed.
    BoardPlan b = BaseBoard();
    NailNamed(b, "T1").x = 1.5;
    const QStringList lines = Compare(base_, Write(QStringLiteral("moved"), b));
    QVERIFY(!lines.isEmpty());
    // The distance, a field of the place, the kind of change: each wrong one is seen.
    const QString right = QStringLiteral("nail~ T1 moved d=0.5 (1,1,top,VCC,100MIL,A1)->(1.5,1,top,VCC,100MIL,A1)");
    QCOMPARE(Differences(lines, {"coverage 1 -> 1", right}), QString());
    for (const char* wrong : {"nail~ T1 moved d=0.25 (1,1,top,VCC,100MIL,A1)->(1.5,1,top,VCC,100MIL,A1)",
                              "nail~ T1 moved d=0.5 (1,1,top,VCC,100MIL,A1)->(1.5,1,bottom,VCC,100MIL,A1)",
                              "nail~ T1 net d=0.5 (1,1,top,VCC,100MIL,A1)->(1.5,1,top,VCC,100MIL,A1)"})
        QVERIFY(!Differences(lines, {"coverage 1 -> 1", wrong}).isEmpty());
    // A list that is too short must also be seen as different, not just one with a wrong line.
    QVERIFY(!Differences(lines, {"coverage 1 -> 1"}).isEmpty());
}

void CompareInspectTest::randomPairsAgainstReference()
{
    // The fixed seed gives the same boards on each run, so a failing round can be repeated. All
    // draws share this generator, so one more draw anywhere changes every board after it.
    QRandomGenerator random(20261218);
    for (int round = 0; round < 25; ++round) {
        const BoardPlan a = RandomBoard(random);
        // Odd rounds add and remove nothing, so there it is the pairing within names that is
        // tested. Every third round has a tolerance, and as 3 and 2 share no factor both sorts of
        // round get one.
        const BoardPlan b = Revised(a, random, RandomBoard(random), round % 2 == 1);
        const double tolerance = round % 3 == 0 ? 0.125 : 0;
        const QStringList lines = Compare(Write(QStringLiteral("ra%1").arg(round), a),
                                          Write(QStringLiteral("rb%1").arg(round), b),
                                          tolerance ? QStringList{"--tolerance", "0.125"} : QStringList{});
        const QString differences = Differences(lines, ReferenceLines(a, b, tolerance));
        QVERIFY2(differences.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(differences)));
    }
}

// The benchmark's pair: a generated board and its next revision, one nail in twenty moved.
void CompareInspectTest::aGeneratedRevision()
{
    const QString qnmake = QCoreApplication::applicationDirPath() + QStringLiteral("/qnmake");
    const QString a = dir_.filePath(QStringLiteral("gen-a.qn")), b = dir_.filePath(QStringLiteral("gen-b.qn"));
    // execute returns the exit code, or a negative number if the tool can't start or crashes, so
    // both of those fail here too.
    QCOMPARE(QProcess::execute(qnmake, {"--generate", "2000", a}), 0);
    QCOMPARE(QProcess::execute(qnmake, {"--generate", "2000", "--move-nails", "5", b}), 0);
    const InspectOutput run = RunInspect({a, "--compare", b, "--json"});
    QCOMPARE(run.status, 0);
    const QJsonObject c = QJsonDocument::fromJson(run.out).object();
    const QJsonObject nails = c[QStringLiteral("nails")].toObject();
    const QJsonArray changed = nails[QStringLiteral("changed")].toArray();
    // Reads the plain model just to count the nails of both sides, so the expected number of moves
    // does not depend on the comparison under test.
    const InspectOutput model = RunInspect({a, "--json"});
    const qsizetype total = QJsonDocument::fromJson(model.out).object()[QStringLiteral("TopNails")].toArray().size() +
                            QJsonDocument::fromJson(model.out).object()[QStringLiteral("BottomNails")].toArray().size();
    QVERIFY(total > 40);
    // One in twenty, rounded up: 41 nails give (41 + 19) / 20 = 3.
    QCOMPARE(changed.size(), (total + 19) / 20);
    for (const QJsonValue& v : changed) {
        const QJsonObject r = v.toObject();
        QCOMPARE(Strings(r[QStringLiteral("changes")]), QStringList{"moved"});
        // 0.05 has no exact double and the distance is worked out from two places, so a small
        // error is allowed.
        QVERIFY(std::fabs(r[QStringLiteral("distance")].toDouble() - 0.05) < 1e-9);
    }
    QVERIFY(nails[QStringLiteral("added")].toArray().isEmpty() && nails[QStringLiteral("removed")].toArray().isEmpty());
    QCOMPARE(c[QStringLiteral("pins")].toObject()[QStringLiteral("changed")].toArray().size(), 0);
    // Moving no nails is refused, with exit status 1.
    QCOMPARE(QProcess::execute(qnmake, {"--generate", "2000", "--move-nails", "0", b}), 1);
}

void CompareInspectTest::csvAndSummary()
{
    // One board with several kinds of change: T1 loses its net and with it VCC its cover, T3 is
    // renamed, and J1 goes with its only pin.
    BoardPlan b = BaseBoard();
    NailNamed(b, "T1").net = "";
    NailNamed(b, "T3").name = "=T9";
    RemoveIf(b.pins, [](const auto& p) { return p.part == "J1"; });
    const QString pathB = Write(QStringLiteral("csv"), b);

    const InspectOutput csv = RunInspect({base_, "--compare", pathB, "--csv"});
    QCOMPARE(csv.status, 0);
    // Trimming drops the final line break, which would otherwise leave an empty last row.
    const QList<QByteArray> rows = csv.out.trimmed().split('\n');
    // value(0) gives an empty row when there is no output, so the test fails instead of reading
    // past the end. There are 19 columns: five for the change, then seven each for the two states.
    QCOMPARE(rows.value(0), QByteArray("kind,name,difference,changes,distance,fromX,fromY,fromSide,fromLayer,fromNet,"
                                       "fromType,fromGrid,toX,toY,toSide,toLayer,toNet,toType,toGrid"));
    // Scripts get the names untouched, "=T9" too.
    QCOMPARE(rows.mid(1), (QList<QByteArray>{
                              "nail,=T9,added,,,,,,,,,,5,5,top,,SIG,100MIL,A1",
                              "nail,T3,removed,,,5,5,top,,SIG,100MIL,A1,,,,,,,",
                              "nail,T1,changed,net,0,1,1,top,,VCC,100MIL,A1,1,1,top,,,100MIL,A1",
                              "pin,J1.1,removed,,,5,5,,0,SIG,,,,,,,,,",
                              "part,J1,removed,,,,,,,,,,,,,,,,",
                              "net,VCC,lost,,,,,,,,,,,,,,,,",
                          }));

    const InspectOutput summary = RunInspect({base_, "--compare", pathB});
    QCOMPARE(summary.status, 0);
    const QString text = QString::fromUtf8(summary.out);
    // The renamed nail counts once as added and once as removed. One of the two nets with several
    // pins is still reached, hence 50.0 %.
    QCOMPARE(text.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("B: 1 nail added, 1 removed, 0 moved, 1 on another net; coverage 100.0 % \u2192 50.0 %, "
                            "1 net no longer reached"));
    for (const char* line : {"Nails added (1)\n  =T9\n", "Nets no longer reached (1)\n  VCC\n", "Parts removed (1)\n  J1\n"})
        QVERIFY2(text.contains(QLatin1String(line)), line);
    const InspectOutput itself = RunInspect({base_, "--compare", base_});
    QCOMPARE(itself.status, 0);
    QVERIFY(QString::fromUtf8(itself.out).endsWith(QLatin1String("No differences\n")));
}

void CompareInspectTest::unitsThatDifferAreSaid_data()
{
    // Both files hold the same board, multiplied by these factors, so only the unit differs
    // between them.
    QTest::addColumn<double>("scaleA");
    QTest::addColumn<double>("scaleB");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("the board against itself") << 1.0 << 1.0 << QStringList{};
    QTest::newRow("against itself in mils")
        << 1.0 << MilPerMm << QStringList{"B seems to be in mil, A in mm: places are compared as stored"};
    QTest::newRow("inches against millimetres")
        << 1 / 25.4 << 1.0 << QStringList{"B seems to be in mm, A in inches: places are compared as stored"};
    // Two boards in the same unit give no warning, whichever unit it is.
    QTest::newRow("both in mils") << MilPerMm << MilPerMm << QStringList{};
}

void CompareInspectTest::unitsThatDifferAreSaid()
{
    QFETCH(double, scaleA);
    QFETCH(double, scaleB);
    QFETCH(QStringList, warnings);
    const QString a = Write(QStringLiteral("ua%1").arg(++written_), MillimetreBoard().Scaled(scaleA));
    const QString b = Write(QStringLiteral("ub%1").arg(written_), MillimetreBoard().Scaled(scaleB));
    const InspectOutput json = RunInspect({a, "--compare", b, "--json"});
    QCOMPARE(json.status, 0);
    const QJsonObject c = QJsonDocument::fromJson(json.out).object();
    // Checked separately because Strings would read a missing key as an empty list, and the rows
    // without warnings would pass.
    QVERIFY(c[QStringLiteral("warnings")].isArray());
    QCOMPARE(Strings(c[QStringLiteral("warnings")]), warnings);
    // The summary says it under its first line.
    const InspectOutput summary = RunInspect({a, "--compare", b});
    QCOMPARE(summary.status, 0);
    const QStringList lines = QString::fromUtf8(summary.out).split(QLatin1Char('\n'));
    // Takes one line more than there are warnings. Without any, the second line of the summary
    // must be the tolerance itself.
    QCOMPARE(lines.mid(1, warnings.size() + 1), warnings + QStringList{"Tolerance 0"});
}

void CompareInspectTest::badOptionsAndBoards_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // The process number makes it very unlikely that a file of this name exists.
    const QString missing = QDir::temp().filePath(QStringLiteral("no-such-board-%1.qn").arg(QCoreApplication::applicationPid()));
    // "@base" in the rows below stands for the base board's path, which the test puts in before
    // the run.
    QTest::newRow("no second board") << QStringList{"--compare"} << "--compare takes the board file";
    QTest::newRow("a second board that is not there") << QStringList{"--compare", missing} << missing;
    QTest::newRow("a negative tolerance") << QStringList{"--compare", "@base", "--tolerance", "-1"} << "--tolerance takes";
    QTest::newRow("a tolerance that is no number") << QStringList{"--compare", "@base", "--tolerance", "x"} << "--tolerance takes";
    // The number is a good one, so the missing comparison is the only thing to object to.
    QTest::newRow("a tolerance without a comparison") << QStringList{"--tolerance", "1"} << "--tolerance goes with --compare";
    QTest::newRow("two reports at once") << QStringList{"--compare", "@base", "--check"} << "one at a time";
    QTest::newRow("CSV and JSON at once") << QStringList{"--compare", "@base", "--csv", "--json"} << "in place of --json";
}

void CompareInspectTest::badOptionsAndBoards()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    arguments.replaceInStrings(QStringLiteral("@base"), base_);
    // The first board is a good one in each row, so the failure must come from the options or the
    // second board.
    const InspectOutput run = RunInspect(QStringList{base_} + arguments);
    QCOMPARE(run.status, 1);
    // A refused run prints no part of a report.
    QVERIFY(run.out.isEmpty());
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
}

// The QCoreApplication made here is also what the tests ask for the program's directory and
// process number.
QTEST_GUILESS_MAIN(CompareInspectTest)
#include "compare_inspect_test.moc"

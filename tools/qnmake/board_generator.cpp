// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/qnmake/board_generator.h"

#include "tools/jet/board_tables.h"

#include <algorithm>
#include <stdexcept>
#include <cmath>
#include <numbers>
#include <random>

namespace {

// The engine is fully specified by the standard; the distributions are not, so they are here.
class Random {
public:
    explicit Random(uint64_t seed) : engine_(seed) {}
    double Uniform() { return double(engine_() >> 11) * 0x1.0p-53; }
    int Between(int low, int high) { return std::min(high, low + int(Uniform() * (high - low + 1))); }
    bool Chance(double p) { return Uniform() < p; }
    double Normal()
    {
        const double u = 1.0 - Uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * Uniform());
    }

private:
    std::mt19937_64 engine_;
};

// Pins stay in whole mils until written, so they sit exactly on the 0.05 and 0.1 inch grids.
double Inches(int mils) { return mils / 1000.0; }
double Rounded(double inches) { return std::round(inches * 1e4) / 1e4; }

struct Box {
    int x0, y0, x1, y1; // mils
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

struct PinPlace {
    int dx, dy; // from the part's origin, mils
};

struct PartKind {
    char prefix;
    std::vector<PinPlace> pins;
    bool throughHole = false;
};

std::vector<PinPlace> DualRow(int count, int pitch, int rowGap)
{
    std::vector<PinPlace> pins;
    const int left = (count + 1) / 2;
    for (int i = 0; i < left; ++i)
        pins.push_back({0, -i * pitch});
    for (int i = 0; i < count - left; ++i)
        pins.push_back({rowGap, -(count - left - 1 - i) * pitch}); // counter-clockwise, as packages count
    return pins;
}

std::vector<PinPlace> Quad(int count)
{
    const int perSide = (count + 3) / 4;
    const int span = (perSide + 1) * 50;
    std::vector<PinPlace> pins;
    for (int i = 0; i < count; ++i) {
        const int side = i / perSide, k = i % perSide + 1;
        switch (side) {
        case 0: pins.push_back({0, -k * 50}); break;
        case 1: pins.push_back({k * 50, -span}); break;
        case 2: pins.push_back({span, -span + k * 50}); break;
        default: pins.push_back({span - k * 50, 0}); break;
        }
    }
    return pins;
}

Box BoundsOf(const std::vector<PinPlace>& pins)
{
    Box b{0, 0, 0, 0};
    for (const PinPlace& p : pins) {
        b.x0 = std::min(b.x0, p.dx);
        b.y0 = std::min(b.y0, p.dy);
        b.x1 = std::max(b.x1, p.dx);
        b.y1 = std::max(b.y1, p.dy);
    }
    return b;
}

// How many pins each multi-pin part gets, so that the board's total comes out as asked.
std::vector<PartKind> PlanParts(const BoardRecipe& recipe, Random& random)
{
    const int connectors = recipe.throughHoleParts;
    const int passives = int((recipe.parts - connectors) * 0.62);
    const int ics = recipe.parts - connectors - passives;
    std::vector<PartKind> kinds;
    int pinsLeft = recipe.pins - 2 * passives;
    for (int i = 0; i < connectors; ++i) {
        const int count = 2 * random.Between(3, 10);
        kinds.push_back({'J', DualRow(count, 100, 100), true});
        pinsLeft -= count;
    }
    for (int i = 0; i < ics; ++i) {
        const int partsLeft = ics - i;
        int count = pinsLeft;
        if (partsLeft > 1) {
            const double mean = double(pinsLeft) / partsLeft;
            count = std::max(4, 2 * int(std::lround(mean * (0.5 + random.Uniform()) / 2)));
            count = std::min(count, pinsLeft - 2 * (partsLeft - 1));
        }
        count = std::max(count, 1);
        std::vector<PinPlace> pins = count <= 28 ? DualRow(count, 50, count <= 16 ? 300 : 400) : Quad(count);
        if (random.Chance(0.5)) // a quarter turn
            for (PinPlace& p : pins)
                p = {-p.dy, p.dx};
        kinds.push_back({'U', std::move(pins)});
        pinsLeft -= count;
    }
    for (int i = 0; i < passives; ++i) {
        const double pick = random.Uniform();
        const char prefix = pick < 0.48 ? 'R' : pick < 0.92 ? 'C' : pick < 0.97 ? 'L' : 'D';
        const bool upright = random.Chance(0.4);
        kinds.push_back({prefix, {{0, 0}, upright ? PinPlace{0, -100} : PinPlace{100, 0}}});
    }
    // Mix the kinds so that clusters hold ICs and passives together.
    for (size_t i = kinds.size(); i > 1; --i)
        std::swap(kinds[i - 1], kinds[size_t(random.Between(0, int(i) - 1))]);
    return kinds;
}

struct Outline {
    JetRows rows;
    std::vector<Box> keepOut;
};

void AddPoint(JetRows& rows, double x, double y, double r, int group)
{
    rows.push_back({Rounded(x), Rounded(y), Rounded(r), QString::number(group)});
}

void AddCircle(Outline& outline, double cx, double cy, double radius, int points, int group)
{
    for (int i = 0; i < points; ++i) {
        const double a = 2 * std::numbers::pi * (i % (points - 1)) / (points - 1);
        AddPoint(outline.rows, cx + radius * std::cos(a), cy + radius * std::sin(a), radius, group);
    }
    const int m = int(radius * 1000) + 60;
    outline.keepOut.push_back({int(cx * 1000) - m, int(cy * 1000) - m, int(cx * 1000) + m, int(cy * 1000) + m});
}

// The edge with rounded corners, mounting holes inside the corners and rectangular cut-outs;
// the straight edges take whatever points are left so the total is as asked.
Outline MakeOutline(const BoardRecipe& recipe, Random& random)
{
    const double w = recipe.width, h = recipe.height;
    const int holes = recipe.outlinePoints >= 1000 ? 8 : 4;
    const int holePoints = recipe.outlinePoints >= 1000 ? 49 : 13;
    const int cutOuts = recipe.outlinePoints >= 1000 ? 3 : 1;
    const int arcPoints = recipe.outlinePoints >= 1000 ? 9 : 4;
    const int edgeBudget = recipe.outlinePoints - holes * holePoints - cutOuts * 5;
    const int extra = std::max(0, edgeBudget - (4 * arcPoints + 1));

    Outline outline;
    const double radius = 0.125;
    const double corners[4][3] = {{w - radius, radius, -90}, {w - radius, h - radius, 0},
                                  {radius, h - radius, 90}, {radius, radius, 180}};
    for (int c = 0; c < 4; ++c) {
        // Straight stretch leading to this corner, split evenly.
        const int between = extra / 4 + (c < extra % 4 ? 1 : 0);
        const double (&from)[3] = corners[(c + 3) % 4];
        const double fa = (from[2] + 90) * std::numbers::pi / 180;
        const double ta = corners[c][2] * std::numbers::pi / 180;
        const double sx = from[0] + radius * std::cos(fa), sy = from[1] + radius * std::sin(fa);
        const double ex = corners[c][0] + radius * std::cos(ta), ey = corners[c][1] + radius * std::sin(ta);
        for (int i = 1; i <= between; ++i)
            AddPoint(outline.rows, sx + (ex - sx) * i / (between + 1), sy + (ey - sy) * i / (between + 1), 0, 1);
        for (int i = 0; i < arcPoints; ++i) {
            const double a = (corners[c][2] + 90.0 * i / (arcPoints - 1)) * std::numbers::pi / 180;
            AddPoint(outline.rows, corners[c][0] + radius * std::cos(a), corners[c][1] + radius * std::sin(a), radius, 1);
        }
    }
    outline.rows.push_back(outline.rows.front()); // closes the edge
    outline.keepOut.push_back({0, 0, int(w * 1000), 150});
    outline.keepOut.push_back({0, int(h * 1000) - 150, int(w * 1000), int(h * 1000)});
    outline.keepOut.push_back({0, 0, 150, int(h * 1000)});
    outline.keepOut.push_back({int(w * 1000) - 150, 0, int(w * 1000), int(h * 1000)});

    int group = 2;
    for (int c = 0; c < cutOuts; ++c, ++group) {
        const double cw = 0.4 + 0.4 * random.Uniform(), ch = 0.2 + 0.15 * random.Uniform();
        const double x = 0.5 + (w - 1.0 - cw) * random.Uniform(), y = 0.4 + (h - 0.8 - ch) * random.Uniform();
        const double corner[5][2] = {{x, y}, {x + cw, y}, {x + cw, y + ch}, {x, y + ch}, {x, y}};
        for (const auto& p : corner)
            AddPoint(outline.rows, p[0], p[1], 0, group);
        outline.keepOut.push_back({int(x * 1000) - 60, int(y * 1000) - 60, int((x + cw) * 1000) + 60, int((y + ch) * 1000) + 60});
    }
    for (int i = 0; i < holes; ++i, ++group) {
        const double inset = 0.2;
        double cx = (i % 4 == 0 || i % 4 == 3) ? inset : w - inset;
        double cy = (i % 4 < 2) ? inset : h - inset;
        if (i >= 4) { // a second ring of holes at the middle of each edge
            cx = (i == 4) ? w / 2 : (i == 5) ? w - inset : (i == 6) ? w / 2 : inset;
            cy = (i == 4) ? inset : (i == 5) ? h / 2 : (i == 6) ? h - inset : h / 2;
        }
        AddCircle(outline, cx, cy, 0.0625, holePoints, group);
    }
    return outline;
}

const char* const PowerNets[] = {"+3V3", "+5V", "+1V8", "+12V", "VBAT"};

QString NetFor(Random& random, int signalNets, double groundShare)
{
    const double pick = random.Uniform();
    if (pick < groundShare)
        return "GND";
    if (pick < groundShare + 0.08)
        return PowerNets[std::min(4, int(random.Uniform() * random.Uniform() * 5))];
    return QString("N%1").arg(random.Between(1, signalNets), 5, 10, QChar('0'));
}

QString GridName(int xMils, int yMils)
{
    // Fixture grid: lettered columns every 0.1 inch, numbered rows.
    int column = xMils / 100;
    QString letters;
    do {
        letters.prepend(QChar('A' + column % 26));
        column = column / 26 - 1;
    } while (column >= 0);
    return letters + QString::number(yMils / 100 + 1);
}

} // namespace

std::optional<BoardRecipe> RecipeNamed(const QString& name)
{
    if (name == "demo")
        return BoardRecipe{6.3, 3.9, 320, 3000, 450, 80, 6};
    if (name == "large")
        return BoardRecipe{14.0, 10.0, 8000, 60000, 20000, 2000, 40};
    if (name == "huge")
        return BoardRecipe{20.0, 14.0, 30000, 250000, 60000, 3000, 120};
    return std::nullopt;
}

std::optional<BoardRecipe> RecipeForPins(int pins)
{
    if (pins < MinGeneratedPins || pins > MaxGeneratedPins)
        return std::nullopt;
    const BoardRecipe huge = *RecipeNamed("huge");
    const double grow = double(pins) / huge.pins;
    const auto scaled = [grow](int count) { return std::max(1, int(std::lround(count * grow))); };
    // Sides in whole hundredths of an inch: the outline's points, written to four places,
    // then stay on the board.
    const auto side = [grow](double inches) { return std::round(inches * std::sqrt(grow) * 100) / 100; };
    return BoardRecipe{side(huge.width),   side(huge.height),  scaled(huge.parts),           pins,
                       scaled(huge.nails), huge.outlinePoints, scaled(huge.throughHoleParts)};
}

std::vector<JetTable> GenerateBoard(const BoardRecipe& recipe, uint64_t seed)
{
    Random random(seed);
    Outline outline = MakeOutline(recipe, random);
    const std::vector<PartKind> kinds = PlanParts(recipe, random);

    const int width = int(recipe.width * 1000), height = int(recipe.height * 1000);
    const int clusterCount = std::max(4, recipe.parts / 40);
    std::vector<std::pair<int, int>> clusters;
    for (int i = 0; i < clusterCount; ++i)
        clusters.push_back({random.Between(400, width - 400), random.Between(400, height - 400)});
    const double spread = std::sqrt(double(width) * height / clusterCount) * 0.45;
    const int signalNets = std::max(10, int(recipe.pins * 0.7 / 3.4));

    JetRows pins;
    pins.reserve(size_t(recipe.pins));
    std::vector<int> counters(128, 0);
    int topPins = 0, bottomPins = 0;
    for (const PartKind& kind : kinds) {
        const QString part = QString("%1%2").arg(kind.prefix).arg(++counters[size_t(kind.prefix)]);
        const Box bounds = BoundsOf(kind.pins);
        // Near a cluster centre, off the edge, holes and cut-outs; give up on the spot after a few tries.
        int ox = 0, oy = 0;
        for (int attempt = 0; attempt < 12; ++attempt) {
            const auto& centre = clusters[size_t(random.Between(0, clusterCount - 1))];
            ox = (centre.first + int(random.Normal() * spread)) / 50 * 50;
            oy = (centre.second + int(random.Normal() * spread)) / 50 * 50;
            ox = std::clamp(ox, 200 - bounds.x0, width - 200 - bounds.x1) / 50 * 50;
            oy = std::clamp(oy, 200 - bounds.y0, height - 200 - bounds.y1) / 50 * 50;
            const Box placed{ox + bounds.x0 - 25, oy + bounds.y0 - 25, ox + bounds.x1 + 25, oy + bounds.y1 + 25};
            if (std::none_of(outline.keepOut.begin(), outline.keepOut.end(), [&](const Box& k) { return k.Overlaps(placed); }))
                break;
        }
        const bool top = kind.throughHole || topPins < bottomPins || (topPins == bottomPins && random.Chance(0.5));
        const int layer = kind.throughHole ? 0 : top ? 1 : 2;
        const QString side = top ? "(T)" : "(B)";
        if (!kind.throughHole)
            (top ? topPins : bottomPins) += int(kind.pins.size());
        const int count = int(kind.pins.size());
        for (int i = 0; i < count; ++i) {
            const int number = i + 1;
            QString net, name;
            if (kind.prefix == 'C' && count == 2 && random.Chance(0.7)) {
                net = i == 1 ? "GND" : PowerNets[random.Between(0, 2)]; // decoupling
            } else {
                net = NetFor(random, signalNets, kind.prefix == 'U' ? 0.14 : 0.2);
            }
            if (kind.prefix == 'U')
                name = net == "GND" ? "GND" : net.startsWith('N') ? QString("P%1%2").arg(QChar('A' + i / 16)).arg(i % 16) : "VCC";
            else
                name = QString::number(number);
            const PinPlace& at = kind.pins[size_t(i)];
            pins.push_back({Inches(ox + at.dx), Inches(oy + at.dy), number, layer, name, net, part, side});
        }
    }

    JetRows nails;
    nails.reserve(size_t(recipe.nails));
    const int nailTypes = 4;
    const char* const types[nailTypes] = {"100MIL", "75MIL", "50MIL", "39MIL"};
    for (int i = 0; i < recipe.nails; ++i) {
        const auto& pin = pins[size_t(random.Between(0, int(pins.size()) - 1))];
        const int x = std::clamp(int(std::lround(pin[0].toDouble() * 1000)) + random.Between(-2, 2) * 50, 200, width - 200);
        const int y = std::clamp(int(std::lround(pin[1].toDouble() * 1000)) + random.Between(-2, 2) * 50, 200, height - 200);
        QString side = pin[7].toString();
        if (pin[3].toInt() == 0)
            side = random.Chance(0.5) ? "(T)" : "(B)";
        const QString type = types[std::min(nailTypes - 1, int(random.Uniform() * random.Uniform() * nailTypes))];
        nails.push_back({Inches(x / 50 * 50), Inches(y / 50 * 50), QString("TP%1").arg(i + 1), type, GridName(x, y), pin[5], side});
    }

    return {LayoutTable(std::move(outline.rows)), PinTable(std::move(pins)), NailTable(std::move(nails))};
}

void MoveNails(std::vector<JetTable>& tables, double percent)
{
    if (!(percent > 0 && percent <= 100))
        throw std::runtime_error("the share of nails moved must be more than 0 and at most 100 %");
    const size_t every = size_t(std::lround(100 / percent));
    for (JetTable& table : tables) {
        if (table.name != QLatin1String("Nail"))
            continue;
        for (size_t i = 0; i < table.rows.size(); i += every)
            table.rows[i][0] = table.rows[i][0].toDouble() + 0.05;
    }
}

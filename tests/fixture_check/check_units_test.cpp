// SPDX-License-Identifier: GPL-3.0-or-later
// What the check reads a length from: the probe size in a nail's type text, the board unit
// guessed from the pins' spacing or the board's size, and lengths carried from one unit to
// another exactly.
#include "fixture_check/board_unit.h"
#include "fixture_check/pin_spacing.h"
#include "fixture_check/probe_size.h"
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(BoardUnit)
Q_DECLARE_METATYPE(std::vector<FilePlace>)

namespace {

// Two places `d` apart.
std::vector<FilePlace> Pair(double d)
{
    return {{0, 0}, {d, 0}};
}

// The spacing worked out pair by pair.
std::optional<double> SpacingPairByPair(const std::vector<FilePlace>& given)
{
    std::vector<FilePlace> places;
    for (const FilePlace& p : given)
        if (std::none_of(places.begin(), places.end(), [&](const FilePlace& q) { return q.x == p.x && q.y == p.y; }))
            places.push_back(p);
    if (places.size() < 2)
        return std::nullopt;
    std::vector<double> nearest;
    for (const FilePlace& p : places) {
        double best = INFINITY;
        for (const FilePlace& q : places)
            if (q.x != p.x || q.y != p.y)
                best = std::min(best, std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y)));
        nearest.push_back(best);
    }
    std::sort(nearest.begin(), nearest.end());
    return nearest[(nearest.size() - 1) / 2];
}

} // namespace

class CheckUnitsTest : public QObject
{
    Q_OBJECT
private slots:
    void probeSizeOfType_data();
    void probeSizeOfType();
    void guessedUnit_data();
    void guessedUnit();
    void unitFromThePins_data();
    void unitFromThePins();
    void spacingAsPairByPair_data();
    void spacingAsPairByPair();
    void lengthsConvertExactly_data();
    void lengthsConvertExactly();
};

void CheckUnitsTest::probeSizeOfType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<std::optional<double>>("mils");
    const double mm = 1 / 0.0254; // mils in a millimetre
    QTest::newRow("mils named") << "100MIL" << std::optional(100.0);
    QTest::newRow("a bare number") << "75" << std::optional(75.0);
    QTest::newRow("letters first") << "P50" << std::optional(50.0);
    QTest::newRow("millimetres") << "1.27MM" << std::optional(1.27 * mm);
    QTest::newRow("millimetres after a blank, any case") << "P1.27 mm" << std::optional(1.27 * mm);
    QTest::newRow("Mm after blanks") << "2 \t Mm" << std::optional(2 * mm);
    QTest::newRow("MM with more after it") << "3MMX" << std::optional(3 * mm);
    QTest::newRow("M M is not MM") << "3 M M" << std::optional(3.0);
    QTest::newRow("a point without digits after it ends the number") << "5.MM" << std::optional(5.0);
    QTest::newRow("digits after a leading point") << ".5" << std::optional(5.0);
    QTest::newRow("only the first number") << "1.2.3MM" << std::optional(1.2);
    QTest::newRow("the first of two") << "P100MIL50MM" << std::optional(100.0);
    QTest::newRow("zero") << "P0" << std::optional(0.0);
    QTest::newRow("no digit") << "SPRING" << std::optional<double>();
    QTest::newRow("empty") << "" << std::optional<double>();
    QTest::newRow("digits of another script are no digits") << "\u0661\u0660\u0660" << std::optional<double>();
}

void CheckUnitsTest::probeSizeOfType()
{
    QFETCH(QString, type);
    QFETCH(std::optional<double>, mils);
    const std::optional<double> size = ProbeSizeOfType(type, BoardUnit::Mil);
    QCOMPARE(size.has_value(), mils.has_value());
    if (mils)
        QVERIFY2(std::abs(*size - *mils) <= 1e-12 * std::max(1.0, *mils), qPrintable(QString::number(*size, 'g', 17)));
}

void CheckUnitsTest::guessedUnit_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<BoardUnit>("unit");
    QTest::newRow("60 across is inches") << 60.0 << 10.0 << BoardUnit::Inch;
    QTest::newRow("the larger side decides") << 10.0 << 60.001 << BoardUnit::Millimetre;
    QTest::newRow("1,500 across is millimetres") << 1500.0 << 3.0 << BoardUnit::Millimetre;
    QTest::newRow("beyond, mils") << 1500.5 << 3.0 << BoardUnit::Mil;
    QTest::newRow("a tiny board is in inches") << 0.0 << 0.5 << BoardUnit::Inch;
}

void CheckUnitsTest::guessedUnit()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(BoardUnit, unit);
    QCOMPARE(GuessBoardUnit(width, height), unit);
}

void CheckUnitsTest::unitFromThePins_data()
{
    QTest::addColumn<std::vector<FilePlace>>("places");
    QTest::addColumn<double>("size"); // the board's, across: what decides without the pins
    QTest::addColumn<std::optional<double>>("spacing");
    QTest::addColumn<BoardUnit>("unit");
    using S = std::optional<double>;
    // Each edge of each band, with a board whose size alone reads as neither unit beside it.
    QTest::newRow("0.012 is inches") << Pair(0.012) << 100.0 << S(0.012) << BoardUnit::Inch;
    QTest::newRow("just under 0.012, the size") << Pair(0.0119) << 100.0 << S(0.0119) << BoardUnit::Millimetre;
    QTest::newRow("0.25 is inches") << Pair(0.25) << 100.0 << S(0.25) << BoardUnit::Inch;
    QTest::newRow("just over 0.25, the size") << Pair(0.2501) << 2000.0 << S(0.2501) << BoardUnit::Mil;
    QTest::newRow("just under 0.3, the size") << Pair(0.2999) << 2000.0 << S(0.2999) << BoardUnit::Mil;
    QTest::newRow("0.3 is millimetres") << Pair(0.3) << 2000.0 << S(0.3) << BoardUnit::Millimetre;
    QTest::newRow("6.35 is millimetres") << Pair(6.35) << 2000.0 << S(6.35) << BoardUnit::Millimetre;
    QTest::newRow("just over 6.35, the size") << Pair(6.3501) << 50.0 << S(6.3501) << BoardUnit::Inch;
    QTest::newRow("just under 12, the size") << Pair(11.999) << 50.0 << S(11.999) << BoardUnit::Inch;
    QTest::newRow("12 is mils") << Pair(12) << 50.0 << S(12.0) << BoardUnit::Mil;
    QTest::newRow("250 is mils") << Pair(250) << 50.0 << S(250.0) << BoardUnit::Mil;
    QTest::newRow("just over 250, the size") << Pair(250.01) << 50.0 << S() << BoardUnit::Inch;
    QTest::newRow("no place, the size") << std::vector<FilePlace>{} << 100.0 << S() << BoardUnit::Millimetre;
    QTest::newRow("one place, the size") << std::vector<FilePlace>{{1, 1}} << 100.0 << S() << BoardUnit::Millimetre;
    QTest::newRow("three pins on one place are one place")
        << std::vector<FilePlace>{{1, 1}, {1, 1}, {1, 1}} << 100.0 << S() << BoardUnit::Millimetre;
    // Counted each, the five at 10 would make the median 10 (or 0): a unit of neither.
    QTest::newRow("pins on one place count once")
        << std::vector<FilePlace>{{0, 0}, {10, 0}, {10, 0}, {0.1, 0}, {10, 0}, {20, 0}, {10, 0}, {10, 0}}
        << 2000.0 << S(0.1) << BoardUnit::Inch;
    // 0.1, 0.1, 0.5, 0.5: the lower of the two in the middle.
    QTest::newRow("the lower median") << std::vector<FilePlace>{{0, 0}, {0.1, 0}, {100, 0}, {100.5, 0}} << 2000.0
                                      << S(0.1) << BoardUnit::Inch;
    // 0.2 across and 0.2 up is 0.283 away: neither inches nor millimetres.
    QTest::newRow("distances as the crow flies")
        << std::vector<FilePlace>{{0, 0}, {0.2, 0.2}} << 2000.0 << S(std::sqrt(0.2 * 0.2 + 0.2 * 0.2)) << BoardUnit::Mil;
    // Places spread evenly stand farther apart than the cells that would hold one each.
    std::vector<FilePlace> grid;
    for (int i = 0; i < 100; ++i)
        grid.push_back({5.0 * (i % 10), 5.0 * (i / 10)});
    QTest::newRow("a grid of 5 on a board of 45") << grid << 45.0 << S(5.0) << BoardUnit::Millimetre;
}

void CheckUnitsTest::unitFromThePins()
{
    QFETCH(std::vector<FilePlace>, places);
    QFETCH(double, size);
    QFETCH(std::optional<double>, spacing);
    QFETCH(BoardUnit, unit);
    QCOMPARE(PinSpacing(places, 250), spacing);
    QCOMPARE(GuessBoardUnit(places, size, size / 2), unit);
}

void CheckUnitsTest::spacingAsPairByPair_data()
{
    QTest::addColumn<quint32>("seed");
    // Many, small: a place whose nearest lies in a cell the grid forgets shows in some.
    for (quint32 seed = 1; seed <= 50; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

// Places in tight clusters, in rows and strewn far apart, with repeats: the grid finds each
// place's nearest whatever the cells it falls in.
void CheckUnitsTest::spacingAsPairByPair()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    std::vector<FilePlace> places;
    const int clusters = 1 + int(random.bounded(6));
    for (int c = 0; c < clusters; ++c) {
        const double x = random.bounded(1000.0), y = random.bounded(seed % 2 ? 1000.0 : 3.0);
        const double spread = std::pow(10.0, random.bounded(4.0) - 2);
        const int count = 1 + int(random.bounded(200));
        for (int k = 0; k < count; ++k) {
            if (k % 3 == 0)
                places.push_back({x + spread * (k % 17), y}); // a row
            else
                places.push_back({x + random.bounded(spread), y + random.bounded(spread)});
            if (random.bounded(8) == 0)
                places.push_back(places.back());
        }
    }
    std::shuffle(places.begin(), places.end(), std::mt19937(seed));
    const std::optional<double> expected = SpacingPairByPair(places);
    QCOMPARE(PinSpacing(places, INFINITY), expected);
}

void CheckUnitsTest::lengthsConvertExactly_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<BoardUnit>("from");
    QTest::addColumn<BoardUnit>("to");
    QTest::addColumn<double>("expected");
    // Each expected value is the double nearest the exact result: no rounding noise.
    QTest::newRow("0.1 inch in mm") << 0.1 << BoardUnit::Inch << BoardUnit::Millimetre << 2.54;
    QTest::newRow("0.01 inch in mm") << 0.01 << BoardUnit::Inch << BoardUnit::Millimetre << 0.254;
    QTest::newRow("0.1 inch in mils") << 0.1 << BoardUnit::Inch << BoardUnit::Mil << 100.0;
    QTest::newRow("1.27 mm in mils") << 1.27 << BoardUnit::Millimetre << BoardUnit::Mil << 50.0;
    QTest::newRow("1.27 mm in inches") << 1.27 << BoardUnit::Millimetre << BoardUnit::Inch << 0.05;
    QTest::newRow("2.54 mm in inches") << 2.54 << BoardUnit::Millimetre << BoardUnit::Inch << 0.1;
    QTest::newRow("39 mils in mm") << 39.0 << BoardUnit::Mil << BoardUnit::Millimetre << 0.9906;
    QTest::newRow("a third stays a third") << 1.0 / 3 << BoardUnit::Inch << BoardUnit::Inch << 1.0 / 3;
}

void CheckUnitsTest::lengthsConvertExactly()
{
    QFETCH(double, value);
    QFETCH(BoardUnit, from);
    QFETCH(BoardUnit, to);
    QFETCH(double, expected);
    // To the last bit: QCOMPARE would allow a little.
    const double converted = ConvertLength(value, from, to);
    QVERIFY2(converted == expected, qPrintable(QString::number(converted, 'g', 17)));
    // And the same length written in digits, as a type gives it.
    if (from != to) {
        const double fromDigits = ConvertDecimal(QString::number(value, 'g', 15), from, to);
        QVERIFY2(fromDigits == expected, qPrintable(QString::number(fromDigits, 'g', 17)));
    }
}

QTEST_MAIN(CheckUnitsTest)
#include "check_units_test.moc"

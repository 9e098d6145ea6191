// SPDX-License-Identifier: GPL-3.0-or-later
// What the check reads a length from: the probe size in a nail's type text, the board unit
// guessed from the board's size, and lengths carried from one unit to another exactly.
#include "fixture_check/board_unit.h"
#include "fixture_check/probe_size.h"
#include <QTest>
#include <optional>

Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(BoardUnit)

class CheckUnitsTest : public QObject
{
    Q_OBJECT
private slots:
    void probeSizeOfType_data();
    void probeSizeOfType();
    void guessedUnit_data();
    void guessedUnit();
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

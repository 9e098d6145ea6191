// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions a board file's values go through on their way into the model.
#include "board/board_conversions.h"
#include <QTest>
#include <cmath>
#include <limits>

// Table-driven checks of five conversion functions that take a QVariant and return an optional.
// For each function a data slot fills a table of named inputs and expected results, and the slot
// sharing its name without the _data suffix fetches one row at a time and makes a single
// comparison. An empty optional is the shared way of saying that a value could not be converted,
// so refusals are compared just like results. The constants for null, infinity, NaN and the empty
// optionals are shared by the tables; no other state passes between rows.
Q_DECLARE_METATYPE(std::optional<int16_t>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// A default-constructed QVariant holds no type at all. That makes it different from a QVariant
// holding an empty string, which ToGroup and ToText convert to a value while they refuse this one.
const QVariant Null{};
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Typed empties, so that the row's stream operator stores the same type its "expected" column was
// declared with.
const std::optional<int16_t> NoWhole;
const std::optional<double> NoNumber;
} // namespace

// Qt Test runs the private slots as tests and pairs each with its _data slot by name, so renaming
// one half of a pair means renaming the other.
class BoardConversionsTest : public QObject
{
    Q_OBJECT
private slots:
    void int16_data();
    void int16();
    void group_data();
    void group();
    void number_data();
    void number();
    void numberThroughText_data();
    void numberThroughText();
    void text_data();
    void text();
};

void BoardConversionsTest::int16_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<std::optional<int16_t>>("expected");
    QTest::newRow("2.5 rounds down to the even 2") << QVariant(2.5) << std::optional<int16_t>(2);
    QTest::newRow("3.5 rounds up to the even 4") << QVariant(3.5) << std::optional<int16_t>(4);
    QTest::newRow("-2.5 rounds to -2") << QVariant(-2.5) << std::optional<int16_t>(-2);
    QTest::newRow("2.6 rounds to 3") << QVariant(2.6) << std::optional<int16_t>(3);
    QTest::newRow("an integer stays") << QVariant(qlonglong(17)) << std::optional<int16_t>(17);
    QTest::newRow("the top of the range") << QVariant(qlonglong(32767)) << std::optional<int16_t>(32767);
    QTest::newRow("the bottom of the range") << QVariant(-32768.0) << std::optional<int16_t>(-32768);
    QTest::newRow("32767.5 rounds to 32768, out of range") << QVariant(32767.5) << NoWhole;
    QTest::newRow("-32768.5 rounds to -32768") << QVariant(-32768.5) << std::optional<int16_t>(-32768);
    QTest::newRow("40000 is out of range") << QVariant(qlonglong(40000)) << NoWhole;
    // Blanks around a number are tolerated and text is rounded by the same rule as a double: "4.5"
    // gives 4. The whole text has to be a number, though, so "12a" is refused here where ToGroup
    // would take its 12.
    QTest::newRow("numeric text") << QVariant(QStringLiteral(" 12 ")) << std::optional<int16_t>(12);
    QTest::newRow("numeric text with a half") << QVariant(QStringLiteral("4.5")) << std::optional<int16_t>(4);
    QTest::newRow("text that is no number") << QVariant(QStringLiteral("12a")) << NoWhole;
    QTest::newRow("empty text") << QVariant(QString()) << NoWhole;
    QTest::newRow("null") << Null << NoWhole;
    QTest::newRow("NaN") << QVariant(NaN) << NoWhole;
    QTest::newRow("infinity") << QVariant(Inf) << NoWhole;
}

void BoardConversionsTest::int16()
{
    QFETCH(QVariant, value);
    QFETCH(std::optional<int16_t>, expected);
    QCOMPARE(ToInt16(value), expected);
}

// ToGroup reads the longest leading number of a text and ignores the rest, then rounds halves to
// even. Text with no leading number gives 0 instead of a refusal; only null and numbers outside 16
// bits come back empty.
void BoardConversionsTest::group_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<std::optional<int16_t>>("expected");
    QTest::newRow("a number followed by letters")
        << QVariant(QStringLiteral("12abc")) << std::optional<int16_t>(12);
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << std::optional<int16_t>(0);
    QTest::newRow("letters only") << QVariant(QStringLiteral("abc")) << std::optional<int16_t>(0);
    QTest::newRow("leading blanks") << QVariant(QStringLiteral("  7 holes")) << std::optional<int16_t>(7);
    // The number read is -3.5, which lies halfway between -4 and -3 and goes to the even -4.
    QTest::newRow("a sign and a half") << QVariant(QStringLiteral("-3.5x")) << std::optional<int16_t>(-4);
    QTest::newRow("2.5 halves to even") << QVariant(QStringLiteral("2.5")) << std::optional<int16_t>(2);
    QTest::newRow("a second point ends the number")
        << QVariant(QStringLiteral("1.5.2")) << std::optional<int16_t>(2);
    QTest::newRow("an exponent continues it")
        << QVariant(QStringLiteral("1e3x")) << std::optional<int16_t>(1000);
    QTest::newRow("an exponent without digits does not")
        << QVariant(QStringLiteral("3e")) << std::optional<int16_t>(3);
    // The double is first written as the text "5" and then parsed like any other text.
    QTest::newRow("a numeric value through its text") << QVariant(5.0) << std::optional<int16_t>(5);
    QTest::newRow("out of range") << QVariant(QStringLiteral("40000")) << NoWhole;
    QTest::newRow("far out of range") << QVariant(QStringLiteral("1e999")) << NoWhole;
    QTest::newRow("null") << Null << NoWhole;
}

void BoardConversionsTest::group()
{
    QFETCH(QVariant, value);
    QFETCH(std::optional<int16_t>, expected);
    QCOMPARE(ToGroup(value), expected);
}

// ToNumber accepts finite values only. Text must be a number from end to end apart from
// surrounding blanks, and the decimal sign is a point, so "1,5" is refused and not cut to 1.
void BoardConversionsTest::number_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<std::optional<double>>("expected");
    QTest::newRow("a double") << QVariant(12.25) << std::optional<double>(12.25);
    QTest::newRow("an integer") << QVariant(qlonglong(-3)) << std::optional<double>(-3);
    QTest::newRow("numeric text") << QVariant(QStringLiteral("1.5e2")) << std::optional<double>(150);
    QTest::newRow("numeric text with blanks")
        << QVariant(QStringLiteral(" -0.5 ")) << std::optional<double>(-0.5);
    QTest::newRow("text with a decimal comma") << QVariant(QStringLiteral("1,5")) << NoNumber;
    QTest::newRow("other text") << QVariant(QStringLiteral("wide")) << NoNumber;
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << NoNumber;
    QTest::newRow("null") << Null << NoNumber;
    QTest::newRow("NaN") << QVariant(NaN) << NoNumber;
    QTest::newRow("infinity") << QVariant(Inf) << NoNumber;
    QTest::newRow("minus infinity") << QVariant(-Inf) << NoNumber;
    // Words that some parsers accept as numbers have to be refused too, or a non-finite value
    // could enter as text although the double form is turned away.
    QTest::newRow("infinity as text") << QVariant(QStringLiteral("inf")) << NoNumber;
    QTest::newRow("NaN as text") << QVariant(QStringLiteral("nan")) << NoNumber;
    QTest::newRow("a text too large for a double") << QVariant(QStringLiteral("1e999")) << NoNumber;
}

void BoardConversionsTest::number()
{
    QFETCH(QVariant, value);
    QFETCH(std::optional<double>, expected);
    QCOMPARE(ToNumber(value), expected);
}

// Unlike ToNumber, this conversion writes a number with 15 significant digits and parses that text
// again. The widened 0.1f, about 0.10000000149011612, therefore comes back as 0.100000001490116.
void BoardConversionsTest::numberThroughText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<std::optional<double>>("expected");
    QTest::newRow("a text") << QVariant(QStringLiteral("0.125")) << std::optional<double>(0.125);
    QTest::newRow("a whole number") << QVariant(qlonglong(3)) << std::optional<double>(3);
    // Read back from 15 digits, a single's widened 0.1 becomes the double 0.1.
    QTest::newRow("a widened single through its text")
        << QVariant(double(0.1f)) << std::optional<double>(0.100000001490116);
    // In double arithmetic the sum is 0.30000000000000004. Its last digit falls beyond the 15
    // kept, so the result is the double nearest 0.3. The optionals are compared with ==, so even
    // that tiny difference would show.
    QTest::newRow("0.1 + 0.2 through its text") << QVariant(0.1 + 0.2) << std::optional<double>(0.3);
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << NoNumber;
    QTest::newRow("other text") << QVariant(QStringLiteral("round")) << NoNumber;
    QTest::newRow("null") << Null << NoNumber;
    QTest::newRow("infinity") << QVariant(Inf) << NoNumber;
}

void BoardConversionsTest::numberThroughText()
{
    QFETCH(QVariant, value);
    QFETCH(std::optional<double>, expected);
    QCOMPARE(ToNumberThroughText(value), expected);
}

// ToText leaves text untouched, blanks included, and keeps an empty text distinct from null.
// Numbers get at most 15 significant digits without trailing zeros, and a large one takes an
// exponent with a capital E and a sign.
void BoardConversionsTest::text_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<std::optional<QString>>("expected");
    QTest::newRow("text stays as it is")
        << QVariant(QStringLiteral(" U1 ")) << std::optional<QString>(QStringLiteral(" U1 "));
    QTest::newRow("empty text is a text")
        << QVariant(QStringLiteral("")) << std::optional<QString>(QStringLiteral(""));
    QTest::newRow("a whole number") << QVariant(qlonglong(42))
                                    << std::optional<QString>(QStringLiteral("42"));
    QTest::newRow("a whole double") << QVariant(7.0) << std::optional<QString>(QStringLiteral("7"));
    QTest::newRow("a fraction") << QVariant(2.5) << std::optional<QString>(QStringLiteral("2.5"));
    QTest::newRow("15 significant digits")
        << QVariant(1.0 / 3) << std::optional<QString>(QStringLiteral("0.333333333333333"));
    QTest::newRow("a large number") << QVariant(1e20) << std::optional<QString>(QStringLiteral("1E+20"));
    QTest::newRow("null") << Null << std::optional<QString>();
}

void BoardConversionsTest::text()
{
    QFETCH(QVariant, value);
    QFETCH(std::optional<QString>, expected);
    QCOMPARE(ToText(value), expected);
}

QTEST_GUILESS_MAIN(BoardConversionsTest)
#include "tst_board_conversions.moc"

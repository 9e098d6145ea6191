// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_conversions.h"
#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// Turns values read from a board file into numbers, texts and 16-bit integers, or into nothing
// when they do not fit. Each value is sorted by its stored type as text, integer or floating.
// ToNumber uses a stored number directly, while ToNumberThroughText and ToGroup go by way of
// ValueText, which keeps at most 15 significant digits of a floating value. RoundHalfEven makes
// the range check for both 16-bit conversions.
bool IsText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

// Bool counts as an integer here, so callers that want true as -1 must test for Bool before using
// the number.
bool IsInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsFloating(const QVariant& value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// The C locale, so a board reads the same on every machine; no thousands separators.
const QLocale& NumberLocale()
{
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    return locale;
}

std::optional<double> Finite(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

// A whole text that reads as a number, blanks round it allowed.
std::optional<double> ParseNumberText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = NumberLocale().toDouble(trimmed, &ok);
    if (!ok)
        return std::nullopt;
    return Finite(v);
}

// The longest number at the start of a text: blanks, a sign, digits, a decimal point,
// digits, and an exponent when digits follow it. No digits at all reads as 0.
double LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    while (i < n && text[i].isSpace())
        ++i;
    QString number;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        number += text[i++];
    bool digits = false;
    while (isDigit(i)) {
        number += text[i++];
        digits = true;
    }
    if (i < n && text[i] == u'.') {
        number += text[i++];
        while (isDigit(i)) {
            number += text[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0;
    // The exponent is gathered apart and joined only when it has digits: "12e+" gives 12, while
    // "1.5D3x" gives 1500, the D being written as e.
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        qsizetype k = i + 1;
        QString exponent = QStringLiteral("e");
        if (k < n && (text[k] == u'+' || text[k] == u'-'))
            exponent += text[k++];
        if (isDigit(k)) {
            while (isDigit(k))
                exponent += text[k++];
            number += exponent;
        }
    }
    bool ok = false;
    const double v = NumberLocale().toDouble(number, &ok);
    // A run of digits too long for a double reads as infinity and is refused later.
    return ok ? v : std::numeric_limits<double>::infinity();
}

} // namespace

QString NumberText(double value)
{
    // Whole numbers below 1e15 fit an int64 exactly and print without an exponent: 1200.0 gives
    // 1200. From 1e15 on, the code below prints 1E+15.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<int64_t>(value));
    QString text = QString::number(value, 'g', 15);
    return text.replace(u'e', u'E');
}

std::optional<QString> ValueText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    if (IsText(value))
        return value.toString();
    // True is written as -1, and ToNumber gives the same, so both ways of reading a Bool agree.
    if (IsInteger(value))
        return value.typeId() == QMetaType::Bool ? QString::number(value.toBool() ? -1 : 0)
                                                 : value.toString();
    if (IsFloating(value))
        return NumberText(value.toDouble());
    return value.toString();
}

std::optional<double> ToNumber(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    if (IsText(value))
        return ParseNumberText(value.toString());
    if (IsInteger(value))
        return value.typeId() == QMetaType::Bool ? (value.toBool() ? -1.0 : 0.0) : value.toDouble();
    if (IsFloating(value))
        return Finite(value.toDouble());
    // Other types, such as dates, are refused here, though ValueText passes on whatever text they
    // have.
    return std::nullopt;
}

std::optional<double> ToNumberThroughText(const QVariant& value)
{
    // Through the text 0.30000000000000004 becomes 0.3, a rounding that ToNumber does not make.
    const std::optional<QString> text = ValueText(value);
    if (!text)
        return std::nullopt;
    return ParseNumberText(*text);
}

std::optional<int16_t> ToGroup(const QVariant& value)
{
    const std::optional<QString> text = ValueText(value);
    if (!text)
        return std::nullopt;
    // Trailing text is ignored: "2.5abc" gives 2 and "3.5" gives 4. 70000, or the infinity that
    // LeadingNumber returns for an overlong run, is out of range and refused.
    const std::optional<int64_t> group = RoundHalfEven(LeadingNumber(*text), INT16_MIN, INT16_MAX);
    if (!group)
        return std::nullopt;
    return static_cast<int16_t>(*group);
}

std::optional<int16_t> ToInt16(const QVariant& value)
{
    const std::optional<double> number = ToNumber(value);
    if (!number)
        return std::nullopt;
    const std::optional<int64_t> whole = RoundHalfEven(*number, INT16_MIN, INT16_MAX);
    if (!whole)
        return std::nullopt;
    return static_cast<int16_t>(*whole);
}

std::optional<QString> ToText(const QVariant& value)
{
    return ValueText(value);
}

std::optional<int64_t> RoundHalfEven(double value, int64_t low, int64_t high)
{
    // nearbyint follows the current rounding mode, which nothing here changes from
    // round-to-nearest-even.
    const double rounded = std::nearbyint(value);
    // The test is on the rounded value: for 16 bits 32767.4 passes, and 32767.5, which rounds to
    // 32768, does not. Written as a negation it also refuses NaN, and it must come before the
    // cast, which is undefined out of range.
    if (!(rounded >= static_cast<double>(low) && rounded <= static_cast<double>(high)))
        return std::nullopt;
    return static_cast<int64_t>(rounded);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/jet/jet_values.h"

#include "tools/jet/jet_bytes.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace jet {

// Turns loosely typed values into the bytes a column stores, and column types into their codes,
// lengths and names. EncodeValue leads the way: it lets the column type pick the conversion, which
// checks kind and range, and then stores the number low byte first or passes the text to
// EncodeText. A value that does not fit raises std::invalid_argument with a message that quotes
// it, and is not clipped or cut.
TypeCode CodeOf(JetType type)
{
    switch (type) {
    case JetType::Byte: return CodeByte;
    case JetType::Integer: return CodeInteger;
    case JetType::Long: return CodeLong;
    case JetType::Single: return CodeSingle;
    case JetType::Double: return CodeDouble;
    case JetType::Text: return CodeText;
    case JetType::Memo: return CodeMemo;
    }
    throw std::invalid_argument("unknown column type");
}

// Names the variable-length codes, so any code added later counts as fixed until it is listed
// here.
bool IsFixedLength(TypeCode code)
{
    return code != CodeText && code != CodeMemo && code != CodeBinary && code != CodeOle;
}

// Text counts two bytes a character even though EncodeText may store fewer: Text(50) gives 100.
// textChars matters for Text alone.
int StoredLength(TypeCode code, int textChars)
{
    switch (code) {
    case CodeByte: return 1;
    case CodeInteger: return 2;
    case CodeLong:
    case CodeSingle: return 4;
    case CodeDouble:
    case CodeDateTime: return 8;
    case CodeText: return 2 * textChars;
    case CodeBinary: return 255;
    default: return 0;
    }
}

namespace {

// Being noreturn, it can stand at the end of a function that has to return a value.
[[noreturn]] void Refuse(const QString& why)
{
    throw std::invalid_argument(why.toStdString());
}

QString Quoted(const QVariant& value)
{
    QString text = value.toString();
    // Keeps messages short: a text of 41 characters shows its first 37 and three dots.
    if (text.size() > 40)
        text = text.left(37) + "...";
    return '"' + text + '"';
}

// Bool is not listed, so number and text columns alike refuse true and false.
bool IsNumberVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// JSON has no NaN or infinity, so descriptions write them as words.
std::optional<double> SpecialNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare("NaN", Qt::CaseInsensitive) == 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (t.compare("Infinity", Qt::CaseInsensitive) == 0 || t.compare("+Infinity", Qt::CaseInsensitive) == 0)
        return std::numeric_limits<double>::infinity();
    if (t.compare("-Infinity", Qt::CaseInsensitive) == 0)
        return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

double NumberOf(const QVariant& value, JetType type)
{
    if (IsNumberVariant(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (auto special = SpecialNumber(text))
            return *special;
        bool ok = false;
        // The C locale makes "1.5" read the same whatever the system's own settings are.
        const double number = QLocale::c().toDouble(text.trimmed(), &ok);
        if (ok)
            return number;
        Refuse(QString("text %1 is not a number for a %2 column").arg(Quoted(value), JetTypeName(type)));
    }
    Refuse(QString("value %1 of kind %2 cannot be stored in a %3 column")
               .arg(Quoted(value), QString::fromLatin1(value.typeName()), JetTypeName(type)));
}

int64_t WholeNumberOf(const QVariant& value, JetType type, int64_t low, int64_t high)
{
    // Compares as integers, without the detour through double, which is exact only up to 2^53.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
        const qlonglong n = value.toLongLong();
        if (n < low || n > high)
            Refuse(QString("%1 is outside %2 to %3 for a %4 column").arg(n).arg(low).arg(high).arg(JetTypeName(type)));
        return n;
    }
    const double number = NumberOf(value, type);
    // Refuses 2.5, NaN and the infinities, while the text "3.0" passes as 3.
    if (!std::isfinite(number) || number != std::floor(number))
        Refuse(QString("%1 is not a whole number for a %2 column").arg(Quoted(value), JetTypeName(type)));
    // Has to come before the cast below, which is undefined for a double outside the range of
    // int64_t.
    if (number < double(low) || number > double(high))
        Refuse(QString("%1 is outside %2 to %3 for a %4 column").arg(Quoted(value)).arg(low).arg(high).arg(JetTypeName(type)));
    return int64_t(number);
}

QString TextOf(const QVariant& value, JetType type)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    // Must follow the test for Double and Float, which this one accepts as well; toLongLong would
    // drop their fraction.
    if (IsNumberVariant(value))
        return QString::number(value.toLongLong());
    Refuse(QString("value %1 of kind %2 cannot be stored in a %3 column")
               .arg(Quoted(value), QString::fromLatin1(value.typeName()), JetTypeName(type)));
}

// The caller's store function must write no more than size bytes, as nothing limits it here.
QByteArray Fixed(int size, auto store)
{
    QByteArray bytes(size, '\0');
    store(reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

} // namespace

QByteArray EncodeText(const QString& text)
{
    if (text.isEmpty())
        return {};
    // A zero character rules out the short form, where a zero byte means a switch of mode. "Net"
    // becomes FF FE 4E 65 74.
    bool oneByte = true;
    for (QChar c : text)
        oneByte = oneByte && c.unicode() >= 1 && c.unicode() <= 0xFF;
    QByteArray bytes;
    if (oneByte) {
        // Compressed form: a marker, then one byte a character.
        bytes.reserve(text.size() + 2);
        bytes.append(char(0xFF)).append(char(0xFE));
        for (QChar c : text)
            bytes.append(char(c.unicode()));
        return bytes;
    }
    // Stored low byte first, U+FEFF is FF FE, the same two bytes as the marker.
    const bool startsWithMarker = text.front().unicode() == 0xFEFF;
    if (startsWithMarker) {
        // Plain UCS-2 would begin with the compression marker itself, so open the compressed
        // form and switch it straight to two-byte characters; a zero low byte would switch back.
        for (QChar c : text)
            if ((c.unicode() & 0xFF) == 0)
                Refuse("text that starts with U+FEFF and holds a character whose low byte is zero cannot be stored");
        bytes.append(char(0xFF)).append(char(0xFE)).append('\0');
    }
    bytes.reserve(bytes.size() + 2 * text.size());
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

std::optional<QByteArray> EncodeValue(const QVariant& value, JetType type, int textChars)
{
    // No value at all is the answer for null, which keeps it apart from an empty text, encoded as
    // zero bytes.
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    switch (type) {
    case JetType::Byte: {
        const auto n = WholeNumberOf(value, type, 0, 255);
        return QByteArray(1, char(uint8_t(n)));
    }
    case JetType::Integer: {
        const auto n = WholeNumberOf(value, type, -32768, 32767);
        // The conversion wraps negative numbers to two's complement: -2 is stored as FE FF.
        return Fixed(2, [n](uint8_t* at) { PutU16(at, uint32_t(n)); });
    }
    case JetType::Long: {
        const auto n = WholeNumberOf(value, type, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        return Fixed(4, [n](uint8_t* at) { PutU32(at, uint32_t(n)); });
    }
    case JetType::Single: {
        const double number = NumberOf(value, type);
        // NaN and infinity pass on purpose, since a float can hold them; a finite number beyond
        // its range cannot be converted.
        if (std::isfinite(number) && std::fabs(number) > double(std::numeric_limits<float>::max()))
            Refuse(QString("%1 is too large for a Single column").arg(Quoted(value)));
        return Fixed(4, [number](uint8_t* at) { PutF32(at, float(number)); });
    }
    case JetType::Double: {
        const double number = NumberOf(value, type);
        return Fixed(8, [number](uint8_t* at) { PutF64(at, number); });
    }
    case JetType::Text: {
        const QString text = TextOf(value, type);
        // The size counts UTF-16 units, so a character beyond U+FFFF uses up two. Numbers are
        // measured by their written form.
        if (text.size() > textChars)
            Refuse(QString("text of %1 characters does not fit Text(%2): %3").arg(text.size()).arg(textChars).arg(Quoted(text)));
        return EncodeText(text);
    }
    case JetType::Memo:
        return EncodeText(TextOf(value, type));
    }
    Refuse("unknown column type");
}

} // namespace jet

// ParseJetType compares against these same words, so changing one changes which names are accepted
// as well as the messages.
QString JetTypeName(JetType type)
{
    switch (type) {
    case JetType::Byte: return "Byte";
    case JetType::Integer: return "Integer";
    case JetType::Long: return "Long";
    case JetType::Single: return "Single";
    case JetType::Double: return "Double";
    case JetType::Text: return "Text";
    case JetType::Memo: return "Memo";
    }
    return "?";
}

// Ignores case and outer spaces, so " text " gives Text. With an unknown name, type keeps its old
// value.
bool ParseJetType(const QString& name, JetType& type)
{
    // A new type has to be added to this list too, or its name will not be recognised.
    for (JetType t : {JetType::Byte, JetType::Integer, JetType::Long, JetType::Single, JetType::Double, JetType::Text, JetType::Memo}) {
        if (JetTypeName(t).compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            type = t;
            return true;
        }
    }
    return false;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a value read from a board file becomes a field of the model. Each conversion gives
// nothing when the value cannot be converted; the loader says where that happened.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

// The text form of a number: integers in decimal, other numbers to 15 significant
// digits, as a board file's own tools print them.
QString NumberText(double value);
// The text form of any value read from a board file; a null value has none.
std::optional<QString> ValueText(const QVariant& value);

// A number, or a text that reads as one. Null, other texts and values that are not
// finite are refused: no later arithmetic could make sense of them.
std::optional<double> ToNumber(const QVariant& value);
// The value's text form read as a finite number (the outline's r).
std::optional<double> ToNumberThroughText(const QVariant& value);
// The leading number of the value's text form (none reads as 0), rounded halves to even
// into 16 bits (the outline's Group).
std::optional<int16_t> ToGroup(const QVariant& value);
// A number or numeric text rounded halves to even into 16 bits (Pin, Layer).
std::optional<int16_t> ToInt16(const QVariant& value);
// The value's text form; null is refused.
std::optional<QString> ToText(const QVariant& value);

// Rounds to the nearest whole number, halves to even, into the range [low, high];
// nothing when the value lies outside it or is not a number.
std::optional<int64_t> RoundHalfEven(double value, int64_t low, int64_t high);

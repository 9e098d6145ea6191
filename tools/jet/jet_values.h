// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns a cell's QVariant into the bytes a row stores for its column, or explains why it cannot.

#include "tools/jet/jet_writer.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace jet {

// Column type codes as they appear in a table definition.
enum TypeCode : uint8_t {
    CodeByte = 0x02,
    CodeInteger = 0x03,
    CodeLong = 0x04,
    CodeSingle = 0x06,
    CodeDouble = 0x07,
    CodeDateTime = 0x08,
    CodeBinary = 0x09,
    CodeText = 0x0A,
    CodeOle = 0x0B,
    CodeMemo = 0x0C,
};

TypeCode CodeOf(JetType type);
bool IsFixedLength(TypeCode code);
// Bytes a fixed-length column takes in every row; the declared byte length for Text.
int StoredLength(TypeCode code, int textChars);

// The stored bytes of a non-null value; nullopt for a null one. Throws std::invalid_argument
// with a sentence about the value (no table or row: the caller adds those).
std::optional<QByteArray> EncodeValue(const QVariant& value, JetType type, int textChars);

// Text as Jet 4 keeps it: the compressed form when every character fits in one byte,
// UCS-2 otherwise. Throws std::invalid_argument for text that neither form can carry.
QByteArray EncodeText(const QString& text);

} // namespace jet

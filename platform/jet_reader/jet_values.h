// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns one cracked field of a Jet row into a value of the reader's stream.
#include "platform/reader_protocol.h"
#include "platform/jet_reader/libmdb.h"
#include <string>

// Number for the numeric types (Boolean included), Text for everything else.
reader_protocol::ColumnKind KindOfColumn(const MdbColumn& column);

// Appends the field's tagged value to out. The field's bytes are in mdb->pg_buf.
// Throws std::runtime_error when the field does not fit its column's type.
void PutFieldValue(std::string& out, MdbHandle* mdb, const MdbColumn& column, const MdbField& field);

// Replaces every byte sequence that is not UTF-8 with U+FFFD, so the viewer only ever
// sees valid text.
std::string ValidUtf8(std::string_view bytes);
void AppendValidUtf8(std::string& out, std::string_view bytes);
// A Text value of the bytes made valid so, appended to out without a copy between.
void PutValidTextValue(std::string& out, std::string_view bytes);

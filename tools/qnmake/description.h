// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JSON form of a set of tables, read by qnmake and written by its generator.

#include "tools/jet/jet_writer.h"

#include <QByteArray>

#include <vector>

// Throws std::runtime_error naming the table, row and column at fault.
std::vector<JetTable> ParseDescription(const QByteArray& json);
QByteArray DescribeTables(const std::vector<JetTable>& tables);

// The text shown by qnmake --help: the form of a description.
extern const char* const DescriptionHelp;

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps what a reader stream hands over, for tests to look at.
#include "platform/reader_stream.h"

struct CollectedTable {
    QString name;
    std::vector<ReaderColumn> columns;
    std::vector<std::vector<QVariant>> rows;
};

class CollectingSink : public ReaderSink
{
public:
    void BeginTable(const QString& name, const std::vector<ReaderColumn>& columns) override
    {
        tables.push_back({name, columns, {}});
    }
    void AddRow(const std::vector<ReaderValue>& values) override
    {
        std::vector<QVariant>& row = tables.back().rows.emplace_back();
        for (const ReaderValue& value : values)
            row.push_back(value.ToVariant());
    }

    std::vector<CollectedTable> tables;
};

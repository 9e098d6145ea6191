#pragma once
// Keeps what a reader stream hands over, for tests to look at.
#include "platform/reader_stream.h"

struct CollectedTable {
    QString name;
    std::vector<ReaderColumn> columns;
    std::vector<std::vector<QVariant>> rows;
};

class CollectingSink : public ReaderSink {
public:
    void BeginTable(const QString& name, const std::vector<ReaderColumn>& columns) override
    {
        tables.push_back({name, columns, {}});
    }
    void AddRow(const std::vector<QVariant>& values) override { tables.back().rows.push_back(values); }

    std::vector<CollectedTable> tables;
};

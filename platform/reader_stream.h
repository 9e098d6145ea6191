#pragma once
// Checks the reader helper's stream strictly and hands its tables to a sink.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

struct ReaderColumn {
    QString name;
    bool isText = false;
};

// Receives the tables in stream order. Values are a null QVariant, qlonglong, double or
// QString; a row always holds one value per column.
class ReaderSink {
public:
    virtual ~ReaderSink() = default;
    virtual void BeginTable(const QString& name, const std::vector<ReaderColumn>& columns) = 0;
    virtual void AddRow(const std::vector<QVariant>& values) = 0;
};

// Limits on what a well-formed stream may hold; anything beyond is damage.
struct ReaderStreamLimits {
    int maxTables = 16;
    int maxColumns = 255;
    qint64 maxTextBytes = qint64(16) << 20;
};

// Throws LoadError naming path when the stream is truncated or malformed, or when it
// ends with the helper's own report of a failure (a missing file, a damaged one...).
void DecodeReaderStream(const QByteArray& stream, const QString& path, ReaderSink& sink,
                        const ReaderStreamLimits& limits = {});

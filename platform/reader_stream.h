// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks the reader helper's stream strictly and hands its tables to a sink.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

struct ReaderColumn {
    QString name;
    bool isText = false;
};

// One value of a row as the stream holds it. A text is checked UTF-8 and points into the
// stream: it lives only as long as the AddRow call that hands it over.
struct ReaderValue {
    enum class Kind : uint8_t { Null, Integer, Double, Text };
    Kind kind = Kind::Null;
    int64_t integer = 0;
    double number = 0;
    std::string_view text;

    // A null QVariant, qlonglong, double or QString.
    QVariant ToVariant() const;
};

// Receives the tables in stream order; a row always holds one value per column.
class ReaderSink
{
public:
    virtual ~ReaderSink() = default;
    virtual void BeginTable(const QString& name, const std::vector<ReaderColumn>& columns) = 0;
    virtual void AddRow(const std::vector<ReaderValue>& values) = 0;
};

// How far the helper has read: data pages of the tables scanned, of all they list (0 of
// 0 until it has counted them).
struct PagesRead {
    uint32_t read = 0;
    uint32_t total = 0;
    bool operator==(const PagesRead&) const = default;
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

// The same check, on the stream piece by piece as it arrives, so a caller can store the
// tables while the helper is still reading. Feed throws as soon as what it has seen is
// wrong; Finish throws when the stream stopped short of its end.
class ReaderStreamDecoder
{
public:
    ReaderStreamDecoder(const QString& path, ReaderSink& sink, const ReaderStreamLimits& limits = {});
    ~ReaderStreamDecoder();
    ReaderStreamDecoder(const ReaderStreamDecoder&) = delete;
    ReaderStreamDecoder& operator=(const ReaderStreamDecoder&) = delete;

    void Feed(QByteArrayView bytes);
    void Finish();
    // The helper's last word on its pages.
    PagesRead Pages() const;
    // The unit the file states its places in ("inch", "mm" or "mil"); empty when it does
    // not say.
    QString FileUnit() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

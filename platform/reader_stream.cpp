// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/reader_stream.h"

#include "platform/reader_errors.h"
#include "platform/reader_protocol.h"

#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using namespace reader_protocol;

// Reads little-endian fields from a span, throwing on any read past its end.
class Cursor
{
public:
    // Data and path are borrowed, not copied: both must outlive the cursor.
    Cursor(const char* data, qint64 size, const QString& path) : data_(data), size_(size), path_(path) {}

    bool AtEnd() const { return position_ == size_; }
    qint64 Remaining() const { return size_ - position_; }

    const char* Take(qint64 count)
    {
        // Compared with what remains, not by adding to the position, so a huge count cannot
        // overflow. The position moves only after the check and so stays within the span.
        if (count < 0 || count > Remaining())
            throw Damaged(QStringLiteral("the reader's output ends early"));
        const char* at = data_ + position_;
        position_ += count;
        return at;
    }
    uint8_t U8() { return uint8_t(*Take(1)); }
    uint32_t U32()
    {
        // Read as unsigned bytes: a signed char of 0xff would widen to all ones and spoil the
        // higher bytes.
        const auto* b = reinterpret_cast<const unsigned char*>(Take(4));
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    uint64_t U64()
    {
        // The low half is read in a statement of its own, because C++ does not fix which operand
        // of | is evaluated first.
        const uint64_t low = U32();
        return low | uint64_t(U32()) << 32;
    }
    // The bytes of a text, checked to be UTF-8.
    std::string_view Utf8(qint64 maxBytes)
    {
        // The limit counts bytes, not characters, and is checked before the bytes are taken.
        const uint32_t length = U32();
        if (length > maxBytes)
            throw Damaged(QStringLiteral("a text in the reader's output is too long"));
        const char* bytes = Take(length);
        // Nearly every text of a board is ASCII, which needs no check beyond its bytes,
        // looked at eight at a time.
        uint64_t high = 0;
        uint32_t i = 0;
        for (; i + 8 <= length; i += 8) {
            uint64_t word;
            // Copied rather than read through a pointer, since a text may start at any address.
            std::memcpy(&word, bytes + i, sizeof word);
            high |= word;
        }
        // The bytes left over: a text of 11 takes one word of eight and then three single bytes.
        for (; i < length; ++i)
            high |= uint8_t(bytes[i]);
        // An ASCII byte has its top bit clear, so a set bit here means that at least one byte is
        // not ASCII. Only then is the text decoded, and only to find errors; the decoded string is
        // dropped.
        if (high & 0x8080808080808080u) {
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString text = decoder(QByteArrayView(bytes, length));
            if (decoder.hasError())
                throw Damaged(QStringLiteral("a text in the reader's output is not UTF-8"));
        }
        // The view points into the frame's own bytes and is good only as long as they are.
        return std::string_view(bytes, length);
    }
    QString Text(qint64 maxBytes)
    {
        const std::string_view bytes = Utf8(maxBytes);
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }

    LoadError Damaged(const QString& detail) const { return DamagedFileError(path_, detail); }

private:
    const char* data_;
    qint64 size_;
    qint64 position_ = 0;
    const QString& path_;
};

ReaderValue ReadValue(Cursor& in, const ReaderStreamLimits& limits)
{
    ReaderValue value;
    // An unknown tag matches no case and falls out of the switch to the throw below.
    switch (ValueTag(in.U8())) {
    case ValueTag::Null:
        return value;
    case ValueTag::Integer:
        value.kind = ReaderValue::Kind::Integer;
        value.integer = int64_t(in.U64());
        return value;
    case ValueTag::Double: {
        const uint64_t bits = in.U64();
        value.kind = ReaderValue::Kind::Double;
        // The bit pattern is copied as PutDouble took it, so the number arrives exactly, without
        // conversion.
        std::memcpy(&value.number, &bits, sizeof value.number);
        return value;
    }
    case ValueTag::Text:
        value.kind = ReaderValue::Kind::Text;
        // Not a copy: the value's text lies in the frame's payload.
        value.text = in.Utf8(limits.maxTextBytes);
        return value;
    }
    throw in.Damaged(QStringLiteral("the reader's output holds a value of no known kind"));
}

[[noreturn]] void ThrowFailure(Cursor& in, const QString& path)
{
    const auto reason = Reason(in.U8());
    // Read for every reason, even those whose sentence doesn't use it, so a cut-off failure frame
    // is reported as output that ends early.
    const QString message = in.Text(4096);
    switch (reason) {
    case Reason::Missing:
        throw ReaderError(path, QStringLiteral("the file does not exist"));
    case Reason::Permission:
        throw ReaderError(path, QStringLiteral("permission to read the file is denied"));
    case Reason::Usage:
        throw ReaderError(path, QStringLiteral("the reader program refused its arguments (%1)").arg(message));
    case Reason::TooLarge:
        throw TooLargeError(path, message);
    case Reason::Damaged:
    default:
        throw DamagedFileError(path, message);
    }
}

// A name SQL can spell: a zero character would end it early.
bool UsableName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QChar(u'\0'));
}

} // namespace

// Text is copied into a QString here, so the variant may outlive the frame's bytes. Null gives an
// invalid QVariant.
QVariant ReaderValue::ToVariant() const
{
    switch (kind) {
    case Kind::Integer:
        return QVariant(qlonglong(integer));
    case Kind::Double:
        return QVariant(number);
    case Kind::Text:
        return QVariant(QString::fromUtf8(text.data(), qsizetype(text.size())));
    case Kind::Null:
        break;
    }
    return QVariant();
}

// What the decoder keeps between pieces. Feed passes bytes to Consume, which cuts them into whole
// frames, and OnFrame checks each one and calls the sink for tables and rows. A row carries no
// column count of its own, so the order of frames matters: each row is read by the latest table's
// count.
struct ReaderStreamDecoder::State {
    State(const QString& p, ReaderSink& k, const ReaderStreamLimits& l) : path(p), sink(k), limits(l) {}

    LoadError Damaged(const QString& detail) const { return DamagedFileError(path, detail); }

    // One whole frame: its type and its payload.
    void OnFrame(uint8_t frameType, const char* data, uint32_t length)
    {
        Cursor frame(data, length, path);
        switch (reader_protocol::Frame(frameType)) {
        case Frame::Failure:
            // Does not return, so control cannot run on into the End case.
            ThrowFailure(frame, path);
        case Frame::End:
            if (length != 0)
                throw Damaged(QStringLiteral("the reader's output goes on past its end"));
            ended = true;
            return;
        case Frame::Table: {
            const QString name = frame.Text(1024);
            const uint32_t count = frame.U32();
            // The count is bounded before it drives the loop below.
            if (!UsableName(name) || count == 0 || count > uint32_t(limits.maxColumns))
                throw Damaged(
                    QStringLiteral("a table in the reader's output has no usable name or too many columns"));
            // Names are compared in lower case, so "Pins" after "PINS" is a repeat.
            if (tableNames.contains(name.toLower()))
                throw Damaged(QStringLiteral("the reader's output repeats a table"));
            if (tableNames.size() >= limits.maxTables)
                throw Damaged(QStringLiteral("the reader's output holds too many tables"));
            tableNames.insert(name.toLower());
            std::vector<ReaderColumn> columns;
            QSet<QString> columnNames;
            for (uint32_t i = 0; i < count; ++i) {
                const auto kind = ColumnKind(frame.U8());
                if (kind != ColumnKind::Number && kind != ColumnKind::Text)
                    throw Damaged(QStringLiteral("a column in the reader's output has no known kind"));
                ReaderColumn column{frame.Text(1024), kind == ColumnKind::Text};
                if (!UsableName(column.name) || columnNames.contains(column.name.toLower()))
                    throw Damaged(
                        QStringLiteral("a column in the reader's output has no usable name or repeats one"));
                columnNames.insert(column.name.toLower());
                columns.push_back(column);
            }
            if (!frame.AtEnd())
                throw Damaged(
                    QStringLiteral("a table frame in the reader's output is longer than its content"));
            // Set only once the whole frame has passed its checks, so the sink hears of no
            // half-read table.
            columnCount = qsizetype(columns.size());
            sink.BeginTable(name, columns);
            return;
        }
        case Frame::Pages: {
            // Braces evaluate from left to right, so the first field in the frame is the pages
            // read and the second the total.
            const PagesRead next{frame.U32(), frame.U32()};
            // An equal count is accepted, a falling one is not: after 40 of 100, a frame with 40
            // passes and one with 39 throws.
            if (!frame.AtEnd() || next.read > next.total || next.read < pages.read)
                throw Damaged(QStringLiteral("the reader's output counts its pages wrongly"));
            pages = next;
            return;
        }
        case Frame::Unit: {
            const std::string_view name = frame.Utf8(16);
            // A unit already set makes a second Unit frame an error, even when it names the same
            // unit.
            if (!frame.AtEnd() || !unit.isEmpty() ||
                std::find(std::begin(kUnitNames), std::end(kUnitNames), name) == std::end(kUnitNames))
                throw Damaged(QStringLiteral("the reader's output states the board's unit wrongly"));
            unit = QString::fromLatin1(name.data(), qsizetype(name.size()));
            return;
        }
        case Frame::Row:
            if (columnCount < 0)
                throw Damaged(QStringLiteral("the reader's output has a row before any table"));
            // One vector serves every row, which saves an allocation each time. Its texts point
            // into the frame, so the sink must copy what it keeps beyond AddRow.
            values.clear();
            for (qsizetype i = 0; i < columnCount; ++i)
                values.push_back(ReadValue(frame, limits));
            if (!frame.AtEnd())
                throw Damaged(QStringLiteral("a row in the reader's output is longer than its values"));
            sink.AddRow(values);
            return;
        }
        throw Damaged(QStringLiteral("the reader's output holds a frame of no known kind"));
    }

    // Reads the magic and every whole frame at the start of the bytes; returns how many
    // it read.
    qsizetype Consume(const char* data, qsizetype size)
    {
        if (ended) {
            if (size > 0)
                throw Damaged(QStringLiteral("the reader's output goes on past its end"));
            return 0;
        }
        qsizetype at = 0;
        if (!started) {
            // Too few bytes to judge: none are consumed, and Feed holds them until the rest
            // arrives.
            if (size < qsizetype(sizeof kMagic))
                return 0;
            if (std::memcmp(data, kMagic, sizeof kMagic) != 0)
                throw Damaged(QStringLiteral("the reader's output does not start as it should"));
            started = true;
            at = sizeof kMagic;
        }
        while (!ended && size - at >= kFrameHeader) {
            const uint32_t length = FrameLength(data + at);
            // The payload is not all here yet. The header is left unconsumed too, so the frame is
            // later read again from its type byte.
            if (size - at - kFrameHeader < qsizetype(length))
                break;
            OnFrame(uint8_t(data[at]), data + at + kFrameHeader, length);
            at += kFrameHeader + qsizetype(length);
        }
        // Nothing may follow the End frame, not even in the same piece.
        if (ended && at != size)
            throw Damaged(QStringLiteral("the reader's output goes on past its end"));
        return at;
    }

    // The size of what the held bytes begin: the magic, a frame's header, or the frame.
    qsizetype HeldUnitSize() const
    {
        // The answer grows as bytes arrive: 4 for the magic, 5 for a header, then 5 plus the
        // payload length once the header can be read.
        if (!started)
            return qsizetype(sizeof kMagic);
        if (pending.size() < kFrameHeader)
            return kFrameHeader;
        return kFrameHeader + qsizetype(FrameLength(pending.constData()));
    }

    static uint32_t FrameLength(const char* header)
    {
        // Skips the type byte in front of the length.
        const auto* b = reinterpret_cast<const unsigned char*>(header + 1);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }

    static constexpr qsizetype kFrameHeader = 5; // type and length

    const QString path;
    // Borrowed: the caller keeps the sink alive as long as the decoder is fed.
    ReaderSink& sink;
    const ReaderStreamLimits limits;
    QByteArray pending; // the start of a frame cut by the end of a piece
    bool started = false;
    bool ended = false;
    QSet<QString> tableNames;
    qsizetype columnCount = -1; // no table yet
    std::vector<ReaderValue> values;
    PagesRead pages;
    QString unit;
};

ReaderStreamDecoder::ReaderStreamDecoder(const QString& path, ReaderSink& sink,
                                         const ReaderStreamLimits& limits)
    : state_(std::make_unique<State>(path, sink, limits))
{
}

// Defined here, where State is complete, as unique_ptr needs to delete it.
ReaderStreamDecoder::~ReaderStreamDecoder() = default;

// The stream is read where it lies; only a frame (or the magic) cut by the end of a
// piece is held, and completed from the next piece with the bytes it lacks.
void ReaderStreamDecoder::Feed(QByteArrayView bytes)
{
    State& s = *state_;
    if (bytes.isEmpty())
        return;
    // An empty piece after the end has already returned above; one with bytes is an error.
    if (s.ended)
        throw s.Damaged(QStringLiteral("the reader's output goes on past its end"));
    while (!s.pending.isEmpty() && !bytes.isEmpty()) {
        // Takes only what the held unit lacks. With 3 bytes held of a frame with a 12-byte
        // payload, the first pass takes 2 to complete the header, the second takes 12 to complete
        // the 17, and the rest of the piece stays where it is.
        const qsizetype take = std::min(s.HeldUnitSize() - s.pending.size(), bytes.size());
        s.pending.append(bytes.first(take));
        bytes = bytes.sliced(take);
        // Held bytes never exceed one unit, so Consume reads all of them or none.
        if (s.Consume(s.pending.constData(), s.pending.size()) == s.pending.size())
            s.pending.clear();
    }
    if (!bytes.isEmpty())
        s.pending.append(bytes.sliced(s.Consume(bytes.data(), bytes.size())));
}

void ReaderStreamDecoder::Finish()
{
    // Call this after the last piece: Feed alone cannot tell a stream cut short from one still
    // arriving. A frame left half held also ends up here, as no End was read.
    State& s = *state_;
    if (!s.started)
        throw s.Damaged(QStringLiteral("the reader's output does not start as it should"));
    if (!s.ended)
        throw s.Damaged(QStringLiteral("the reader's output ends early"));
}

PagesRead ReaderStreamDecoder::Pages() const
{
    return state_->pages;
}

QString ReaderStreamDecoder::FileUnit() const
{
    // Empty until a Unit frame has been read.
    return state_->unit;
}

void DecodeReaderStream(const QByteArray& stream, const QString& path, ReaderSink& sink,
                        const ReaderStreamLimits& limits)
{
    // The sink is called while decoding goes on, so it may already hold tables and rows when a
    // later frame throws. What it got is complete only once this returns.
    ReaderStreamDecoder decoder(path, sink, limits);
    decoder.Feed(stream);
    decoder.Finish();
}

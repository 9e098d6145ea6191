// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tables the reader helper sent, kept as compact typed values: each distinct text in a
// pool (its UTF-8 bytes and its decoded QString), every cell in 8 bytes. The board statements are answered
// from here directly when that gives SQLite's answer (see board/quick_statements.h), and the SQLite copy is
// made from here only when it is needed.
#include "platform/large_pages.h"
#include "platform/reader_stream.h"

#include <QList>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A value as the database holds it.
struct StoredValue {
    enum class Kind : uint8_t { Null, Integer, Double, Text, Blob };
    Kind kind = Kind::Null;
    uint32_t item = 0; // Text: index of the text in its pool; Blob: index of the blob
    union {
        int64_t integer = 0;
        double number;
    };
};

// A value as a table keeps it, in eight bytes, as a board of a million pins keeps eight
// million of them and reads them again for each statement. A number is its own bits; a
// null, a whole number, a text or a blob is a NaN of a sign and pattern that no number
// kept here has (a NaN is kept as one canonical NaN; the tables keep a NaN as a null).
// A whole number beyond 47 bits is kept in a list beside the cells.
class PackedValue
{
public:
    PackedValue() = default; // a null

    static PackedValue Pack(const StoredValue& value, QList<int64_t>& wide)
    {
        switch (value.kind) {
        case StoredValue::Kind::Null:
            return PackedValue(kNull, 0);
        case StoredValue::Kind::Integer:
            if (value.integer >= -kInlineLimit && value.integer < kInlineLimit)
                return PackedValue(kInteger, uint64_t(value.integer) & kPayload);
            wide.append(value.integer);
            return PackedValue(kWideInteger, uint64_t(wide.size() - 1));
        case StoredValue::Kind::Double: {
            if (std::isnan(value.number))
                return PackedValue(kCanonicalNaN);
            uint64_t bits;
            std::memcpy(&bits, &value.number, sizeof bits);
            return PackedValue(bits);
        }
        case StoredValue::Kind::Text:
            return PackedValue(kText, value.item);
        case StoredValue::Kind::Blob:
            return PackedValue(kBlob, value.item);
        }
        return PackedValue();
    }

    StoredValue Unpack(const QList<int64_t>& wide) const
    {
        StoredValue v;
        switch (bits_ >> 48) {
        case kNull:
            break;
        case kInteger:
            v.kind = StoredValue::Kind::Integer;
            // The payload's top bit is the sign: shifted up and back down, it spreads.
            v.integer = int64_t(bits_ << 16) >> 16;
            break;
        case kWideInteger:
            v.kind = StoredValue::Kind::Integer;
            v.integer = wide[qsizetype(bits_ & kPayload)];
            break;
        case kText:
            v.kind = StoredValue::Kind::Text;
            v.item = uint32_t(bits_);
            break;
        case kBlob:
            v.kind = StoredValue::Kind::Blob;
            v.item = uint32_t(bits_);
            break;
        default:
            v.kind = StoredValue::Kind::Double;
            std::memcpy(&v.number, &bits_, sizeof v.number);
            break;
        }
        return v;
    }

    // The text's index in its pool, or -1 for any other value.
    int64_t TextItem() const { return bits_ >> 48 == kText ? int64_t(uint32_t(bits_)) : -1; }

private:
    // Tags in the top 16 bits, within the NaNs of negative sign.
    static constexpr uint64_t kNull = 0xFFF9, kInteger = 0xFFFA, kWideInteger = 0xFFFB, kText = 0xFFFC,
                              kBlob = 0xFFFD;
    static constexpr uint64_t kPayload = (uint64_t(1) << 48) - 1;
    static constexpr int64_t kInlineLimit = int64_t(1) << 47;
    static constexpr uint64_t kCanonicalNaN = 0x7FF8000000000000u;

    explicit PackedValue(uint64_t bits) : bits_(bits) {}
    PackedValue(uint64_t tag, uint64_t payload) : bits_(tag << 48 | payload) {}

    uint64_t bits_ = kNull << 48;
};

// The cells of a table, row after row and one value per column, in blocks of a fixed
// number of rows. A block is sized once, when its first row comes: the cells are never
// copied as a table grows, and a block is of a size the allocator takes back and hands
// out again for the next board, where one array the size of a large table would be new
// memory, page by page, at every load. A result shares the blocks of its table.
class CellBlocks
{
public:
    CellBlocks() = default;
    explicit CellBlocks(size_t width) : width_(width) {}

    // The next row's cells, each a null.
    PackedValue* AppendRow()
    {
        const size_t at = rows_ & kRowMask;
        if (at == 0) {
            blocks_.append(QList<PackedValue>());
            blocks_.last().reserve(qsizetype(kBlockRows * width_));
        }
        QList<PackedValue>& block = blocks_.last();
        block.resize(qsizetype((at + 1) * width_));
        ++rows_;
        return block.data() + at * width_;
    }
    const PackedValue* Row(size_t row) const
    {
        return blocks_[qsizetype(row >> kRowBits)].constData() + (row & kRowMask) * width_;
    }
    size_t Rows() const { return rows_; }

private:
    static constexpr unsigned kRowBits = 13; // 8192 rows: 512 KiB for a table of 8 columns
    static constexpr size_t kBlockRows = size_t(1) << kRowBits, kRowMask = kBlockRows - 1;
    size_t width_ = 0;
    size_t rows_ = 0;
    QList<QList<PackedValue>> blocks_;
};

// The decoded texts of a pool, read at random by whoever reads a board's rows.
using TextList = std::vector<QString, LargePageAllocator<QString>>;

// Each distinct text, held twice: its UTF-8 bytes, which the index looks up and the quick
// answers compare, and the decoded QString that result sets hand out. An open-addressed
// index over one block of bytes: a board brings a quarter of a million distinct texts, and
// a lookup per text cell must not chase pointers round the heap.
class TextPool
{
public:
    // A text of up to seven bytes is its own key: its bytes and length in one word, kept
    // in the slot, so that finding it reads the slot alone. A longer one is compared in
    // the block of bytes.
    struct Key {
        uint32_t hash = 0;
        uint64_t head = 0; // the short text's bytes, length + 1 in the top byte; 0 for a long text
    };
    static Key KeyOf(std::string_view utf8);

    uint32_t Intern(std::string_view utf8) { return Intern(utf8, KeyOf(utf8)); }
    uint32_t Intern(std::string_view utf8, const Key& key);
    // Asks for the slot where a look-up of the key starts, ahead of the look-up.
    void Prefetch(const Key& key) const { __builtin_prefetch(&slots_[key.hash & (slots_.size() - 1)]); }
    std::string_view Bytes(uint32_t id) const
    {
        return std::string_view(bytes_).substr(starts_[id], starts_[id + 1] - starts_[id]);
    }
    // The decoded texts, shared with the result sets that point into them.
    std::shared_ptr<const TextList> Texts() const { return texts_; }

private:
    static constexpr size_t kShortBytes = 7;
    struct Slot {
        uint32_t hash = 0;
        uint32_t id = 0; // the text's id + 1; 0 for a free slot
        uint64_t head = 0;
    };
    void Grow();

    std::string bytes_;             // every text, one after another
    std::vector<size_t> starts_{0}; // text i is bytes_[starts_[i], starts_[i + 1])
    std::vector<Slot, LargePageAllocator<Slot>> slots_ = std::vector<Slot, LargePageAllocator<Slot>>(1024);
    std::shared_ptr<TextList> texts_ = std::make_shared<TextList>();
};

struct StoredTable {
    QString name;
    std::vector<ReaderColumn> columns;
    CellBlocks cells; // shared with the quick answers, which list the rows they pick
    QList<int64_t> wideIntegers; // the whole numbers too wide for a packed value
    size_t rows = 0;
    // False when a text column was sent a number: SQLite would turn it into text, so only
    // SQLite answers for this table.
    bool textColumnsHoldText = true;

    // The position of a column named without regard to case, or -1.
    int Column(const QString& name) const;
    StoredValue At(size_t row, int column) const
    {
        return cells.Row(row)[column].Unpack(wideIntegers);
    }
};

class StoredTables : public ReaderSink
{
public:
    void BeginTable(const QString& name, const std::vector<ReaderColumn>& columns) override;
    void AddRow(const std::vector<ReaderValue>& values) override;

    // Hands the tables to another sink as the stream handed them here (a NaN as null).
    void Replay(ReaderSink& sink) const;
    // The table named without regard to case, or nullptr.
    const StoredTable* Find(const QString& name) const;
    const std::vector<StoredTable>& Tables() const { return tables_; }
    const TextPool& Texts() const { return texts_; }
    TextPool& Texts() { return texts_; }

private:
    std::vector<StoredTable> tables_;
    TextPool texts_;
    // The text each column of the current table held in the row before: a part's pins,
    // a side's rows, come one after another, and need no look-up for a repeated text.
    struct LastText {
        uint32_t id = UINT32_MAX; // none yet
        TextPool::Key key;
        bool repeated = false; // in the row being added
    };
    std::vector<LastText> lastTexts_;
};

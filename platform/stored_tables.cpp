// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stored_tables.h"

#include <cmath>

namespace {

// Names match as SQLite matches them: case is ignored in ASCII letters only.
bool SameSqlName(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t ca = a[i].unicode();
        const char16_t cb = b[i].unicode();
        if (ca == cb)
            continue;
        const auto lower = [](char16_t c) {
            return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        };
        // Units that differ and lie outside ASCII never match, so É and é are different names
        // while NET and net are the same.
        if (ca >= 0x80 || cb >= 0x80 || lower(ca) != lower(cb))
            return false;
    }
    return true;
}

} // namespace

namespace {

uint32_t HashOf(std::string_view bytes)
{
    uint32_t hash = 2166136261u; // FNV-1a
    // The cast keeps bytes from 0x80 up from spreading their sign into the upper bits of the hash.
    for (const char c : bytes)
        hash = (hash ^ uint8_t(c)) * 16777619u;
    return hash;
}

} // namespace

TextPool::Key TextPool::KeyOf(std::string_view utf8)
{
    if (utf8.size() > kShortBytes)
        return Key{HashOf(utf8), 0};
    // The length plus one fills the top byte, so even an empty text has a nonzero head and 0 can
    // mark a long one. "GND" gives 0x0400000000444E47: 4 on top, then the bytes with the first one
    // lowest.
    uint64_t head = uint64_t(utf8.size() + 1) << 56;
    for (size_t i = 0; i < utf8.size(); ++i)
        head |= uint64_t(uint8_t(utf8[i])) << (8 * i);
    // The upper half of the product is taken because its low bits depend only on the low bits of
    // head, that is on the text's first bytes.
    return Key{uint32_t((head * 0x9E3779B97F4A7C15u) >> 32), head};
}

uint32_t TextPool::Intern(std::string_view utf8, const Key& key)
{
    // The mask works only while the slot count is a power of two: it starts at 1024 and Grow
    // doubles it.
    const size_t mask = slots_.size() - 1;
    size_t at = key.hash & mask;
    for (; slots_[at].id != 0; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        // Equal nonzero heads prove equal short texts. Long texts all have head 0 and their hashes
        // can collide, so their bytes decide.
        if (slot.hash == key.hash && slot.head == key.head && (key.head != 0 || Bytes(slot.id - 1) == utf8))
            return slot.id - 1;
    }
    const auto id = uint32_t(texts_->size());
    // Appending may move the whole block, so a view taken from Bytes earlier must not be used
    // after a new text is interned.
    bytes_.append(utf8);
    // Each entry is the end of one text and the start of the next, so starts_ stays one longer
    // than the list of texts.
    starts_.push_back(bytes_.size());
    texts_->push_back(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    slots_[at] = Slot{key.hash, id + 1, key.head};
    // Up to three quarters full: probes run on through neighbouring slots, and a smaller
    // table keeps more of itself in the cache.
    if (texts_->size() * 4 > slots_.size() * 3)
        Grow();
    return id;
}

// Runs first when the 769th text goes into 1024 slots, since 769 * 4 exceeds 1024 * 3. The free
// slots this leaves are also what ends the probe loop in Intern for an absent text.
void TextPool::Grow()
{
    std::vector<Slot, LargePageAllocator<Slot>> grown(slots_.size() * 2);
    const size_t mask = grown.size() - 1;
    for (const Slot& slot : slots_) {
        if (slot.id == 0)
            continue;
        size_t at = slot.hash & mask;
        while (grown[at].id != 0)
            at = (at + 1) & mask;
        // The stored hash is enough to place a slot again, and no texts are compared because those
        // in the index are already distinct. Ids don't change, so cells that hold them stay valid.
        grown[at] = slot;
    }
    slots_ = std::move(grown);
}

int StoredTable::Column(const QString& name) const
{
    for (size_t i = 0; i < columns.size(); ++i) {
        if (SameSqlName(columns[i].name, name))
            return int(i);
    }
    return -1;
}

void StoredTables::BeginTable(const QString& name, const std::vector<ReaderColumn>& columns)
{
    // Adding a table may move the others, so a pointer got from Find doesn't outlast this call.
    tables_.push_back(StoredTable{name, columns, CellBlocks(columns.size()), {}, 0, true});
    // The pool is shared by all tables, but the remembered texts belong to columns and start
    // afresh with each table.
    lastTexts_.assign(columns.size(), LastText{});
}

void StoredTables::AddRow(const std::vector<ReaderValue>& values)
{
    StoredTable& table = tables_.back();
    PackedValue* cells = table.cells.AppendRow();
    // The texts the row before did not hold are asked of memory all at once before any is
    // looked up: the slots of a large pool lie far apart, and a row would otherwise wait
    // for each in turn.
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i].kind != ReaderValue::Kind::Text)
            continue;
        LastText& last = lastTexts_[i];
        const TextPool::Key key = TextPool::KeyOf(values[i].text);
        // The id is tested first because UINT32_MAX is no valid index for Bytes. A null in between
        // leaves the memory alone: after GND, null, GND the last one still counts as repeated.
        last.repeated = last.id != UINT32_MAX && last.key.hash == key.hash && last.key.head == key.head &&
                        (key.head != 0 || texts_.Bytes(last.id) == values[i].text);
        if (!last.repeated) {
            // From here until Intern runs in the second loop, key is the new text's and id still
            // the old one's; nothing may read them as a pair in between.
            last.key = key;
            texts_.Prefetch(key);
        }
    }
    for (size_t i = 0; i < values.size(); ++i) {
        const ReaderValue& value = values[i];
        StoredValue cell;
        switch (value.kind) {
        case ReaderValue::Kind::Integer:
            cell.kind = StoredValue::Kind::Integer;
            cell.integer = value.integer;
            break;
        case ReaderValue::Kind::Double:
            // SQLite keeps no NaN: it stores a null.
            if (!std::isnan(value.number)) {
                cell.kind = StoredValue::Kind::Double;
                cell.number = value.number;
            }
            break;
        case ReaderValue::Kind::Text: {
            cell.kind = StoredValue::Kind::Text;
            LastText& last = lastTexts_[i];
            if (!last.repeated)
                last.id = texts_.Intern(value.text, last.key);
            cell.item = last.id;
            break;
        }
        case ReaderValue::Kind::Null:
            break;
        }
        // One number in a text column clears the flag for the whole table for good. A NaN has
        // already become a null here and doesn't clear it.
        if (table.columns[i].isText && cell.kind != StoredValue::Kind::Text &&
            cell.kind != StoredValue::Kind::Null)
            table.textColumnsHoldText = false;
        // An integer outside -2^47 to 2^47 - 1 is appended to wideIntegers and the cell keeps its
        // index there, so each cell is packed just once.
        cells[i] = PackedValue::Pack(cell, table.wideIntegers);
    }
    ++table.rows;
}

void StoredTables::Replay(ReaderSink& sink) const
{
    std::vector<ReaderValue> values;
    for (const StoredTable& table : tables_) {
        sink.BeginTable(table.name, table.columns);
        for (size_t row = 0; row < table.rows; ++row) {
            // Cells are contiguous only within a block, so the pointer is fetched anew for each
            // row.
            const PackedValue* packed = table.cells.Row(row);
            values.assign(table.columns.size(), ReaderValue());
            for (ReaderValue& value : values) {
                const StoredValue cell = (packed++)->Unpack(table.wideIntegers);
                switch (cell.kind) {
                case StoredValue::Kind::Integer:
                    value.kind = ReaderValue::Kind::Integer;
                    value.integer = cell.integer;
                    break;
                case StoredValue::Kind::Double:
                    value.kind = ReaderValue::Kind::Double;
                    value.number = cell.number;
                    break;
                case StoredValue::Kind::Text:
                    value.kind = ReaderValue::Kind::Text;
                    // The view points into the pool, so the receiving sink must not add texts to
                    // this same pool while it uses the row.
                    value.text = texts_.Bytes(cell.item);
                    break;
                // AddRow stores no blobs; one would be replayed as a null.
                case StoredValue::Kind::Blob:
                case StoredValue::Kind::Null:
                    break;
                }
            }
            sink.AddRow(values);
        }
    }
}

const StoredTable* StoredTables::Find(const QString& name) const
{
    for (const StoredTable& table : tables_) {
        if (SameSqlName(table.name, name))
            return &table;
    }
    return nullptr;
}

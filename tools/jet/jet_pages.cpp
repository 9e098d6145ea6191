// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/jet/jet_pages.h"

#include "tools/jet/jet_bytes.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace jet {

// Builds the pages of a database file in one growing buffer. Pages are only appended, and growing
// the buffer may move it, so a pointer from Page holds only until the next AddPage and the code
// passes page numbers around instead. DataPageWriter packs rows and records the pages it opened,
// in the ascending order that UsageMap needs. UsageMap and WriteTableDefinition may append pages
// of their own while they run.
int FileImage::AddPage()
{
    // Taken before the buffer grows, so the first page is number 0.
    const int number = PageCount();
    bytes_.resize(bytes_.size() + PageSize, 0);
    return number;
}

namespace {

// The header block is enciphered with RC4 under a fixed key that every reader knows.
void Rc4(const std::array<uint8_t, 4>& key, uint8_t* data, int length)
{
    std::array<uint8_t, 256> s{};
    for (int i = 0; i < 256; ++i)
        s[i] = uint8_t(i);
    // The key schedule shuffles the table, using the four key bytes over and over.
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % key.size()]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    // Each byte is XORed with the key stream, so running the same call again restores the plain
    // data.
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[n] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

constexpr uint32_t DefinitionTag = 1625; // heads a table definition and each column block

} // namespace

// Expects a zeroed page, since bytes that are not stored here are meant to be zero.
void WriteHeaderPage(uint8_t* page)
{
    page[0] = 0x00;
    page[1] = 0x01;
    const char engine[] = "Standard Jet DB";
    // Copies the closing zero too: 16 bytes that end right before 0x14.
    std::copy(engine, engine + sizeof engine, page + 4);
    PutU32(page + 0x14, 1); // Jet 4
    // Plain contents of the block at 0x18 as the engine writes them for a new database.
    PutU32(page + 0x18, 0x100);
    PutU32(page + 0x1C, 0x101);
    for (uint32_t i = 0; i < 4; ++i)
        PutU32(page + 0x20 + 4 * i, 2 + i);
    PutU16(page + 0x3C, 1252); // code page
    PutU32(page + 0x3E, 0);    // no page encryption
    // The password area at 0x42 stays empty: the creation date below is zero, so its mask is too.
    PutU32(page + 0x6E, 0x0409); // General sort order
    PutF64(page + 0x72, 0.0);
    // Covers 0x18 to 0x97, so everything in that range has to be stored before this call, and what
    // follows from 0x98 on stays plain.
    Rc4({0xC7, 0xDA, 0x39, 0x6B}, page + 0x18, 128);
    PutU32(page + 0x98, 0x0654); // as the engine leaves it, before its version text
    const char version[] = "4.0";
    std::copy(version, version + 3, page + 0x9C);
}

void StartDataPage(uint8_t* page, uint32_t owner)
{
    page[0] = 0x01;
    page[1] = 0x01;
    // An empty page has 4096 - 14 = 4082 free bytes.
    PutU16(page + 2, PageSize - DataPageHeader);
    PutU32(page + 4, owner);
    PutU32(page + 8, 0);
    PutU16(page + 12, 0);
}

DataPageWriter::DataPageWriter(FileImage& image, uint32_t owner) : image_(image), owner_(owner) {}

// The writer never goes back to an earlier page, so room left there stays unused.
void DataPageWriter::OpenPage()
{
    const int number = image_.AddPage();
    StartDataPage(image_.Page(number), owner_);
    pages_.push_back(number);
    rows_ = 0;
    low_ = PageSize;
}

int DataPageWriter::RoomOnCurrentPage() const
{
    if (pages_.empty() || rows_ >= MaxRowsPerPage)
        return 0;
    // The last 2 bytes are for the new row's own pointer. An empty page gives 4096 - 14 - 2 =
    // 4080, which equals MaxRowBytes.
    return std::max(0, low_ - (DataPageHeader + 2 * rows_) - 2);
}

PlacedRow DataPageWriter::Add(const QByteArray& row)
{
    if (row.size() > MaxRowBytes)
        throw std::invalid_argument("row of " + std::to_string(row.size()) + " bytes is larger than a page holds ("
                                    + std::to_string(MaxRowBytes) + ")");
    // One new page is enough, because the check above limits a row to what an empty page can take.
    if (RoomOnCurrentPage() < row.size())
        OpenPage();
    uint8_t* page = image_.Page(pages_.back());
    // Rows grow down from the page end while their pointers grow up from byte 14. A first row of
    // 100 bytes starts at 3996, its pointer takes bytes 14 and 15, and 3996 - 16 = 3980 bytes stay
    // free.
    low_ -= int(row.size());
    std::copy(row.begin(), row.end(), page + low_);
    PutU16(page + DataPageHeader + 2 * rows_, uint32_t(low_));
    ++rows_;
    PutU16(page + 12, uint32_t(rows_));
    PutU16(page + 2, uint32_t(low_ - (DataPageHeader + 2 * rows_)));
    // rows_ is already raised, hence the minus one. The first row of page 5 gives 0x500; with at
    // most 255 rows the number fits the low byte.
    return {pages_.back(), low_, uint32_t(pages_.back()) << 8 | uint32_t(rows_ - 1)};
}

// Lays out rows as DataPageWriter::Add does, but on a page that already has its number. Nothing is
// measured here: the rows plus 2 bytes each must fit into 4082 bytes, and there may be no more
// than MaxRowsPerPage.
void FillDataPage(uint8_t* page, uint32_t owner, const std::vector<QByteArray>& rows)
{
    StartDataPage(page, owner);
    int low = PageSize;
    int count = 0;
    for (const QByteArray& row : rows) {
        low -= int(row.size());
        std::copy(row.begin(), row.end(), page + low);
        PutU16(page + DataPageHeader + 2 * count, uint32_t(low));
        ++count;
    }
    PutU16(page + 12, uint32_t(count));
    PutU16(page + 2, uint32_t(low - (DataPageHeader + 2 * count)));
}

QByteArray EmptyUsageMap()
{
    return QByteArray(UsageMapBytes, '\0');
}

QByteArray UsageMap(FileImage& image, const std::vector<int>& pages)
{
    QByteArray map(UsageMapBytes, '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(map.data());
    if (pages.empty())
        return map;
    // One type byte and four bytes of start page leave 64 bytes, enough for 512 pages.
    constexpr int inRowBits = (UsageMapBytes - 5) * 8;
    // Ascending order lets the first and last entries stand for the whole span.
    if (pages.back() - pages.front() < inRowBits) {
        // Type 0: a start page and a bitmap in the row itself.
        PutU32(bytes + 1, uint32_t(pages.front()));
        for (int p : pages) {
            // With pages 10 and 19, page 19 is bit 9: byte 6 of the row, bit 1.
            const int bit = p - pages.front();
            bytes[5 + bit / 8] |= uint8_t(1 << (bit % 8));
        }
        return map;
    }
    // Type 1: the row lists bitmap pages, each covering a fixed stretch of the file.
    bytes[0] = 0x01;
    // A bitmap page covers 4092 * 8 = 32736 pages, and the row has room for 17 such bitmaps.
    constexpr int pageBits = (PageSize - 4) * 8;
    constexpr int maxBitmaps = (UsageMapBytes - 1) / 4;
    std::vector<int> bitmapPages(maxBitmaps, 0);
    for (int p : pages) {
        const int slot = p / pageBits;
        if (slot >= maxBitmaps)
            throw std::invalid_argument("the file grows past the largest size a usage map can describe");
        // Zero means no bitmap yet, and stretches without pages keep it. Page 40000 falls in slot
        // 1 as bit 7264, which is byte 912 of that bitmap page.
        if (bitmapPages[slot] == 0) {
            bitmapPages[slot] = image.AddPage();
            uint8_t* bitmap = image.Page(bitmapPages[slot]);
            bitmap[0] = 0x05;
            bitmap[1] = 0x01;
            PutU32(bytes + 1 + 4 * slot, uint32_t(bitmapPages[slot]));
        }
        const int bit = p % pageBits;
        image.Page(bitmapPages[slot])[4 + bit / 8] |= uint8_t(1 << (bit % 8));
    }
    return map;
}

// Numbers, offsets and slots set by the caller are overwritten. Double, Text, Double gives the
// fixed columns offsets 0 and 8 and the Text slot 0, with fixedBytes 16 and varCount 1.
TableShape MakeShape(const QString& name, bool system, std::vector<StoredColumn> columns)
{
    TableShape shape;
    shape.name = name;
    shape.system = system;
    int number = 0;
    for (StoredColumn& c : columns) {
        c.number = number++;
        if (c.fixed) {
            c.fixedOffset = shape.fixedBytes;
            shape.fixedBytes += c.length;
        } else {
            c.varIndex = shape.varCount++;
        }
    }
    shape.columns = std::move(columns);
    return shape;
}

// Page first must already exist. Later pages are appended wherever the file ends, so they need not
// be neighbours; each page links to the next through offset 4.
void WriteTableDefinition(FileImage& image, int first, const TableShape& shape, uint32_t rowCount,
                          uint32_t usedMap, uint32_t freeMap)
{
    // The definition as one stream from offset 8 of its first page.
    std::vector<uint8_t> body(55, 0);
    PutU32(body.data() + 4, DefinitionTag);
    PutU32(body.data() + 8, rowCount);
    body[16] = 0x01;
    body[32] = shape.system ? 0x53 : 0x4E;
    PutU16(body.data() + 33, uint32_t(shape.columns.size()));
    PutU16(body.data() + 35, uint32_t(shape.varCount));
    PutU16(body.data() + 37, uint32_t(shape.columns.size()));
    PutU32(body.data() + 47, usedMap);
    PutU32(body.data() + 51, freeMap);
    for (const StoredColumn& c : shape.columns) {
        uint8_t block[25] = {};
        block[0] = c.code;
        PutU32(block + 1, DefinitionTag);
        PutU16(block + 5, uint32_t(c.number));
        PutU16(block + 7, uint32_t(c.varIndex));
        PutU16(block + 9, uint32_t(c.number));
        PutU16(block + 11, 0x0409);
        // The bit 0x02 is set on every column. A Text in an ordinary table gets 0x02, a fixed
        // column in a system table 0x13.
        block[15] = uint8_t((c.fixed ? 0x01 : 0x00) | 0x02 | (shape.system ? 0x10 : 0x00));
        block[16] = c.compressed ? 0x01 : 0x00;
        PutU16(block + 21, uint32_t(c.fixed ? c.fixedOffset : 0));
        PutU16(block + 23, uint32_t(c.length));
        body.insert(body.end(), block, block + sizeof block);
    }
    // Names follow after all column blocks, in the same order, each led by its length in bytes:
    // "Net" takes 2 + 6 bytes.
    for (const StoredColumn& c : shape.columns) {
        const size_t at = body.size();
        body.resize(at + 2 + 2 * size_t(c.name.size()));
        PutU16(body.data() + at, uint32_t(2 * c.name.size()));
        for (qsizetype i = 0; i < c.name.size(); ++i)
            PutU16(body.data() + at + 2 + 2 * i, c.name[i].unicode());
    }
    // The length is known only now; its four bytes were kept free at the front.
    PutU32(body.data(), uint32_t(body.size()));

    constexpr size_t perPage = PageSize - 8;
    int page = first;
    // Each page takes up to 4088 bytes after its 8 byte header. A body of 5000 bytes puts 912 on
    // the second page and records 3176 free there.
    for (size_t done = 0; done < body.size();) {
        const size_t chunk = std::min(perPage, body.size() - done);
        uint8_t* at = image.Page(page);
        at[0] = 0x02;
        at[1] = 0x01;
        PutU16(at + 2, uint32_t(PageSize - 8 - chunk));
        std::copy(body.begin() + done, body.begin() + done + chunk, at + 8);
        done += chunk;
        if (done < body.size()) {
            const int next = image.AddPage(); // may move the pages, so look the link up afresh
            PutU32(image.Page(page) + 4, uint32_t(next));
            page = next;
        }
    }
}

} // namespace jet

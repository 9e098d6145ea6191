// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages of a Jet 4 file and the structures inside them: the header page, data pages
// filled from the bottom up, table definitions and the maps that say which pages a table owns.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace jet {

constexpr int PageSize = 4096;
constexpr int DataPageHeader = 14; // type, 1, free space, owner, stamp, row count
constexpr int MaxRowsPerPage = 255; // a row pointer keeps the row number in one byte
constexpr int UsageMapBytes = 69;   // a map row: one type byte and 68 bytes of map

// The whole file in memory, page after page.
class FileImage {
public:
    int AddPage(); // a zeroed page; returns its number
    uint8_t* Page(int number) { return bytes_.data() + size_t(number) * PageSize; }
    int PageCount() const { return int(bytes_.size() / PageSize); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Page 0: engine name, version and the header block, stored enciphered as the engine expects.
void WriteHeaderPage(uint8_t* page);

// A data page header for rows owned by the table whose definition is on page owner
// (0 for the usage maps, the word LVAL for long values).
void StartDataPage(uint8_t* page, uint32_t owner);
constexpr uint32_t LongValueOwner = 0x4C41564C; // "LVAL" as it reads in the file

struct PlacedRow {
    int page = 0;
    int offset = 0;      // of the row's first byte within its page
    uint32_t pageRow = 0; // page << 8 | row, as rows point to each other
};

// Packs rows into data pages of one owner, opening a page whenever the current one is full.
class DataPageWriter {
public:
    DataPageWriter(FileImage& image, uint32_t owner);
    PlacedRow Add(const QByteArray& row);
    // Bytes a new row could take on the current page without opening another.
    int RoomOnCurrentPage() const;
    const std::vector<int>& Pages() const { return pages_; }
    static constexpr int MaxRowBytes = PageSize - DataPageHeader - 2;

private:
    void OpenPage();
    FileImage& image_;
    uint32_t owner_;
    std::vector<int> pages_;
    int rows_ = 0;
    int low_ = PageSize; // first byte used by rows on the current page
};

// A table's map row listing the given pages (ascending). Adds bitmap pages to the image
// when the pages span more than one in-row map can cover.
QByteArray UsageMap(FileImage& image, const std::vector<int>& pages);
QByteArray EmptyUsageMap();

// One column of a table definition.
struct StoredColumn {
    QString name;
    uint8_t code = 0;
    int length = 0;      // declared bytes: fixed size, or twice the characters of a Text
    int number = 0;      // position in the row's null mask
    int varIndex = 0;    // slot among the variable-length columns
    int fixedOffset = 0; // within the fixed part of a row
    bool fixed = true;
    bool compressed = false;
};

struct TableShape {
    QString name;
    bool system = false;
    std::vector<StoredColumn> columns;
    int fixedBytes = 0;
    int varCount = 0;
};

// Lays out columns in the order given.
TableShape MakeShape(const QString& name, bool system, std::vector<StoredColumn> columns);

// Writes the definition of a table starting on page first, adding continuation pages when
// it does not fit one page.
void WriteTableDefinition(FileImage& image, int first, const TableShape& shape, uint32_t rowCount,
                          uint32_t usedMap, uint32_t freeMap);

// Puts rows already known into a reserved data page.
void FillDataPage(uint8_t* page, uint32_t owner, const std::vector<QByteArray>& rows);

} // namespace jet

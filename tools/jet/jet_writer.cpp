// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/jet/jet_writer.h"

#include "tools/jet/jet_bytes.h"
#include "tools/jet/jet_pages.h"
#include "tools/jet/jet_values.h"

#include <QSaveFile>
#include <QSet>

#include <optional>
#include <stdexcept>
#include <string>

namespace jet {
namespace {

constexpr int InlineMemoLimit = 256; // longer memos go to long-value pages
constexpr int MemoFieldHeader = 12;
constexpr qsizetype MaxMemoBytes = 0xFFFFFF; // readers take the length from three bytes
constexpr int MaxNameLength = 64;
constexpr int MapRowsPerPage = (PageSize - DataPageHeader) / (UsageMapBytes + 2);
constexpr int CatalogPage = 2;
constexpr int FirstMapPage = 3;

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

QString Where(const QString& table, qsizetype row = -1, const QString& column = {})
{
    QString where = QString("table \"%1\"").arg(table);
    if (row >= 0)
        where += QString(", row %1").arg(row + 1);
    if (!column.isNull())
        where += QString(", column \"%1\"").arg(column);
    return where;
}

void CheckName(const QString& name, const QString& what)
{
    if (name.trimmed().isEmpty())
        Fail(what + " has no name");
    if (name.size() > MaxNameLength)
        Fail(QString("%1 \"%2\" has a name longer than %3 characters").arg(what, name).arg(MaxNameLength));
}

TableShape ShapeOf(const JetTable& table)
{
    CheckName(table.name, "a table");
    if (table.columns.empty() || table.columns.size() > 255)
        Fail(Where(table.name) + QString(": has %1 columns; a table holds 1 to 255").arg(table.columns.size()));
    std::vector<StoredColumn> columns;
    QSet<QString> seen;
    for (const JetColumn& c : table.columns) {
        CheckName(c.name, Where(table.name) + ": a column");
        if (seen.contains(c.name.toLower()))
            Fail(Where(table.name, -1, c.name) + ": the name is used twice");
        seen.insert(c.name.toLower());
        StoredColumn stored;
        stored.name = c.name;
        stored.code = CodeOf(c.type);
        stored.fixed = IsFixedLength(TypeCode(stored.code));
        stored.compressed = c.type == JetType::Text || c.type == JetType::Memo;
        int chars = 0;
        if (c.type == JetType::Text) {
            chars = c.size == 0 ? 255 : c.size;
            if (chars < 1 || chars > 255)
                Fail(Where(table.name, -1, c.name) + QString(": Text size %1 is outside 1 to 255").arg(c.size));
        }
        stored.length = StoredLength(TypeCode(stored.code), chars);
        columns.push_back(stored);
    }
    return MakeShape(table.name, false, std::move(columns));
}

using Cells = std::vector<std::optional<QByteArray>>;

// num_cols, the fixed part, the variable part, its offsets (last first) and count, the null mask.
QByteArray EncodeRow(const TableShape& shape, const Cells& cells)
{
    const int columnCount = int(shape.columns.size());
    QByteArray row(2 + shape.fixedBytes, '\0');
    auto* head = reinterpret_cast<uint8_t*>(row.data());
    PutU16(head, uint32_t(columnCount));
    QByteArray mask((columnCount + 7) / 8, '\0');
    std::vector<uint32_t> offsets(size_t(shape.varCount) + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < columnCount; ++i) {
            const StoredColumn& c = shape.columns[size_t(i)];
            const auto& cell = cells[size_t(i)];
            if (pass == 0 && cell)
                mask[i / 8] = char(uint8_t(mask[i / 8]) | (1 << (i % 8)));
            if (pass == 0 && c.fixed && cell)
                std::copy(cell->begin(), cell->end(), row.begin() + 2 + c.fixedOffset);
            if (pass == 1 && !c.fixed) {
                offsets[size_t(c.varIndex)] = uint32_t(row.size());
                if (cell)
                    row.append(*cell);
            }
        }
    }
    if (shape.varCount > 0) {
        offsets.back() = uint32_t(row.size());
        QByteArray tail(2 * (shape.varCount + 2), '\0');
        auto* t = reinterpret_cast<uint8_t*>(tail.data());
        for (int i = 0; i <= shape.varCount; ++i)
            PutU16(t + 2 * (shape.varCount - i), offsets[size_t(i)]);
        PutU16(t + 2 * (shape.varCount + 1), uint32_t(shape.varCount));
        row.append(tail);
    }
    row.append(mask);
    return row;
}

// Long memos live in a chain of long-value rows: each row starts with a pointer to the next.
class LongValues {
public:
    explicit LongValues(FileImage& image) : image_(image), writer_(image, LongValueOwner) {}

    QByteArray Field(const QByteArray& text)
    {
        QByteArray field(MemoFieldHeader, '\0');
        auto* f = reinterpret_cast<uint8_t*>(field.data());
        if (text.size() <= InlineMemoLimit) {
            PutU32(f, uint32_t(text.size()) | 0x80000000u);
            field.append(text);
            return field;
        }
        if (text.size() > MaxMemoBytes)
            throw std::invalid_argument("a memo of " + std::to_string(text.size()) + " bytes is longer than readers take ("
                                        + std::to_string(MaxMemoBytes) + ")");
        PutU32(f, uint32_t(text.size()));
        std::optional<PlacedRow> previous;
        for (qsizetype done = 0; done < text.size();) {
            int room = writer_.RoomOnCurrentPage() - 4;
            if (room < 64)
                room = DataPageWriter::MaxRowBytes - 4; // not worth a sliver: the writer opens a page
            const qsizetype chunk = std::min<qsizetype>(room, text.size() - done);
            QByteArray row(4, '\0');
            row.append(text.mid(done, chunk));
            const PlacedRow placed = writer_.Add(row);
            if (previous)
                PutU32(image_.Page(previous->page) + previous->offset, placed.pageRow);
            else
                PutU32(f + 4, placed.pageRow);
            previous = placed;
            done += chunk;
        }
        return field;
    }

private:
    FileImage& image_;
    DataPageWriter writer_;
};

struct CatalogEntry {
    int32_t id;
    int32_t parentId;
    QString name;
    int16_t type;
    int32_t flags;
};

constexpr int32_t TablesFolder = 0x0F000001;
constexpr int32_t DatabasesFolder = 0x0F000002;
constexpr int32_t SystemFlag = int32_t(0x80000000u);

TableShape CatalogShape()
{
    auto column = [](const char* name, uint8_t code, int length) {
        StoredColumn c;
        c.name = name;
        c.code = code;
        c.length = length;
        c.fixed = IsFixedLength(TypeCode(code));
        return c;
    };
    return MakeShape("MSysObjects", true,
                     {column("Id", CodeLong, 4), column("ParentId", CodeLong, 4), column("Name", CodeText, 510),
                      column("Type", CodeInteger, 2), column("DateCreate", CodeDateTime, 8),
                      column("DateUpdate", CodeDateTime, 8), column("Owner", CodeBinary, 255),
                      column("Flags", CodeLong, 4), column("Database", CodeMemo, 0), column("Connect", CodeMemo, 0),
                      column("ForeignName", CodeText, 510), column("RmtInfoShort", CodeBinary, 255),
                      column("RmtInfoLong", CodeOle, 0), column("Lv", CodeOle, 0), column("LvProp", CodeOle, 0),
                      column("LvModule", CodeOle, 0), column("LvExtra", CodeOle, 0)});
}

QByteArray CatalogRow(const TableShape& shape, const CatalogEntry& e)
{
    constexpr double created = 36526.0; // 2000-01-01: a fixed date keeps the output reproducible
    auto fixed = [](int size, auto store) {
        QByteArray b(size, '\0');
        store(reinterpret_cast<uint8_t*>(b.data()));
        return std::optional<QByteArray>(b);
    };
    Cells cells(shape.columns.size());
    cells[0] = fixed(4, [&](uint8_t* at) { PutU32(at, uint32_t(e.id)); });
    cells[1] = fixed(4, [&](uint8_t* at) { PutU32(at, uint32_t(e.parentId)); });
    cells[2] = EncodeText(e.name);
    cells[3] = fixed(2, [&](uint8_t* at) { PutU16(at, uint16_t(e.type)); });
    cells[4] = fixed(8, [&](uint8_t* at) { PutF64(at, created); });
    cells[5] = cells[4];
    cells[7] = fixed(4, [&](uint8_t* at) { PutU32(at, uint32_t(e.flags)); });
    return EncodeRow(shape, cells);
}

void WriteUserTable(FileImage& image, const JetTable& table, const TableShape& shape, uint32_t usedMap,
                    uint32_t freeMap, std::vector<QByteArray>& maps, int& definitionPage)
{
    definitionPage = image.AddPage();
    WriteTableDefinition(image, definitionPage, shape, uint32_t(table.rows.size()), usedMap, freeMap);
    LongValues longValues(image);
    DataPageWriter data(image, uint32_t(definitionPage));
    Cells cells(shape.columns.size());
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const auto& values = table.rows[r];
        if (values.size() != shape.columns.size())
            Fail(Where(table.name, qsizetype(r)) + QString(": %1 values for %2 columns").arg(values.size()).arg(shape.columns.size()));
        for (size_t i = 0; i < values.size(); ++i) {
            const JetColumn& column = table.columns[i];
            try {
                cells[i] = EncodeValue(values[i], column.type, column.size == 0 ? 255 : column.size);
                if (cells[i] && column.type == JetType::Memo)
                    cells[i] = longValues.Field(*cells[i]);
            } catch (const std::invalid_argument& e) {
                Fail(Where(table.name, qsizetype(r), column.name) + ": " + QString::fromStdString(e.what()));
            }
        }
        try {
            data.Add(EncodeRow(shape, cells));
        } catch (const std::invalid_argument& e) {
            Fail(Where(table.name, qsizetype(r)) + ": " + QString::fromStdString(e.what()));
        }
    }
    maps.push_back(UsageMap(image, data.Pages()));
    maps.push_back(EmptyUsageMap());
}

uint32_t MapRow(int index)
{
    return uint32_t(FirstMapPage + index / MapRowsPerPage) << 8 | uint32_t(index % MapRowsPerPage);
}

std::vector<uint8_t> BuildJetImage(const std::vector<JetTable>& tables)
{
    std::vector<TableShape> shapes;
    QSet<QString> names;
    for (const JetTable& table : tables) {
        shapes.push_back(ShapeOf(table));
        if (names.contains(table.name.toLower()) || table.name.compare("MSysObjects", Qt::CaseInsensitive) == 0)
            Fail(Where(table.name) + ": the name is already taken");
        names.insert(table.name.toLower());
    }

    FileImage image;
    WriteHeaderPage(image.Page(image.AddPage()));
    // Page 1 is where the engine keeps its own map of free pages; readers never look at it.
    StartDataPage(image.Page(image.AddPage()), 0);
    image.AddPage(); // the catalog's definition, written once its rows are known
    const int mapRows = 2 * int(tables.size() + 1);
    const int mapPages = (mapRows + MapRowsPerPage - 1) / MapRowsPerPage;
    for (int i = 0; i < mapPages; ++i)
        image.AddPage();

    std::vector<QByteArray> maps(2); // the catalog's two come first and are filled in last
    std::vector<CatalogEntry> catalog = {
        {TablesFolder, 0x0F000000, "Tables", 3, SystemFlag},
        {DatabasesFolder, 0x0F000000, "Databases", 3, SystemFlag},
        {0x0F000003, 0x0F000000, "Relationships", 3, SystemFlag},
        {0x10000000, DatabasesFolder, "MSysDb", 2, SystemFlag},
        {CatalogPage, TablesFolder, "MSysObjects", 1, SystemFlag},
    };
    for (size_t t = 0; t < tables.size(); ++t) {
        const int index = 2 + 2 * int(t);
        int definitionPage = 0;
        WriteUserTable(image, tables[t], shapes[t], MapRow(index), MapRow(index + 1), maps, definitionPage);
        catalog.push_back({definitionPage, TablesFolder, tables[t].name, 1, 0});
    }

    const TableShape catalogShape = CatalogShape();
    DataPageWriter catalogRows(image, CatalogPage);
    for (const CatalogEntry& entry : catalog)
        catalogRows.Add(CatalogRow(catalogShape, entry));
    WriteTableDefinition(image, CatalogPage, catalogShape, uint32_t(catalog.size()), MapRow(0), MapRow(1));
    maps[0] = UsageMap(image, catalogRows.Pages());
    maps[1] = EmptyUsageMap();

    for (int p = 0; p < mapPages; ++p) {
        const auto first = maps.begin() + p * MapRowsPerPage;
        const auto last = maps.begin() + std::min<qsizetype>(maps.size(), (p + 1) * MapRowsPerPage);
        FillDataPage(image.Page(FirstMapPage + p), 0, std::vector<QByteArray>(first, last));
    }
    return image.Bytes();
}

} // namespace
} // namespace jet

void WriteJetFile(const QString& path, const std::vector<JetTable>& tables)
{
    const std::vector<uint8_t> bytes = jet::BuildJetImage(tables);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        jet::Fail(QString("cannot write %1: %2").arg(path, file.errorString()));
    if (file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit())
        jet::Fail(QString("cannot write %1: %2").arg(path, file.errorString()));
}

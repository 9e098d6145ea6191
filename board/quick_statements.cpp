// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/quick_statements.h"

#include "board/board_statements.h"
#include "platform/jet_text_order.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using Kind = StoredValue::Kind;

// Integers of Jet's columns are at most 32 bits; beyond 2^53 a double could not hold
// them exactly, and SQL's mixed comparisons would need more care than this.
constexpr int64_t kExactLimit = int64_t(1) << 53;

bool PlainNumber(const StoredValue& v)
{
    switch (v.kind) {
    case Kind::Null:
    case Kind::Double:
        return true;
    case Kind::Integer:
        return v.integer >= -kExactLimit && v.integer <= kExactLimit;
    case Kind::Text:
    case Kind::Blob:
        break;
    }
    return false;
}

double AsDouble(const StoredValue& v)
{
    return v.kind == Kind::Integer ? double(v.integer) : v.number;
}

bool SameRepresentation(const StoredValue& a, const StoredValue& b)
{
    if (a.kind != b.kind)
        return false;
    return a.kind == Kind::Integer ? a.integer == b.integer
                                   : std::memcmp(&a.number, &b.number, sizeof a.number) == 0;
}

// SQL's unary minus on a plain number. SQLite computes it as 0 - v, so zero of either
// sign comes out as +0.
StoredValue Negated(StoredValue v)
{
    if (v.kind == Kind::Integer)
        v.integer = -v.integer;
    else if (v.kind == Kind::Double)
        v.number = 0.0 - v.number;
    return v;
}

// min() and max() as SQLite computes them: nulls skipped, the first of equal values kept.
// `tied` tells when equal values of another form met (1 and 1.0, 0 and -0): which one
// SQLite keeps then depends on the order it visits the rows.
struct MinMax {
    StoredValue min, max;
    bool tied = false;

    void Add(const StoredValue& v)
    {
        if (v.kind == Kind::Null)
            return;
        if (min.kind == Kind::Null) {
            min = max = v;
            return;
        }
        const double d = AsDouble(v);
        if (d < AsDouble(min))
            min = v;
        else if (d == AsDouble(min) && !SameRepresentation(v, min))
            tied = true;
        if (d > AsDouble(max))
            max = v;
        else if (d == AsDouble(max) && !SameRepresentation(v, max))
            tied = true;
    }
};

// A table and the columns a statement names, or nothing when SQLite must answer.
struct Operands {
    const StoredTable* table = nullptr;
    std::vector<int> columns;
};

std::optional<Operands> Find(const StoredTables& tables, const QString& table,
                             std::initializer_list<const char*> columns)
{
    Operands operands;
    operands.table = tables.Find(table);
    if (!operands.table || !operands.table->textColumnsHoldText)
        return std::nullopt;
    for (const char* name : columns) {
        const int column = operands.table->Column(QLatin1String(name));
        if (column < 0)
            return std::nullopt;
        operands.columns.push_back(column);
    }
    return operands;
}

std::vector<QString> ColumnNames(const StoredTable& table)
{
    std::vector<QString> names;
    for (const ReaderColumn& column : table.columns)
        names.push_back(column.name);
    return names;
}

// Every row of the table that `keep` takes, all columns, in the table's order: the
// result shares the table's cells and lists the rows it takes.
template <typename Keep>
ResultSet Rows(const StoredTables& tables, const StoredTable& table, const QString& sql, Keep keep)
{
    std::vector<size_t> rows;
    rows.reserve(table.rows);
    for (size_t row = 0; row < table.rows; ++row) {
        if (keep(row))
            rows.push_back(row);
    }
    return ResultSet(sql, ColumnNames(table), table.cells, table.wideIntegers, std::move(rows),
                     tables.Texts().Texts());
}

// "select max(x) as Xmax ,min(X) as Xmin,max(-Y) as Ymax,min(-Y) as Ymin from T"
std::optional<ResultSet> Extents(const StoredTables& tables, const QString& name, const QString& sql)
{
    const auto operands = Find(tables, name, {"x", "y"});
    if (!operands)
        return std::nullopt;
    const StoredTable& table = *operands->table;
    MinMax x, negatedY;
    for (size_t row = 0; row < table.rows; ++row) {
        const StoredValue xv = table.At(row, operands->columns[0]);
        const StoredValue yv = table.At(row, operands->columns[1]);
        if (!PlainNumber(xv) || !PlainNumber(yv))
            return std::nullopt;
        x.Add(xv);
        negatedY.Add(Negated(yv));
    }
    // A scan in the table's order, as SQLite's: equal values of another form keep the
    // same first one here as there.
    return ResultSet(
        sql, {QStringLiteral("Xmax"), QStringLiteral("Xmin"), QStringLiteral("Ymax"), QStringLiteral("Ymin")},
        {x.max, x.min, negatedY.max, negatedY.min}, tables.Texts().Texts());
}

// "select * from T"
std::optional<ResultSet> All(const StoredTables& tables, const QString& name, const QString& sql)
{
    const auto operands = Find(tables, name, {});
    if (!operands)
        return std::nullopt;
    return Rows(tables, *operands->table, sql, [](size_t) { return true; });
}

// "select * from pin where layer=A or layer=B"
std::optional<ResultSet> LayerIn(const StoredTables& tables, const QString& sql, int a, int b)
{
    const auto operands = Find(tables, QStringLiteral("pin"), {"layer"});
    if (!operands)
        return std::nullopt;
    const StoredTable& table = *operands->table;
    const int layer = operands->columns[0];
    // A text in the layer column meets SQL's own rules for comparing text with numbers:
    // such tables are left to SQLite. Checked in the same pass that picks the rows.
    bool plain = true;
    ResultSet result = Rows(tables, table, sql, [&](size_t row) {
        const StoredValue v = table.At(row, layer);
        if (!PlainNumber(v)) {
            plain = false;
            return false;
        }
        return v.kind != Kind::Null && (AsDouble(v) == a || AsDouble(v) == b);
    });
    if (!plain)
        return std::nullopt;
    return result;
}

// tb='(T)': a text column compares without case, a number never equals a text. Rows of
// one side come in runs, so a text is compared once for its run.
class SideIs
{
public:
    SideIs(const StoredTables& tables, const StoredTable& table, int column, std::string_view side)
        : tables_(tables), table_(table), column_(column), side_(side)
    {
    }

    bool operator()(size_t row)
    {
        const StoredValue v = table_.At(row, column_);
        if (v.kind != Kind::Text)
            return false;
        if (v.item != lastText_) {
            const std::string_view text = tables_.Texts().Bytes(v.item);
            lastText_ = v.item;
            lastIsSide_ =
                table_.columns[size_t(column_)].isText ? CompareJetText(text, side_) == 0 : text == side_;
        }
        return lastIsSide_;
    }

private:
    const StoredTables& tables_;
    const StoredTable& table_;
    int column_;
    std::string_view side_;
    uint32_t lastText_ = UINT32_MAX;
    bool lastIsSide_ = false;
};

// "select * from Nail where tb='S'"
std::optional<ResultSet> NailsOn(const StoredTables& tables, const QString& sql, std::string_view side)
{
    const auto operands = Find(tables, QStringLiteral("Nail"), {"tb"});
    if (!operands)
        return std::nullopt;
    const StoredTable& table = *operands->table;
    return Rows(tables, table, sql, SideIs(tables, table, operands->columns[0], side));
}

// A group's name as the sort compares it. An ASCII name is compared as its bytes in
// lower case, which is CompareJetText's order for it, from a copy held in the key itself:
// a sort of many parts then reads no name from the pool at each comparison. Any other
// name goes to CompareJetText.
struct SortName {
    std::string folded; // lower case; empty unless ascii
    std::string_view bytes;
    size_t group = 0;
    bool ascii = true;

    static SortName Of(std::string_view bytes, size_t group)
    {
        SortName n{{}, bytes, group, true};
        n.folded.resize(bytes.size());
        for (size_t i = 0; i < bytes.size() && n.ascii; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            n.ascii = c < 0x80;
            n.folded[i] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        }
        if (!n.ascii)
            n.folded.clear();
        return n;
    }

    static int Compare(const SortName& a, const SortName& b)
    {
        if (a.ascii && b.ascii)
            return a.folded.compare(b.folded);
        return CompareJetText(a.bytes, b.bytes);
    }
};

// " SELECT part as name, min(x) AS X1, max(x) AS X2, min(-y) AS Y1, max(-y) AS Y2 From pin
//   where tb='S' GROUP BY part ": SQLite sorts the rows by part and gives the groups in
// that order, the null part first.
std::optional<ResultSet> PartsOn(const StoredTables& tables, const QString& sql, std::string_view side)
{
    const auto operands = Find(tables, QStringLiteral("pin"), {"part", "x", "y", "tb"});
    if (!operands)
        return std::nullopt;
    const StoredTable& table = *operands->table;
    const int part = operands->columns[0], x = operands->columns[1], y = operands->columns[2],
              tb = operands->columns[3];
    if (!table.columns[size_t(part)].isText)
        return std::nullopt;

    struct Group {
        StoredValue name;
        MinMax x, negatedY;
    };
    std::vector<Group> groups;
    std::vector<int32_t> groupOfText; // by text id; -1 for none yet
    int32_t nullGroup = -1;
    SideIs onSide(tables, table, tb, side);
    for (size_t row = 0; row < table.rows; ++row) {
        if (!onSide(row))
            continue;
        const StoredValue name = table.At(row, part);
        const StoredValue xv = table.At(row, x);
        const StoredValue yv = table.At(row, y);
        if (!PlainNumber(xv) || !PlainNumber(yv))
            return std::nullopt;
        int32_t* slot = &nullGroup;
        if (name.kind == Kind::Text) {
            if (groupOfText.size() <= name.item)
                groupOfText.resize(size_t(name.item) + 1, -1);
            slot = &groupOfText[name.item];
        }
        if (*slot < 0) {
            *slot = int32_t(groups.size());
            groups.push_back(Group{name, {}, {}});
        }
        Group& group = groups[size_t(*slot)];
        group.x.Add(xv);
        group.negatedY.Add(Negated(yv));
    }

    const TextPool& texts = tables.Texts();
    std::vector<SortName> names;
    names.reserve(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].x.tied || groups[i].negatedY.tied)
            return std::nullopt;
        if (int32_t(i) != nullGroup)
            names.push_back(SortName::Of(texts.Bytes(groups[i].name.item), i));
    }
    std::sort(names.begin(), names.end(),
              [](const SortName& a, const SortName& b) { return SortName::Compare(a, b) < 0; });
    // Two spellings that differ only in case make one group in SQL, named after one of
    // its rows; which one is SQLite's to say.
    for (size_t i = 1; i < names.size(); ++i) {
        if (SortName::Compare(names[i - 1], names[i]) >= 0)
            return std::nullopt;
    }
    std::vector<size_t> order;
    order.reserve(names.size() + 1);
    if (nullGroup >= 0)
        order.push_back(size_t(nullGroup));
    for (const SortName& n : names)
        order.push_back(n.group);

    std::vector<StoredValue> cells;
    cells.reserve(order.size() * 5);
    for (const size_t i : order) {
        const Group& g = groups[i];
        cells.insert(cells.end(), {g.name, g.x.min, g.x.max, g.negatedY.min, g.negatedY.max});
    }
    return ResultSet(sql,
                     {QStringLiteral("name"), QStringLiteral("X1"), QStringLiteral("X2"),
                      QStringLiteral("Y1"), QStringLiteral("Y2")},
                     std::move(cells), texts.Texts());
}

} // namespace

std::optional<ResultSet> QuickAnswer(const StoredTables& tables, const QString& sql)
{
    using namespace BoardStatements;
    if (sql == OutlineExtents)
        return Extents(tables, QStringLiteral("layout"), sql);
    if (sql == PinExtents)
        return Extents(tables, QStringLiteral("pin"), sql);
    if (sql == Outline)
        return All(tables, QStringLiteral("layout"), sql);
    if (sql == TopPins)
        return LayerIn(tables, sql, 1, 0);
    if (sql == BottomPins)
        return LayerIn(tables, sql, 2, 0);
    if (sql == TopParts)
        return PartsOn(tables, sql, "(T)");
    if (sql == BottomParts)
        return PartsOn(tables, sql, "(B)");
    if (sql == BottomNails)
        return NailsOn(tables, sql, "(B)");
    if (sql == TopNails)
        return NailsOn(tables, sql, "(T)");
    return std::nullopt;
}

ResultSet RunBoardStatement(BoardDatabase& db, const QString& sql)
{
    if (std::optional<ResultSet> answer = QuickAnswer(db.Tables(), sql))
        return std::move(*answer);
    return db.Run(sql);
}

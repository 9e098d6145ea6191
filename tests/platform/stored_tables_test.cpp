// SPDX-License-Identifier: GPL-3.0-or-later
// The kept tables hold each cell in eight bytes and each distinct text once: every value
// must come back exactly as it went in, and every text under one id per spelling, however
// the spellings differ (a byte, a length, a zero byte) and however the rows repeat them.
#include "platform/board_database.h"
#include "platform/reader_stream.h"
#include "platform/stored_tables.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>

Q_DECLARE_METATYPE(StoredValue)

using namespace std::string_literals;

namespace {

StoredValue Integer(int64_t v)
{
    StoredValue s;
    s.kind = StoredValue::Kind::Integer;
    s.integer = v;
    return s;
}

StoredValue Double(double v)
{
    StoredValue s;
    s.kind = StoredValue::Kind::Double;
    s.number = v;
    return s;
}

StoredValue Item(StoredValue::Kind kind, uint32_t item)
{
    StoredValue s;
    s.kind = kind;
    s.item = item;
    return s;
}

ReaderValue TextValue(std::string_view text)
{
    ReaderValue v;
    v.kind = ReaderValue::Kind::Text;
    v.text = text;
    return v;
}

ReaderValue NumberValue(double number)
{
    ReaderValue v;
    v.kind = ReaderValue::Kind::Double;
    v.number = number;
    return v;
}

} // namespace

class StoredTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void valuesComeBackAsTheyWent_data()
    {
        QTest::addColumn<StoredValue>("value");
        using Limits = std::numeric_limits<int64_t>;
        const int64_t edge = int64_t(1) << 47;
        QTest::newRow("null") << StoredValue();
        for (const int64_t v : {int64_t(0), int64_t(-1), int64_t(1), edge - 1, -edge, edge, -edge - 1,
                                int64_t(1) << 53, Limits::min(), Limits::max()})
            QTest::addRow("integer %lld", static_cast<long long>(v)) << Integer(v);
        using D = std::numeric_limits<double>;
        for (const double v : {0.0, -0.0, 2.5, -1e300, D::infinity(), -D::infinity(), D::denorm_min(), D::max(),
                               D::lowest()})
            QTest::addRow("double %g", v) << Double(v);
        QTest::newRow("first text") << Item(StoredValue::Kind::Text, 0);
        QTest::newRow("last text") << Item(StoredValue::Kind::Text, UINT32_MAX);
        QTest::newRow("blob") << Item(StoredValue::Kind::Blob, 7);
    }

    void valuesComeBackAsTheyWent()
    {
        QFETCH(StoredValue, value);
        QList<int64_t> wide{42}; // a list already in use
        const StoredValue back = PackedValue::Pack(value, wide).Unpack(wide);
        QCOMPARE(int(back.kind), int(value.kind));
        switch (value.kind) {
        case StoredValue::Kind::Integer:
            QCOMPARE(back.integer, value.integer);
            break;
        case StoredValue::Kind::Double:
            QVERIFY(std::memcmp(&back.number, &value.number, sizeof value.number) == 0);
            break;
        case StoredValue::Kind::Text:
        case StoredValue::Kind::Blob:
            QCOMPARE(back.item, value.item);
            break;
        case StoredValue::Kind::Null:
            break;
        }
        QCOMPARE(wide.front(), int64_t(42));
    }

    // A NaN keeps its kind, whatever its sign and pattern, and never reads as another value.
    void everyNaNStaysANumber()
    {
        QList<int64_t> wide;
        for (const uint64_t bits : {0x7FF8000000000000u, 0xFFF8000000000000u, 0xFFF9000000000001u,
                                    0xFFFC000000000005u, 0xFFFFFFFFFFFFFFFFu, 0x7FF0000000000001u}) {
            double nan;
            std::memcpy(&nan, &bits, sizeof nan);
            const StoredValue back = PackedValue::Pack(Double(nan), wide).Unpack(wide);
            QCOMPARE(int(back.kind), int(StoredValue::Kind::Double));
            QVERIFY(std::isnan(back.number));
        }
        QVERIFY(wide.isEmpty());
    }

    // One id per spelling, in the order spellings first come, and the spelling kept whole:
    // texts alike but for a last byte, a length or a zero byte, on either side of the seven
    // bytes a text may have to be held in its slot, and enough texts to grow the index.
    void oneIdPerSpelling()
    {
        std::vector<std::string> texts{"",        std::string(1, '\0'), std::string(2, '\0'), "A", "a",
                                        "A\0"s,   "AB",                 "abcdefg",            "abcdefh",
                                        "abcdefgh", "abcdefgi",         "abcdefg\0"s,         "abcdefgh\0"s,
                                        "\xC3\xA9", "\xE6\xBC\xA2\xE5\xAD\x97", "N00001",     "TP100000"};
        for (int i = 0; i < 5000; ++i)
            texts.push_back("N" + std::to_string(i * 7919 % 5003));
        TextPool pool;
        std::map<std::string, uint32_t> ids;
        for (int round = 0; round < 2; ++round) {
            for (const std::string& text : texts) {
                const uint32_t id = pool.Intern(text);
                const auto [known, added] = ids.emplace(text, uint32_t(ids.size()));
                QCOMPARE(id, known->second);
                QCOMPARE(pool.Bytes(id), std::string_view(text));
            }
        }
        QCOMPARE(pool.Texts()->size(), ids.size());
        QCOMPARE(pool.Texts()->at(ids.at("\xC3\xA9")), QStringLiteral("é"));
    }

    // Rows past the first blocks of a table read back where they went in, as do the rows a
    // result picks from them.
    void manyRowsKeepTheirPlaces()
    {
        const std::vector<std::string> names{"N1", "a name longer than seven bytes", "GND"};
        StoredTables tables;
        tables.BeginTable(QStringLiteral("pin"), {{QStringLiteral("X"), false}, {QStringLiteral("Net"), true}});
        const size_t rows = 20000;
        for (size_t r = 0; r < rows; ++r)
            tables.AddRow({NumberValue(double(r) / 4), TextValue(names[r % 7 % 3])});
        const StoredTable& table = tables.Tables().front();
        QCOMPARE(table.rows, rows);
        for (size_t r = 0; r < rows; ++r) {
            QCOMPARE(table.At(r, 0).number, double(r) / 4);
            QCOMPARE(tables.Texts().Bytes(table.At(r, 1).item), std::string_view(names[r % 7 % 3]));
        }
        std::vector<size_t> picked{0, 8191, 8192, 16383, 16384, rows - 1};
        ResultSet rs(QStringLiteral("picked"), {QStringLiteral("X"), QStringLiteral("Net")}, table.cells,
                     table.wideIntegers, picked, tables.Texts().Texts());
        for (const size_t r : picked) {
            QCOMPARE(rs.CellAt(0).number, double(r) / 4);
            QCOMPARE(rs.TextOf(rs.CellAt(1)), QString::fromStdString(names[r % 7 % 3]));
            rs.MoveNext();
        }
        QVERIFY(rs.AtEnd());
    }

    // A row that repeats the row before's text gives it the same id; one that differs from
    // it, by a byte or a length or in kind, does not.
    void repeatedRowsKeepTheirTexts()
    {
        const std::string withZero = "U1\0"s; // outlives the rows that point into it
        const std::vector<std::vector<ReaderValue>> rows{
            {TextValue("U1"), TextValue("a long net name"), TextValue("(T)")},
            {TextValue("U1"), TextValue("a long net name"), TextValue("(T)")},
            {TextValue("U1"), TextValue("a long net namf"), TextValue("(B)")},
            {TextValue(withZero), TextValue("a long net name"), NumberValue(3)},
            {TextValue("U"), TextValue("a long net name "), TextValue("(B)")},
            {TextValue("U1"), TextValue("a long net name"), TextValue("(T)")}};
        StoredTables tables;
        tables.BeginTable(QStringLiteral("pin"), {{QStringLiteral("Part"), true},
                                                  {QStringLiteral("Net"), true},
                                                  {QStringLiteral("tb"), false}});
        for (const std::vector<ReaderValue>& row : rows)
            tables.AddRow(row);
        const StoredTable& table = tables.Tables().front();
        QCOMPARE(table.rows, rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < 3; ++c) {
                const ReaderValue& sent = rows[r][size_t(c)];
                const StoredValue kept = table.At(r, c);
                if (sent.kind != ReaderValue::Kind::Text) {
                    QCOMPARE(int(kept.kind), int(StoredValue::Kind::Double));
                    continue;
                }
                QCOMPARE(int(kept.kind), int(StoredValue::Kind::Text));
                QCOMPARE(tables.Texts().Bytes(kept.item), sent.text);
            }
        }
        QCOMPARE(table.At(0, 1).item, table.At(5, 1).item);
        QVERIFY(table.At(1, 1).item != table.At(2, 1).item);
    }
};

QTEST_GUILESS_MAIN(StoredTablesTest)
#include "stored_tables_test.moc"

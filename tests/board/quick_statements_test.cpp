// SPDX-License-Identifier: GPL-3.0-or-later
// The board statements answered without SQL must give SQLite's answer exactly: the same
// columns, rows in the same order, every value of the same type and the same bits, and
// the same error where SQLite fails. Held to it on random tables full of the values where
// SQL has rules of its own, and on a generated board, where every statement must be
// answered the quick way.
#include "board/board_statements.h"
#include "board/quick_statements.h"
#include "platform/board_database.h"
#include "platform/load_error.h"
#include "platform/reader_stream.h"
#include "platform/stored_tables.h"
#include "tests/platform/collecting_sink.h"
#include "tests/platform/reader_stream_builder.h"
#include "tests/platform/result_text.h"
#include "tools/jet/jet_writer.h"
#include "tools/qnmake/board_generator.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace reader_protocol;

namespace {

// Runs the board statements twice over the same reader stream, once with the quick way allowed and
// once through SQLite only, and compares the two outcomes as text. RandomBoard turns a seed into a
// stream in memory, other cases build a pin table by hand, and one reads a generated file through
// the reader helper. Each stream is also decoded into StoredTables, so that QuickAnswer can be
// asked directly whether it takes a statement. That matters because a declined statement goes to
// SQLite both ways, and its comparison then proves nothing about the quick way. Collected serves
// the replay test, which compares tables and not statements.
const QString kPath = QStringLiteral("/boards/random.qn");

const QStringList& Statements()
{
    using namespace BoardStatements;
    // Built at the first call, so it does not depend on when the statement strings of another
    // source file are initialised. The per-statement counters below use the same index. A new
    // statement is tested only once it is added here.
    static const QStringList all{OutlineExtents, PinExtents,  Outline,     TopPins, BottomPins,
                                 TopParts,       BottomParts, BottomNails, TopNails};
    return all;
}

// Random tables made of the values where SQL has rules of its own: integers and doubles
// of equal value, 0 and -0, NaN, nulls, texts that differ only in case or only beyond
// ASCII, numbers where text belongs and text where numbers belong, missing columns and
// tables, names in any case.
class RandomBoard
{
public:
    // The seed alone decides the stream, so a seed named in a failure brings the same board back.
    // Adding or removing one random draw anywhere in this class changes what every seed gives.
    explicit RandomBoard(quint32 seed) : random_(seed) {}

    // Call it once per object: a second call goes on with the used generator and gives another
    // board. The magic must come first and the end frame last, with whatever tables were drawn in
    // between.
    std::string Stream()
    {
        std::string s = Magic();
        Table(s, "layout",
              {{"x", Role::Number}, {"y", Role::Number}, {"r", Role::Number}, {"Group", Role::Text}});
        Table(s, "pin",
              {{"X", Role::Number},
               {"Y", Role::Number},
               {"Pin", Role::Number},
               {"Layer", Role::Layer},
               {"Name", Role::Text},
               {"Net", Role::Text},
               {"Part", Role::Part},
               {"tb", Role::Side}});
        Table(s, "Nail",
              {{"X", Role::Number},
               {"Y", Role::Number},
               {"Nail", Role::Text},
               {"NetName", Role::Text},
               {"tb", Role::Side}});
        return s + EndFrame();
    }

private:
    // Says which values a column gets, apart from the kind declared in its header. Layer is
    // declared as a number column like Number, and the last three as text columns, unless Table
    // swaps the kind.
    enum class Role { Number, Layer, Text, Part, Side };
    struct Column {
        std::string name;
        Role role;
    };

    // The draw is 0 to 99, so 0 percent never hits and 100 always does.
    bool Chance(int percent) { return int(random_.bounded(100)) < percent; }
    template <typename T> const T& Pick(std::initializer_list<T> items)
    {
        // The reference points into the caller's braced list, which lives only to the end of the
        // full expression. Use or copy the result there, and never bind it to a name.
        return items.begin()[random_.bounded(int(items.size()))];
    }

    std::string AnyCase(std::string name)
    {
        // Seven names in ten stay as given; in the others each letter is tossed on its own, so the
        // quick way must find tables and columns whatever their case.
        if (Chance(30))
            for (char& c : name)
                c = char(Chance(50) ? std::toupper(c) : std::tolower(c));
        return name;
    }

    void Number(std::string& row)
    {
        // k runs from -3 to 3. The default case halves it, so k = 2 gives the double 1.0, which
        // equals the integer 1 from case 1. Such small ranges make equal values of both types meet
        // often in one table.
        const int k = int(random_.bounded(7)) - 3;
        switch (random_.bounded(10)) {
        case 0:
            PutNull(row);
            break;
        case 1:
            PutInteger(row, k);
            break;
        case 2:
            PutDouble(row, Chance(50) ? -0.0 : 0.0);
            break;
        case 3:
            PutDouble(row, std::numeric_limits<double>::quiet_NaN());
            break;
        case 4:
            // Rare values that strain comparison: text among numbers, and integers beyond 2^53.
            // The negative one, -(2^53) - 1, has no exact double and would turn into -(2^53) if it
            // were compared as one.
            if (Chance(20))
                PutTextValue(row, Pick<const char*>({"1", "x", "-2.5"}));
            else if (Chance(20))
                PutInteger(row, Pick<int64_t>({int64_t(1) << 60, -(int64_t(1) << 53) - 1}));
            else
                PutDouble(row, Pick({1e300, -1e300, 0.1}));
            break;
        default:
            PutDouble(row, k * 0.5);
        }
    }

    void Text(std::string& row, Role role)
    {
        if (Chance(8)) {
            PutNull(row);
            return;
        }
        if (Chance(3)) {
            PutInteger(row, 1); // a number where text belongs: SQL turns it into text
            return;
        }
        const char* text = "";
        // The UTF-8 letters are split from the digit after them, because a hex escape would
        // otherwise swallow the digit too. C10 and C9 are there for the order: as text, C10 comes
        // first.
        if (role == Role::Part)
            text = Pick<const char*>({"U1", "u1", "R1", "R2", "r3", "C10", "C9",
                                      "\xC3\x84"
                                      "1",
                                      "\xC3\xA4"
                                      "2",
                                      "", "J 1"});
        else if (role == Role::Side)
            text = Pick<const char*>({"(T)", "(t)", "(B)", "(b)", "(X)", "", " (T)", "(T) "});
        else
            text = Pick<const char*>({"GND", "gnd", "VCC", "1", "2", "A"});
        PutTextValue(row, text);
    }

    void Layer(std::string& row)
    {
        // Nine cells in twelve are a plain 0, 1 or 2. The rest try null, doubles such as 1.0,
        // which SQL holds equal to 1, and values that name no side, such as 1.5 and 3.
        switch (random_.bounded(12)) {
        case 0:
            PutNull(row);
            break;
        case 1:
            PutDouble(row, Pick({1.0, 0.0, -0.0, 2.0, 1.5}));
            break;
        case 2:
            if (Chance(10))
                PutTextValue(row, "1");
            else
                PutInteger(row, 3);
            break;
        default:
            PutInteger(row, Pick<int64_t>({0, 1, 2}));
        }
    }

    void Table(std::string& s, const std::string& name, const std::vector<Column>& columns)
    {
        // A table left out makes the statements on it fail, so the error texts of both ways get
        // compared as well.
        if (Chance(6))
            return;
        std::vector<std::pair<ColumnKind, std::string>> kinds;
        std::vector<Role> roles;
        for (const Column& column : columns) {
            if (Chance(5))
                continue;
            bool text = column.role == Role::Text || column.role == Role::Part || column.role == Role::Side;
            // Only the declared kind is swapped. The cells are still written by role, so a text
            // column can be full of numbers and the other way round.
            if (Chance(4))
                text = !text;
            kinds.emplace_back(text ? ColumnKind::Text : ColumnKind::Number, AnyCase(column.name));
            // Kept only for columns that made it into the header, since each row must have as many
            // cells as the header has columns, in the same order.
            roles.push_back(column.role);
        }
        if (kinds.empty())
            return;
        s += TableFrame(AnyCase(name), kinds);
        // bounded(1) can only give 0, so about one table in seven is certain to be empty; the
        // others get 0 to 24 rows.
        const int rows = int(random_.bounded(Chance(15) ? 1 : 25));
        for (int r = 0; r < rows; ++r) {
            std::string row;
            for (const Role role : roles) {
                switch (role) {
                case Role::Number:
                    Number(row);
                    break;
                case Role::Layer:
                    Layer(row);
                    break;
                default:
                    Text(row, role);
                }
            }
            s += Framed(Frame::Row, row);
        }
    }

    QRandomGenerator random_;
};

// Every table, column and value of a sink, with the kind and the bits of each number.
QString Collected(const CollectingSink& sink)
{
    QStringList lines;
    for (const CollectedTable& table : sink.tables) {
        QStringList columns;
        for (const ReaderColumn& column : table.columns)
            columns << column.name + (column.isText ? QStringLiteral(":text") : QStringLiteral(":number"));
        lines << table.name + u'(' + columns.join(u',') + u')';
        for (const std::vector<QVariant>& row : table.rows) {
            QStringList cells;
            for (const QVariant& v : row) {
                if (v.typeId() == QMetaType::Double && !std::isnan(v.toDouble())) {
                    const double d = v.toDouble();
                    quint64 bits;
                    // Comparing bits tells 0.0 from -0.0, which == holds equal: the first prints
                    // sixteen zeros, the second starts with 8.
                    std::memcpy(&bits, &d, sizeof bits);
                    cells << QStringLiteral("d:%1").arg(bits, 16, 16, QLatin1Char('0'));
                } else if (v.typeId() == QMetaType::Double || v.isNull()) {
                    cells << QStringLiteral("null"); // SQLite keeps a NaN as null
                } else {
                    // The type name in front keeps an integer 1 apart from the text 1, and a text
                    // reading null apart from a real null.
                    cells << QString::fromLatin1(v.typeName()) + u':' + v.toString();
                }
            }
            lines << cells.join(u'|');
        }
    }
    return lines.join(u'\n');
}

} // namespace

class QuickStatementsTest : public QObject
{
    Q_OBJECT

private slots:
    void randomTablesGiveSqlitesAnswers()
    {
        std::vector<int> quick(size_t(Statements().size()), 0);
        const int boards = 600;
        for (quint32 seed = 1; seed <= quint32(boards); ++seed) {
            const std::string stream = RandomBoard(seed).Stream();
            StoredTables tables;
            DecodeReaderStream(QByteArray::fromStdString(stream), kPath, tables);
            BoardDatabase db(kPath, ReaderOutput{QByteArray::fromStdString(stream), 0});
            for (qsizetype i = 0; i < Statements().size(); ++i) {
                const QString& sql = Statements()[i];
                // Counted before the comparison, which runs for declined statements too.
                if (QuickAnswer(tables, sql))
                    ++quick[size_t(i)];
                // With true the answer comes from SQLite alone; with false the quick way may
                // answer first.
                const QString expected = Outcome(db, sql, true);
                const QString actual = Outcome(db, sql, false);
                // Stops at the first difference. The statement and both outcomes go in through one
                // arg call, so a percent sign followed by a digit inside one of them is not taken
                // for a place to fill.
                if (actual != expected)
                    QFAIL(qPrintable(QStringLiteral("seed %1, statement: %2\nquick:\n%3\nSQLite:\n%4")
                                         .arg(seed)
                                         .arg(sql.trimmed(), actual, expected)));
            }
        }
        // The comparison means something only where the quick way answered.
        for (qsizetype i = 0; i < Statements().size(); ++i)
            QVERIFY2(quick[size_t(i)] >= boards / 5,
                     qPrintable(QStringLiteral("answered without SQL on only %1 of %2 boards: %3")
                                    .arg(quick[size_t(i)])
                                    .arg(boards)
                                    .arg(Statements()[i].trimmed())));
    }

    // The SQLite copy is made from the kept tables: they must give back what the stream
    // brought, table for table and value for value.
    void keptTablesReplayAsReceived()
    {
        // The same stream is decoded twice, straight into a sink and by way of StoredTables, so
        // any difference must come from keeping or replaying. A NaN that came back as a null would
        // pass, as Collected prints both alike.
        for (quint32 seed = 1; seed <= 100; ++seed) {
            const QByteArray stream = QByteArray::fromStdString(RandomBoard(seed).Stream());
            CollectingSink received;
            DecodeReaderStream(stream, kPath, received);
            StoredTables tables;
            DecodeReaderStream(stream, kPath, tables);
            CollectingSink replayed;
            tables.Replay(replayed);
            QCOMPARE(Collected(replayed), Collected(received));
        }
    }

    // What the quick way leaves to SQLite, and that it answers the rest of the board.
    void leftToSqlite_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("declined");
        // Column kinds are set apart from the cell values, so a case can put a number under a text
        // column.
        const auto pins = [](const std::vector<std::string>& rows, ColumnKind layerKind = ColumnKind::Number,
                             ColumnKind partKind = ColumnKind::Text) {
            std::string s = Magic();
            s += TableFrame("pin", {{ColumnKind::Number, "X"},
                                    {ColumnKind::Number, "Y"},
                                    {layerKind, "Layer"},
                                    {partKind, "Part"},
                                    {ColumnKind::Text, "tb"}});
            for (const std::string& row : rows)
                s += Framed(Frame::Row, row);
            return QByteArray::fromStdString(s + EndFrame());
        };
        // The argument types pick the cell types at compile time: a string literal arrives as
        // const char* and is written as text, an int as an integer. Y is always -x.
        const auto row = [](double x, auto layer, auto part, const char* tb) {
            std::string r;
            PutDouble(r, x);
            PutDouble(r, -x);
            if constexpr (std::is_same_v<decltype(layer), const char*>)
                PutTextValue(r, layer);
            else
                PutInteger(r, layer);
            if constexpr (std::is_same_v<decltype(part), const char*>)
                PutTextValue(r, part);
            else
                PutInteger(r, part);
            PutTextValue(r, tb);
            return r;
        };
        using namespace BoardStatements;
        QTest::newRow("plain pins: all answered")
            << pins({row(1, 1, "U1", "(T)"), row(2, 2, "R1", "(b)")}) << QStringList();
        // Both pins are on the top side, so only TopParts meets the doubtful group and BottomParts
        // is still answered.
        QTest::newRow("parts differing only in case make one group")
            << pins({row(1, 1, "U1", "(T)"), row(2, 1, "u1", "(t)")}) << QStringList{TopParts};
        QTest::newRow("a text layer is never equal to a number")
            << pins({row(1, "1", "U1", "(T)")}, ColumnKind::Text) << QStringList{TopPins, BottomPins};
        QTest::newRow("a number in a text column becomes text in SQL")
            << pins({row(1, 1, 7, "(T)")}, ColumnKind::Number, ColumnKind::Text)
            << QStringList{PinExtents, TopPins, BottomPins, TopParts, BottomParts};
        // The same cells as in the case before, but under a number column. Now the value fits its
        // column, and only the two statements that group by part are declined.
        QTest::newRow("parts grouped by a number column")
            << pins({row(1, 1, 7, "(T)")}, ColumnKind::Number, ColumnKind::Number)
            << QStringList{TopParts, BottomParts};
        // Written by hand because row() stores X as a double. Here X is the integer 1, equal to
        // the 1.0 of the other pin, so the smallest X of U1 has two candidates of different type.
        std::string tie;
        PutInteger(tie, 1);
        PutDouble(tie, 0.0);
        PutInteger(tie, 1);
        PutTextValue(tie, "U1");
        PutTextValue(tie, "(T)");
        QTest::newRow("1 and 1.0 in one part: SQLite's visiting order decides")
            << pins({row(1, 1, "U1", "(T)"), tie}) << QStringList{TopParts};
    }

    void leftToSqlite()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, declined);
        StoredTables tables;
        DecodeReaderStream(stream, kPath, tables);
        BoardDatabase db(kPath, ReaderOutput{stream, 0});
        // Layout and Nail are missing: SQLite's error for those, through both ways.
        for (const QString& sql : Statements()) {
            // The search is case-sensitive: it counts on the pin statements spelling the table in
            // lower case and on the others not containing that word.
            const bool onPins = sql.contains(QLatin1String("pin"));
            // Checks both directions: a statement declined without being listed fails as much as a
            // listed one that is answered.
            QCOMPARE(bool(QuickAnswer(tables, sql)), onPins && !declined.contains(sql));
            QCOMPARE(Outcome(db, sql, false), Outcome(db, sql, true));
        }
    }

    // A generated board: every statement answered without SQL, each exactly as SQLite.
    void generatedBoardNeedsNoSql()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The recipe is copied out of a lookup that is not checked, so the name must be one that
        // RecipeNamed knows.
        BoardRecipe recipe = *RecipeNamed(QStringLiteral("demo"));
        const QString path = dir.filePath(QStringLiteral("generated.qn"));
        WriteJetFile(path, GenerateBoard(recipe, 7));
        // The only test here whose stream comes from a real file by way of the reader helper. One
        // output feeds both the kept tables and the database.
        const ReaderOutput output = RunReaderHelper(path, {}, ReaderLimits{});
        StoredTables tables;
        DecodeReaderStream(output.stream, path, tables);
        BoardDatabase db(path, output);
        for (const QString& sql : Statements()) {
            QVERIFY2(QuickAnswer(tables, sql), qPrintable(sql));
            const QString quick = Outcome(db, sql, false);
            // Equality alone would accept two equal errors or two empty answers, so both are ruled
            // out first.
            QVERIFY2(!quick.startsWith(QLatin1String("error")), qPrintable(quick));
            QVERIFY2(quick.count(u'\n') > 0, qPrintable(sql));
            QCOMPARE(quick, Outcome(db, sql, true));
        }
    }
};

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(QuickStatementsTest)
#include "quick_statements_test.moc"

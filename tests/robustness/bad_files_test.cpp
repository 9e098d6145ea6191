// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of bad board file we could think of, loaded over a good board: what the user
// reads for each, and the good board still whole afterwards. Each case prints that message
// as a QINFO line.
#include "board/board_loader.h"
#include "platform/load_error.h"
#include "tests/board/board_fixtures.h"
#include "tests/support/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cmath>
#include <limits>
#include <random>

namespace {

// The good load and the loads of the bad files all pass these same two numbers, so a difference
// between two dumps cannot come from them.
constexpr float W = 12000, H = 9000;

// Takes out the heading and then the cell at the same index in each row, so rows and headings stay
// in step. The named column must exist and each row must be as wide as the heading list: the index
// is used unchecked.
void DropColumn(JetTable& table, const QString& name)
{
    const int c = ColumnIndex(table, name);
    table.columns.erase(table.columns.begin() + c);
    for (auto& row : table.rows)
        row.erase(row.begin() + c);
}

// Given a null QVariant this empties the column but leaves it declared, which is the other half of
// what DropColumn tests.
void SetColumn(JetTable& table, const QString& name, const QVariant& value)
{
    for (int r = 0; r < int(table.rows.size()); ++r)
        SetCell(table, r, name, value);
}

// Only the declaration changes; the cells already in the rows stay as they are. The cases then put
// one word into one row with SetCell.
void RetypeAsText(JetTable& table, const QString& name)
{
    table.columns[size_t(ColumnIndex(table, name))] = JetColumn{name, JetType::Text, 50};
}

// A file that cannot be opened gives the same empty array as an empty file, so the caller has to
// check the size.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a load of a file shows: the error text, else the message boxes, else "(loaded)".
struct Outcome {
    QString seen;
    // Stays false when LoadBoard throws, because the assignment in badFile is then not reached.
    bool loaded = false;
    bool threw = false;
};

} // namespace

// Qt Test runs initTestCase once, then badFile_data to fill the table, then badFile once for each
// row. The files are written while the table is being built, so dir_ has to outlive all the rows;
// good_ is copied for each row and not loaded into again.
class BadFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void badFile_data();
    void badFile();

private:
    QString Write(const QString& name, const BoardTables& tables) { return WriteBoard(dir_, name, tables); }
    // Unlike Write, the name here already carries its suffix. The result is streamed straight into
    // a table row, so a failure ends the program through qFatal: QVERIFY returns without a value
    // and cannot be used in a function that returns a string.
    QString WriteRaw(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        // write gives the number of bytes taken or -1, so a short write and an error both fail.
        // For the empty file 0 equals 0 and the case passes. The QFile closes on return, before a
        // load sees the path.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QTemporaryDir dir_;
    BoardModel good_;
    QByteArray goodDump_;
};

void BadFilesTest::initTestCase()
{
    // If a check fails here, Qt Test skips the rows, which would have no good board to compare
    // with.
    QVERIFY(dir_.isValid());
    ScriptedDialogs dialogs;
    QVERIFY(LoadBoard(good_, Write(QStringLiteral("good"), ExampleBoard()), W, H, dialogs));
    // Marks put on by hand give the good board something a fresh load would not have: a failed
    // load must keep them, a successful one must clear them. The dump has to be taken after this.
    good_.TopPinMarks = QStringLiteral(" 0");
    good_.TopPins[0].colour = good_.NetMarkColour;
    goodDump_ = DumpModel(good_);
}

void BadFilesTest::badFile_data()
{
    QTest::addColumn<QString>("path");
    // A fragment of what the user must read; a load that ends in a message box or two
    // gives them joined by " | ".
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("loads"); // the board is replaced (missing records told, load goes on)

    const QString damaged = QStringLiteral("the file is damaged or is not a board file");
    const QByteArray demo = Bytes(QStringLiteral(QUILLON_DEMO_BOARD));
    // Also catches a demo board that could not be read. The size matters because left(65536) of a
    // shorter file would return the whole board, and a row that expects a failure would get a good
    // file.
    QVERIFY(demo.size() > 65536);

    QTest::newRow("empty") << WriteRaw("empty.qn", {}) << damaged << false;
    // 4096 and 4097 lie on either side of the header length used for the Jet noise row below. The
    // null expected text matches any message, so these rows ask only that the load fails, says
    // something and, if it throws, names the file.
    for (qsizetype length : {qsizetype(1), qsizetype(100), qsizetype(2048), qsizetype(4096), qsizetype(4097),
                              qsizetype(12288), qsizetype(65536), demo.size() / 2, demo.size() - 4096}) {
        QTest::addRow("truncated to %lld bytes", qlonglong(length))
            << WriteRaw(QStringLiteral("cut-%1.qn").arg(length), demo.left(length)) << QString() << false;
    }
    // A fixed seed makes mt19937 give the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    QByteArray noise(64 * 1024, '\0');
    for (char& c : noise)
        c = char(rng());
    QTest::newRow("random bytes") << WriteRaw("noise.qn", noise) << damaged << false;
    QByteArray jetNoise = demo.left(4096) + noise;
    QTest::newRow("Jet header then random pages") << WriteRaw("jet-noise.qn", jetNoise) << QString() << false;
    QTest::newRow("text") << WriteRaw("text.qn", "x,y,r\n0,0,0\n") << damaged << false;
    QTest::newRow("PNG") << WriteRaw("image.qn", QByteArray("\x89PNG\r\n\x1a\n", 8) + noise.left(500)) << damaged
                         << false;
    // The length 16 is needed because the text has a zero byte at its end, where a plain
    // conversion would stop after 15. With 4080 bytes of noise the file is 4096 bytes long.
    QTest::newRow("SQLite") << WriteRaw("sqlite.qn", QByteArray("SQLite format 3\0", 16) + noise.left(4080))
                            << damaged << false;
    QTest::newRow("folder") << dir_.path() << QStringLiteral("it is a folder, not a file") << false;
    QTest::newRow("missing") << dir_.filePath("none.qn") << QStringLiteral("the file does not exist") << false;
    // Files the Jet library crashes on: the helper dies, the viewer says so.
    const QDir crashes(QStringLiteral(QUILLON_FIXTURES_DIR "/damaged"));
    const QStringList crashFiles = crashes.entryList({QStringLiteral("*.qn")}, QDir::Files);
    // A wrong or empty folder would otherwise add no rows, and the crash cases would pass without
    // having run.
    QVERIFY(crashFiles.size() >= 3);
    for (const QString& name : crashFiles)
        QTest::addRow("reader crash: %s", qPrintable(name))
            << crashes.filePath(name) << QStringLiteral("(the reader stopped abnormally)") << false;

    // Tables and columns left out.
    {
        // A renamed table still holds its records, so only the name can make the load fail. Each
        // case starts again from ExampleBoard, which undoes the change before it.
        BoardTables t = ExampleBoard();
        t.layout.name = QStringLiteral("outline");
        QTest::newRow("no layout table") << Write("no-layout", t) << QStringLiteral("has no table \"layout\"") << false;
        t = ExampleBoard();
        t.pin.name = QStringLiteral("pins");
        QTest::newRow("no pin table") << Write("no-pin", t) << QStringLiteral("has no table \"pin\"") << false;
        t = ExampleBoard();
        t.withNail = false;
        QTest::newRow("no Nail table") << Write("no-nail", t) << QStringLiteral("has no table \"Nail\"") << false;
    }
    const struct {
        const char* table;
        const char* columns[8];
    } columns[] = {{"layout", {"x", "y", "r", "Group"}},
                   {"pin", {"X", "Y", "Pin", "Layer", "Name", "Net", "Part", "tb"}},
                   {"Nail", {"X", "Y", "Nail", "Type", "Grid", "NetName", "tb"}}};
    for (const auto& table : columns) {
        for (const char* column : table.columns) {
            // Unused places in columns[8] are null pointers and end the list. The pin table fills
            // all eight, so there the array bound ends the loop.
            if (!column)
                break;
            // Pass 0 removes the column, pass 1 keeps it with nulls in every row. The 4 + 8 + 7
            // columns give 38 rows.
            for (int nulls = 0; nulls < 2; ++nulls) {
                BoardTables t = ExampleBoard();
                // Has to be a reference: the change must land in t, which is what Write saves.
                JetTable& jt = QLatin1String(table.table) == QLatin1String("layout") ? t.layout
                               : QLatin1String(table.table) == QLatin1String("pin")  ? t.pin
                                                                                     : t.nail;
                const QString name = QStringLiteral("%1-%2-%3").arg(table.table, column, nulls ? "null" : "gone");
                if (nulls)
                    SetColumn(jt, QString::fromLatin1(column), QVariant());
                else
                    DropColumn(jt, QString::fromLatin1(column));
                // Dropping Group leaves an outline of one group: that loads. A record with no
                // side (a null Layer or tb) is on neither side: the sides are told empty.
                const QLatin1String c(column);
                // Unless one of the exceptions below applies, the load must fail with a message
                // that has the column's name in it.
                QString expected = QString::fromLatin1(column);
                bool loads = !nulls && c == QLatin1String("Group");
                if (loads)
                    expected = QStringLiteral("(loaded)");
                if (nulls && (c == QLatin1String("Layer") || c == QLatin1String("tb"))) {
                    loads = true;
                    // The first letter tells Nail from pin. Within pin, tb concerns the parts and
                    // Layer the pins. The texts are compared character for character, so their odd
                    // spelling and double spaces must stay.
                    expected = table.table[0] == 'N' ? QStringLiteral("No fond the Bottom nail | No fond the Top Nail")
                               : c == QLatin1String("tb") ? QStringLiteral("No fond the Top Part  | No fond the Bottom Part!")
                                                          : QStringLiteral("No fond the Top pin | No fond the  Bottom Pin  ");
                }
                QTest::addRow("%s without %s", table.table, nulls ? qPrintable(QString(column) + " values") : column)
                    << Write(name, t) << expected << loads;
            }
        }
    }

    // Values no board has.
    {
        BoardTables t = ExampleBoard();
        RetypeAsText(t.layout, QStringLiteral("x"));
        SetCell(t.layout, 2, QStringLiteral("x"), QStringLiteral("ten"));
        QTest::newRow("text in layout x") << Write("text-x", t) << QStringLiteral("holds \"ten\"") << false;
        t = ExampleBoard();
        RetypeAsText(t.pin, QStringLiteral("Layer"));
        SetCell(t.pin, 1, QStringLiteral("Layer"), QStringLiteral("top"));
        // A pin whose layer is no number is on neither side; the rest of the board loads.
        QTest::newRow("text in pin Layer") << Write("text-layer", t) << QStringLiteral("(loaded)") << true;
        t = ExampleBoard();
        RetypeAsText(t.pin, QStringLiteral("Pin"));
        SetCell(t.pin, 1, QStringLiteral("Pin"), QStringLiteral("A1"));
        QTest::newRow("text in pin Pin") << Write("text-pin", t) << QStringLiteral("\"Pin\"") << false;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        const char* column;
        double value;
        // True puts the value into the pin table, false into the layout table.
        bool pin;
    } odd[] = {{"NaN in layout x", "x", nan, false},
               {"infinity in layout y", "y", inf, false},
               {"minus infinity in layout x", "x", -inf, false},
               {"NaN in layout r", "r", nan, false},
               {"NaN in pin X", "X", nan, true},
               {"infinity in pin Y", "Y", inf, true},
               {"1e308 in layout x", "x", 1e308, false},
               {"-1e308 in pin X", "X", -1e308, true}};
    for (const auto& o : odd) {
        BoardTables t = ExampleBoard();
        // Only row 1 is changed, so a single bad value among good ones must be enough to refuse
        // the file. 1e308 is finite as a double but far beyond the range of a float, about 3.4e38.
        SetCell(o.pin ? t.pin : t.layout, 1, QString::fromLatin1(o.column), o.value);
        // SQLite keeps a NaN as a null, so the user reads that the cell is empty.
        QTest::newRow(o.name) << Write(QString::fromLatin1(o.name).replace(' ', '-'), t)
                              << QString::fromLatin1(o.column) << false;
    }
    {
        BoardTables t = ExampleBoard();
        t.layout.rows.resize(1);
        // The pins still give the board its size.
        QTest::newRow("single outline point") << Write("one-point", t) << QStringLiteral("(loaded)") << true;
        // t is not reset here: it still has its single outline point, and now no pins either.
        t.pin.rows.clear();
        QTest::newRow("single outline point, no pins") << Write("one-point-no-pins", t) << QString() << false;
        t = ExampleBoard();
        t.layout.rows.clear();
        QTest::newRow("empty layout table") << Write("empty-layout", t) << QStringLiteral("No fond the out line")
                                            << false;
        t = ExampleBoard();
        t.pin.rows.clear();
        t.nail.rows.clear();
        // badFile still requires TopPins and BottomNails to be non-empty after this load, although
        // the file has no pin or nail records.
        QTest::newRow("empty pin and Nail tables")
            << Write("empty-pin-nail", t) << QStringLiteral("No fond the Top pin") << true;
        t = ExampleBoard();
        t.layout.rows.clear();
        // The points run round an ellipse centred on (500, 250), with x from 0 to 1000 and y from
        // 0 to 500; i = 25000 gives a quarter turn, the point (500, 500).
        for (int i = 0; i < 100000; ++i) {
            const double a = 2 * M_PI * i / 100000;
            t.layout.rows.push_back({500 + 500 * std::cos(a), 250 + 250 * std::sin(a), 0.0, QStringLiteral("1")});
        }
        QTest::newRow("100,000 outline points in one group") << Write("many-points", t) << QStringLiteral("(loaded)")
                                                             << true;
    }
}

void BadFilesTest::badFile()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QFETCH(bool, loads);

    // A fresh copy for each row, so a load that spoils the model cannot affect the next row.
    BoardModel model = good_;
    ScriptedDialogs dialogs;
    Outcome outcome;
    try {
        outcome.loaded = LoadBoard(model, path, W, H, dialogs);
    } catch (const LoadError& e) {
        outcome.threw = true;
        outcome.seen = e.text();
    }
    // Messages win over "(loaded)" even when the load succeeds. A load that returns false without
    // any message leaves the text empty, which the first check below rejects.
    if (!outcome.threw)
        outcome.seen = outcome.loaded && dialogs.messages().isEmpty() ? QStringLiteral("(loaded)")
                                                                      : dialogs.messages().join(QStringLiteral(" | "));
    // replace edits in place, so it works on a copy: the check on the file name below needs the
    // real path. Printing DIR keeps the line the same from run to run.
    qInfo().noquote() << QTest::currentDataTag() << "->" << QString(outcome.seen).replace(dir_.path(), "DIR");

    // Needed beside the next check, since a null expected text is contained in an empty one too.
    QVERIFY2(!outcome.seen.isEmpty(), "the user is told nothing");
    QVERIFY2(outcome.seen.contains(expected), qPrintable(outcome.seen));
    if (outcome.threw)
        QVERIFY2(outcome.seen.contains(path), "the message does not name the file");
    QCOMPARE(outcome.loaded, loads);
    // Compares with the dump from initTestCase, so a load that throws part way must leave the
    // model as it was, marks included if the dump shows them.
    if (!loads && outcome.threw)
        QCOMPARE(DumpModel(model), goodDump_);
    if (loads) {
        // A board that loads is a whole board: every array holds a record, no marks left.
        QVERIFY(!model.Outline.empty() && !model.TopPins.empty() && !model.BottomNails.empty());
        // The copy started with the marks " 0", so an empty string shows that the load cleared
        // them.
        QCOMPARE(model.TopPinMarks, QString());
        for (const OutlinePoint& p : model.Outline)
            QVERIFY(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

QTEST_GUILESS_MAIN(BadFilesTest)
#include "bad_files_test.moc"

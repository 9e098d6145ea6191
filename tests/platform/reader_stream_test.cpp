// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's side of the reader stream: well-formed streams come through whole, and
// every truncated or malformed one ends in the damaged-file error, never a crash.
#include "collecting_sink.h"
#include "platform/load_error.h"
#include "platform/reader_protocol.h"
#include "reader_stream_builder.h"

#include <QRandomGenerator>
#include <QTest>

using namespace reader_protocol;

namespace {

// No such file is opened: the decoder works on bytes in memory and uses the path in its errors.
// The expected sentences below spell the path out, so change them together.
const QString kPath = QStringLiteral("/boards/x.qn");

// A small stream of two tables that uses every kind of value.
std::string GoodStream()
{
    // The frames are table, row, row, table, end. The tests that insert frames by position depend
    // on that order.
    std::string s = Magic();
    s += TableFrame("pin",
                    {{ColumnKind::Number, "X"}, {ColumnKind::Text, "Part"}, {ColumnKind::Number, "Layer"}});
    std::string row;
    PutDouble(row, 2.5);
    PutTextValue(row, "U1 \xC3\xA4");
    PutInteger(row, -7);
    s += Framed(Frame::Row, row);
    // The Put functions append, so without this the second row would start with the first row's
    // values.
    row.clear();
    PutNull(row);
    PutNull(row);
    // This needs more than 32 bits, so a value narrowed on the way would show.
    PutInteger(row, 1LL << 40);
    s += Framed(Frame::Row, row);
    // No row follows this table: a table has to reach the sink even when it is empty.
    s += TableFrame("Nail", {{ColumnKind::Text, "Nail"}});
    s += EndFrame();
    return s;
}

// The size is passed along because the streams hold zero bytes, in the frame lengths for instance,
// and a plain C string would end at the first of them.
QByteArray Bytes(const std::string& s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

// The extra bytes go inside the frame and its length counts them: two counts make 8 bytes, and one
// extra byte makes a well-framed payload of 9 that is too long for its kind.
std::string PagesFrame(uint32_t read, uint32_t total, const std::string& extra = {})
{
    std::string payload;
    PutU32(payload, read);
    PutU32(payload, total);
    return Framed(Frame::Pages, payload + extra);
}

// As with the pages, the extra bytes lie within the frame's length but after the end of the name.
std::string UnitFrame(const std::string& name, const std::string& extra = {})
{
    std::string payload;
    PutText(payload, name);
    return Framed(Frame::Unit, payload + extra);
}

// Returns the error text, or an empty string when the stream decodes without error. Only a
// LoadError is caught, so any other exception leaves this function and fails the test.
QString DecodeError(const QByteArray& stream)
{
    CollectingSink sink;
    try {
        DecodeReaderStream(stream, kPath, sink);
    } catch (const LoadError& e) {
        return e.text();
    }
    return QString();
}

} // namespace

// Qt Test calls a slot ending in _data first, then runs the slot it is named after once for each
// row it added. Streams meant to succeed are checked through a CollectingSink, those meant to fail
// through DecodeError.
class ReaderStreamTest : public QObject
{
    Q_OBJECT

private slots:
    void wellFormedStreamComesThroughWhole()
    {
        CollectingSink sink;
        DecodeReaderStream(Bytes(GoodStream()), kPath, sink);
        QCOMPARE(sink.tables.size(), size_t(2));
        const CollectedTable& pin = sink.tables[0];
        QCOMPARE(pin.name, QStringLiteral("pin"));
        QCOMPARE(pin.columns.size(), size_t(3));
        QCOMPARE(pin.columns[1].name, QStringLiteral("Part"));
        QVERIFY(pin.columns[1].isText);
        QVERIFY(!pin.columns[0].isText);
        QCOMPARE(pin.rows.size(), size_t(2));
        QCOMPARE(pin.rows[0][0].typeId(), int(QMetaType::Double));
        QCOMPARE(pin.rows[0][0].toDouble(), 2.5);
        QCOMPARE(pin.rows[0][1].toString(), QStringLiteral("U1 ä"));
        QCOMPARE(pin.rows[0][2].typeId(), int(QMetaType::LongLong));
        QCOMPARE(pin.rows[0][2].toLongLong(), -7LL);
        QVERIFY(pin.rows[1][0].isNull());
        QVERIFY(pin.rows[1][1].isNull());
        QCOMPARE(pin.rows[1][2].toLongLong(), 1LL << 40);
        QCOMPARE(sink.tables[1].name, QStringLiteral("Nail"));
        QVERIFY(sink.tables[1].rows.empty());
    }

    // The helper's count of pages read, wherever it falls between frames, is kept and
    // changes nothing else.
    void pagesAreCountedBesideTheTables()
    {
        std::string s = GoodStream();
        // This goes in first, while the end frame's place can still be counted from the back of
        // the untouched stream.
        s.insert(s.size() - EndFrame().size(), PagesFrame(9, 9));
        s.insert(Magic().size(), PagesFrame(0, 9));
        // The search starts one byte past the table frame's own type byte and takes the first byte
        // equal to the row type. That is the row frame only while the first table's length, names
        // and kinds hold no such byte.
        const size_t firstRow = s.find(char(Frame::Row), Magic().size() + PagesFrame(0, 9).size() + 1);
        s.insert(firstRow, PagesFrame(3, 9));
        CollectingSink sink;
        ReaderStreamDecoder decoder(kPath, sink);
        QCOMPARE(decoder.Pages(), PagesRead());
        // The first part stops right after the second pages frame, before any row, so the count
        // must be readable while the stream is still coming in.
        decoder.Feed(Bytes(s.substr(0, firstRow + PagesFrame(3, 9).size())));
        QCOMPARE(decoder.Pages(), (PagesRead{3, 9}));
        decoder.Feed(Bytes(s.substr(firstRow + PagesFrame(3, 9).size())));
        decoder.Finish();
        QCOMPARE(decoder.Pages(), (PagesRead{9, 9}));
        CollectingSink plain;
        DecodeReaderStream(Bytes(GoodStream()), kPath, plain);
        QCOMPARE(sink.tables.size(), plain.tables.size());
        QCOMPARE(sink.tables[0].rows, plain.tables[0].rows);
    }

    // The unit the file states, wherever it falls between frames; none when it says none.
    void theFilesUnitIsKept_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("at"); // the frame it goes before
        // An empty unit means that no unit frame is inserted, and FileUnit must then be empty too.
        QTest::newRow("none") << QString() << 0;
        for (const char* unit : {"inch", "mm", "mil"})
            QTest::newRow(unit) << QString::fromLatin1(unit) << 0;
        // Three frames are skipped, the first table and its two rows, so the unit lands before the
        // second table.
        QTest::newRow("between tables") << QStringLiteral("mm") << 3;
        QTest::newRow("just before the end") << QStringLiteral("mil") << 4;
    }

    void theFilesUnitIsKept()
    {
        QFETCH(QString, unit);
        QFETCH(int, at);
        const std::string good = GoodStream();
        // The frames' places: after the magic, the first table, its two rows, the second.
        size_t place = Magic().size();
        for (int frame = 0; frame < at; ++frame) {
            // The length follows the type byte, lowest byte first. It is read as unsigned because
            // a plain char of 128 or more could turn negative.
            const auto* length = reinterpret_cast<const unsigned char*>(good.data() + place + 1);
            // The 5 is the type byte plus four length bytes. Length bytes 2, 1, 0, 0 mean 2 + 256
            // = 258, so the place moves on by 263. The last byte is widened before its shift, as
            // 128 or more shifted by 24 does not fit an int.
            place += 5 + (length[0] | length[1] << 8 | length[2] << 16 | size_t(length[3]) << 24);
        }
        std::string s = good;
        if (!unit.isEmpty())
            s.insert(place, UnitFrame(unit.toStdString()));
        CollectingSink sink, plain;
        // The decoder is used directly here because the unit is asked of it and does not pass
        // through the sink.
        ReaderStreamDecoder decoder(kPath, sink);
        decoder.Feed(Bytes(s));
        decoder.Finish();
        QCOMPARE(decoder.FileUnit(), unit);
        DecodeReaderStream(Bytes(good), kPath, plain);
        QCOMPARE(sink.tables.size(), plain.tables.size());
        QCOMPARE(sink.tables[0].rows, plain.tables[0].rows);
    }

    // Whatever byte the helper died after, the stream must not pass as complete.
    void everyTruncationIsRejected()
    {
        const QByteArray whole = Bytes(GoodStream());
        // Starts with the empty stream and stops one byte short of the whole. Cuts that fall
        // exactly between two frames are among them, where each frame received is complete and
        // only the end frame is lacking.
        for (qsizetype length = 0; length < whole.size(); ++length) {
            const QString error = DecodeError(whole.left(length));
            if (!error.contains(QStringLiteral("the file is damaged or is not a board file")))
                QFAIL(qPrintable(QStringLiteral("prefix of %1 bytes: \"%2\"").arg(length).arg(error)));
            QVERIFY(error.contains(kPath));
        }
    }

    void malformedStreamsAreRejected_data()
    {
        QTest::addColumn<QByteArray>("stream");
        // The rows below are sent under this table of a number and a text, so twoValues fits it
        // and each other row departs from it in one way.
        const std::string table = TableFrame("pin", {{ColumnKind::Number, "X"}, {ColumnKind::Text, "Net"}});
        std::string twoValues;
        PutInteger(twoValues, 1);
        PutTextValue(twoValues, "N1");
        std::string oneValue;
        PutInteger(oneValue, 1);
        std::string threeValues = twoValues;
        PutNull(threeValues);
        std::string badTag = twoValues;
        // A value begins with its tag, so byte 0 is the tag of the first integer.
        badTag[0] = char(9);
        std::string badUtf8;
        PutInteger(badUtf8, 1);
        // C3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte.
        PutTextValue(badUtf8, "\xC3\x28");
        std::string hugeText;
        PutInteger(hugeText, 1);
        hugeText.push_back(char(ValueTag::Text));
        // No text follows the length. It also lies so near the top of 32 bits that adding 16 wraps
        // to 0, which would fool a bounds check made by adding in that width.
        PutU32(hugeText, 0xFFFFFFF0u);
        std::string hugeFrame = Magic() + table;
        hugeFrame.push_back(char(Frame::Row));
        // The frame claims almost 2 GiB and the stream ends right here, so the length must not be
        // taken at its word.
        PutU32(hugeFrame, 0x7FFFFFFFu);
        std::string tooManyColumns;
        PutText(tooManyColumns, "pin");
        PutU32(tooManyColumns, 100000);

        // The explicit length of 3 keeps the zero and the Y; built from the bare literal, the name
        // would end after X.
        QTest::newRow("column name holding a zero character") << Bytes(
            Magic() + TableFrame("pin", {{ColumnKind::Number, std::string("X\0Y", 3)}}) + EndFrame());
        QTest::newRow("empty output") << QByteArray();
        QTest::newRow("wrong magic") << Bytes("QJR2" + EndFrame());
        QTest::newRow("no end frame") << Bytes(Magic() + table);
        QTest::newRow("bytes after the end") << Bytes(Magic() + EndFrame() + "x");
        QTest::newRow("frame of no known kind") << Bytes(Magic() + Framed(Frame('Q'), "") + EndFrame());
        // The values themselves are well formed, so the lack of a table is the only thing wrong.
        QTest::newRow("row before any table") << Bytes(Magic() + Framed(Frame::Row, twoValues) + EndFrame());
        QTest::newRow("row with too few values")
            << Bytes(Magic() + table + Framed(Frame::Row, oneValue) + EndFrame());
        QTest::newRow("row with too many values")
            << Bytes(Magic() + table + Framed(Frame::Row, threeValues) + EndFrame());
        QTest::newRow("value of no known kind")
            << Bytes(Magic() + table + Framed(Frame::Row, badTag) + EndFrame());
        QTest::newRow("text that is not UTF-8")
            << Bytes(Magic() + table + Framed(Frame::Row, badUtf8) + EndFrame());
        QTest::newRow("absurd text length")
            << Bytes(Magic() + table + Framed(Frame::Row, hugeText) + EndFrame());
        QTest::newRow("absurd frame length") << Bytes(hugeFrame);
        QTest::newRow("absurd column count")
            << Bytes(Magic() + Framed(Frame::Table, tooManyColumns) + EndFrame());
        QTest::newRow("table without columns") << Bytes(Magic() + TableFrame("pin", {}) + EndFrame());
        // The second table has other columns, so it is the name alone that clashes.
        QTest::newRow("table twice, case aside")
            << Bytes(Magic() + table + TableFrame("PIN", {{ColumnKind::Text, "a"}}) + EndFrame());
        QTest::newRow("column twice, case aside") << Bytes(
            Magic() + TableFrame("pin", {{ColumnKind::Number, "X"}, {ColumnKind::Number, "x"}}) + EndFrame());
        QTest::newRow("column of no known kind")
            << Bytes(Magic() + TableFrame("pin", {{ColumnKind(7), "X"}}) + EndFrame());
        QTest::newRow("end frame with content") << Bytes(Magic() + Framed(Frame::End, "z"));
        QTest::newRow("pages read beyond their number") << Bytes(Magic() + PagesFrame(5, 4) + EndFrame());
        // Each frame is valid by itself, 3 of 9 and 2 of 9; only their order is wrong.
        QTest::newRow("pages read falling")
            << Bytes(Magic() + PagesFrame(3, 9) + PagesFrame(2, 9) + EndFrame());
        // Four bytes, where the two counts need eight.
        QTest::newRow("pages frame too short") << Bytes(Magic() + Framed(Frame::Pages, "1234") + EndFrame());
        QTest::newRow("pages frame too long") << Bytes(Magic() + PagesFrame(1, 2, "x") + EndFrame());
        // Both frames name the same unit: a repeat is refused even when it agrees with the first.
        QTest::newRow("unit twice") << Bytes(Magic() + UnitFrame("mm") + UnitFrame("mm") + EndFrame());
        QTest::newRow("unit after the end") << Bytes(Magic() + EndFrame() + UnitFrame("mm"));
        QTest::newRow("unit of no known name") << Bytes(Magic() + UnitFrame("cm") + EndFrame());
        QTest::newRow("unit named in capitals") << Bytes(Magic() + UnitFrame("MM") + EndFrame());
        QTest::newRow("unit empty") << Bytes(Magic() + UnitFrame("") + EndFrame());
        QTest::newRow("unit frame longer than its name") << Bytes(Magic() + UnitFrame("mm", "x") + EndFrame());
        // Here even the name's length is missing, while the empty unit above sends a length of
        // zero.
        QTest::newRow("unit frame without its name") << Bytes(Magic() + Framed(Frame::Unit, "") + EndFrame());
    }

    void malformedStreamsAreRejected()
    {
        QFETCH(QByteArray, stream);
        const QString error = DecodeError(stream);
        // Only the beginning is compared, since a detail that differs from case to case may follow
        // the sentence.
        QVERIFY2(error.startsWith(
                     QStringLiteral("Cannot read the board file \"/boards/x.qn\": the file is damaged or "
                                    "is not a board file")),
                 qPrintable(error));
    }

    // A table sent twice and more tables than a stream may hold are told apart.
    void tableLimitsSayWhichWasMet_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("reason");
        // The number makes each name distinct, so the long stream can fail by its count alone and
        // not by a repeated name.
        const auto table = [](int i) {
            return TableFrame("t" + std::to_string(i), {{ColumnKind::Number, "X"}});
        };
        std::string many = Magic();
        // The loop includes the limit itself and so adds one table too many: with a limit of 3 it
        // would add t0 to t3, four tables.
        for (int i = 0; i <= ReaderStreamLimits().maxTables; ++i)
            many += table(i);
        QTest::newRow("one table more than the limit") << Bytes(many + EndFrame()) << "holds too many tables";
        QTest::newRow("a table twice")
            << Bytes(Magic() + table(1) + table(1) + EndFrame()) << "repeats a table";
    }

    void tableLimitsSayWhichWasMet()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QString, reason);
        const QString error = DecodeError(stream);
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // Flipped bytes anywhere: decoding either succeeds or ends in a clear error.
    void randomDamageNeverCrashes()
    {
        const QByteArray whole = Bytes(GoodStream());
        // The fixed seed gives the same damage on every run, so a failing round can be repeated.
        QRandomGenerator random(20261215);
        int rejected = 0;
        for (int round = 0; round < 3000; ++round) {
            QByteArray damaged = whole;
            const int flips = 1 + int(random.bounded(3));
            // A position may be drawn twice, or a byte replaced by its own value, so some rounds
            // can leave the stream as it was.
            for (int i = 0; i < flips; ++i)
                damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
            // A round that decodes is no failure: a changed letter in a name, for example, can
            // still make a valid stream.
            if (!DecodeError(damaged).isEmpty())
                ++rejected;
        }
        // Guards the test itself: if no round were rejected, the damage would not be reaching the
        // decoder's checks.
        QVERIFY(rejected > 0);
    }

    void helperFailuresBecomeTheirSentence_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("expected");
        // The payload carries the helper's detail in this case too, but the sentence for a missing
        // file leaves it out, as does the one for permission. The other reasons add it in
        // brackets.
        QTest::newRow("missing")
            << int(Reason::Missing)
            << QStringLiteral("Cannot read the board file \"/boards/x.qn\": the file does not exist.");
        QTest::newRow("permission") << int(Reason::Permission)
                                    << QStringLiteral(
                                           "Cannot read the board file \"/boards/x.qn\": permission to read "
                                           "the file is denied.");
        QTest::newRow("damaged") << int(Reason::Damaged)
                                 << QStringLiteral(
                                        "Cannot read the board file \"/boards/x.qn\": the file is damaged or "
                                        "is not a board file (it is not a Jet database).");
        QTest::newRow("arguments refused")
            << int(Reason::Usage)
            << QStringLiteral("Cannot read the board file \"/boards/x.qn\": the reader "
                              "program refused its arguments (it is not a Jet database).");
        // A number the viewer does not know gets the same sentence as a damaged file, detail
        // included.
        QTest::newRow("reason of no known kind")
            << 99
            << QStringLiteral(
                   "Cannot read the board file \"/boards/x.qn\": the file is damaged or is not a board file "
                   "(it is not a Jet database).");
    }

    void helperFailuresBecomeTheirSentence()
    {
        QFETCH(int, reason);
        QFETCH(QString, expected);
        // A failure's payload is one byte for the reason, then the detail as text.
        std::string payload;
        payload.push_back(char(reason));
        PutText(payload, "it is not a Jet database");
        // No end frame is sent: the failure frame alone must bring the helper's sentence, not the
        // complaint about a stream cut short.
        QCOMPARE(DecodeError(Bytes(Magic() + Framed(Frame::Failure, payload))), expected);
    }
};

QTEST_GUILESS_MAIN(ReaderStreamTest)
#include "reader_stream_test.moc"

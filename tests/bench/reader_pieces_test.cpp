// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer stores the helper's tables while the helper still writes them, so the stream
// reaches the decoder in pieces of any size: every split must give the tables a whole
// stream gives, and a bad stream the same error.
#include "platform/load_error.h"
#include "platform/reader_protocol.h"
#include "platform/reader_stream.h"
#include "tests/platform/collecting_sink.h"
#include "tests/platform/reader_stream_builder.h"
#include <QTest>

using namespace reader_protocol;

namespace {

// Checks that the reader stream decoder gives the same result however its input is cut. GoodStream
// builds a valid stream, and Decode runs it either through the one-call decoder or through Feed in
// equal pieces, turning a LoadError into its text. The whole decoding is the yardstick in both
// tests: one compares the tables, the other the error texts of damaged streams. The path is handed
// to the decoders and looked for in those errors.
const QString kPath = QStringLiteral("/boards/pieces.qn");

// Two tables of rows holding every kind of value, ASCII texts and others.
std::string GoodStream()
{
    std::string s = Magic();
    s +=
        TableFrame("pin", {{ColumnKind::Number, "X"}, {ColumnKind::Text, "Part"}, {ColumnKind::Text, "Net"}});
    // The literal is broken before "ck" because c is a hex digit and would otherwise be read as
    // part of the escape in front of it.
    const char* const parts[] = {"U1",
                                 "R\xC3\xBC"
                                 "ck",
                                 "",
                                 "C12",
                                 "\xE6\x97\xA5\xE6\x9C\xAC",
                                 "J 3"};
    for (int i = 0; i < 40; ++i) {
        std::string row;
        // Row 3 is null, row 1 holds the double 0.05 and row 2 the integer -2. The null test comes
        // first, so rows such as 3 and 17 are null although they are odd.
        if (i % 7 == 3)
            PutNull(row);
        else if (i % 2)
            PutDouble(row, i * 0.05);
        else
            PutInteger(row, -i);
        PutTextValue(row, parts[i % 6]);
        PutTextValue(row, i % 5 ? "GND" : "N\xC3\xA9t");
        s += Framed(Frame::Row, row);
    }
    s += TableFrame("Nail", {{ColumnKind::Text, "Nail"}});
    std::string row;
    PutTextValue(row, "TP1");
    s += Framed(Frame::Row, row);
    s += EndFrame();
    return s;
}

QByteArray Bytes(const std::string& s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

// The tables, or the error text, from feeding the stream in pieces of `piece` bytes
// (0: whole, through the one-call decoder).
QString Decode(const QByteArray& stream, qsizetype piece, CollectingSink& sink)
{
    try {
        if (piece == 0) {
            DecodeReaderStream(stream, kPath, sink);
        } else {
            ReaderStreamDecoder decoder(kPath, sink);
            // The last piece may be shorter: 10 bytes in pieces of 3 go in as 3, 3, 3 and 1.
            for (qsizetype at = 0; at < stream.size(); at += piece)
                decoder.Feed(QByteArrayView(stream.constData() + at, std::min(piece, stream.size() - at)));
            // Feed cannot know whether more bytes will come, so a stream that stops too early
            // needs this call to be told from one still arriving.
            decoder.Finish();
        }
    } catch (const LoadError& e) {
        return e.text();
    }
    // An empty text stands for success, which the callers compare against.
    return {};
}

} // namespace

class ReaderPiecesTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot first and then the test of the same name once for each row, so the
    // two names must stay paired.
    void anySplitGivesTheWholeTables_data()
    {
        QTest::addColumn<qsizetype>("piece");
        // The small sizes cut inside numbers, texts and frame heads; the largest exceeds these few
        // short rows, so Feed gets everything in one call.
        for (qsizetype piece : {1, 2, 3, 4, 5, 7, 13, 64, 100000})
            QTest::addRow("%lld bytes", static_cast<long long>(piece)) << piece;
    }

    void anySplitGivesTheWholeTables()
    {
        QFETCH(qsizetype, piece);
        const QByteArray stream = Bytes(GoodStream());
        CollectingSink whole, pieces;
        QCOMPARE(Decode(stream, 0, whole), QString());
        QCOMPARE(Decode(stream, piece, pieces), QString());
        // The sizes are checked before the indexing below, as a failed QCOMPARE leaves the test
        // function.
        QCOMPARE(pieces.tables.size(), size_t(2));
        QCOMPARE(pieces.tables[0].rows.size(), size_t(40));
        for (size_t t = 0; t < whole.tables.size(); ++t) {
            QCOMPARE(pieces.tables[t].name, whole.tables[t].name);
            QCOMPARE(pieces.tables[t].rows, whole.tables[t].rows);
        }
        // Texts read the same whether plain ASCII or not.
        QCOMPARE(pieces.tables[0].rows[1][1].toString(), QString::fromUtf8("R\xC3\xBC"
                                                                           "ck"));
        QCOMPARE(pieces.tables[0].rows[4][1].toString(), QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC"));
        // Fixed values catch a mistake that both ways of decoding share. The six part texts
        // repeat, so row 6 holds the first again, and row 3 is one of the nulls.
        QCOMPARE(pieces.tables[0].rows[6][1].toString(), QStringLiteral("U1"));
        QCOMPARE(pieces.tables[0].rows[3][0], QVariant());
        QCOMPARE(pieces.tables[1].rows[0][0].toString(), QStringLiteral("TP1"));
    }

    void badStreamsFailAlikeInAnyPieces_data()
    {
        QTest::addColumn<QByteArray>("stream");
        const std::string good = GoodStream();
        std::string badText = Magic() + TableFrame("t", {{ColumnKind::Text, "A"}});
        std::string row;
        // The text ends in a UTF-8 lead byte with nothing after it, while the frames around it are
        // well formed, so the text itself is the fault.
        PutTextValue(row, "ok\xC3");
        badText += Framed(Frame::Row, row) + EndFrame();
        std::string failure;
        failure.push_back(char(Reason::Damaged));
        PutText(failure, "a data page is listed twice");
        // Replaces the first four bytes and keeps the rest, so just the start differs from the
        // good stream.
        QTest::newRow("wrong start") << Bytes("QJX1" + good.substr(4));
        QTest::newRow("short start") << Bytes(good.substr(0, 3));
        QTest::newRow("cut in a row") << Bytes(good.substr(0, good.size() / 2));
        QTest::newRow("no end") << Bytes(good.substr(0, good.size() - 5));
        // A single stray byte here and a whole valid frame in the next row: both follow an end
        // frame, after which nothing may come.
        QTest::newRow("past the end") << Bytes(good + "x");
        QTest::newRow("a frame after the end") << Bytes(good + EndFrame());
        QTest::newRow("unknown frame")
            << Bytes(good.substr(0, 4) + Framed(Frame('Q'), "abc") + good.substr(4));
        QTest::newRow("text not UTF-8") << Bytes(badText);
        QTest::newRow("helper's failure") << Bytes(good.substr(0, 40) + Framed(Frame::Failure, failure));
    }

    void badStreamsFailAlikeInAnyPieces()
    {
        QFETCH(QByteArray, stream);
        CollectingSink sink;
        const QString whole = Decode(stream, 0, sink);
        // Shows that the stream did fail and that the error names the file. Without it a stream
        // that decodes well would pass, since the loop would compare empty texts.
        QVERIFY(whole.contains(kPath));
        for (qsizetype piece : {1, 3, 64}) {
            // A fresh sink for each size keeps tables gathered before one failure out of the next
            // run.
            CollectingSink pieces;
            QCOMPARE(Decode(stream, piece, pieces), whole);
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated meta-object code has to be
// included below.
QTEST_MAIN(ReaderPiecesTest)
#include "reader_pieces_test.moc"

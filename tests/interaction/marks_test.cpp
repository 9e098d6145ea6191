// SPDX-License-Identifier: GPL-3.0-or-later
// The mark lists' text form and the operations that add, remove and clear marks.
#include "board/board_model.h"
#include "board/marks.h"
#include "tests/support/record_colours.h"
#include <QTest>

// Tests marks that are kept as text, each list naming record indices as decimal numbers with a
// space before each. The first tests work on bare strings: adding, removing and reading entries.
// The later ones work on a BoardModel, where a clear function reads a list, gives each listed
// record its normal colour back and empties the list. The list alone says what is marked, so
// colour and list have to be set together, as MarkedModel does for the tests that need marks on
// both sides.
class MarksTest : public QObject
{
    Q_OBJECT
private slots:
    void addBuildsSpacedList();
    void removeWholeEntries_data();
    void removeWholeEntries();
    void entriesOfList_data();
    void entriesOfList();
    void clearRestoresNormalColoursOnBothSides();
    void clearEmptyListsChangesNothing();
    void clearSkipsIndicesBeyondTheArray();
    void clearPinAndNailLeavesPartMarks();
    void listsHoldMoreThanSixteenBitsOfEntries();
};

void MarksTest::addBuildsSpacedList()
{
    QString list;
    AddMarkEntry(list, 3);
    AddMarkEntry(list, 17);
    AddMarkEntry(list, 42);
    QCOMPARE(list, QStringLiteral(" 3 17 42"));
}

void MarksTest::removeWholeEntries_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    // Entries are compared as whole numbers, not as text: looking for "1" inside " 12 5" would
    // damage the 12. Removing an entry takes its leading space with it, so " 12 5" without 12 is "
    // 5", which still has the form that adding produces.
    QTest::newRow("1 is no entry of 12 and 5") << " 12 5" << 1 << " 12 5";
    QTest::newRow("12 leaves the 5 with its space") << " 12 5" << 12 << " 5";
    QTest::newRow("2 is not the tail of 12") << " 12 5" << 2 << " 12 5";
    QTest::newRow("the last entry") << " 12 5" << 5 << " 12";
    // Both copies of the 4 go in one call, leaving " 9".
    QTest::newRow("an index listed twice goes twice") << " 4 9 4" << 4 << " 9";
    QTest::newRow("the only entry leaves an empty list") << " 3" << 3 << "";
    QTest::newRow("an unlisted index keeps the text") << " 3 17 42" << 7 << " 3 17 42";
    QTest::newRow("empty list") << "" << 0 << "";
    // An entry at the start of a list may lack its space and must still be found.
    QTest::newRow("a bare entry") << "6" << 6 << "";
}

void MarksTest::removeWholeEntries()
{
    QFETCH(QString, list);
    QFETCH(int, index);
    QFETCH(QString, expected);
    RemoveMarkEntry(list, index);
    QCOMPARE(list, expected);
}

void MarksTest::entriesOfList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QList<qsizetype>>("expected");
    QTest::newRow("empty") << "" << QList<qsizetype>{};
    // Runs of spaces yield no entries, not even a 0, which would be a valid index.
    QTest::newRow("only spaces") << "   " << QList<qsizetype>{};
    QTest::newRow("spaced") << " 3 17 42" << QList<qsizetype>{3, 17, 42};
    QTest::newRow("bare") << "7" << QList<qsizetype>{7};
    // Repeats are kept in order; reading a list doesn't reduce it to distinct indices.
    QTest::newRow("repeated") << " 4 4" << QList<qsizetype>{4, 4};
}

void MarksTest::entriesOfList()
{
    QFETCH(QString, list);
    QFETCH(QList<qsizetype>, expected);
    // Copied into a QList because the expected column has that type and QCOMPARE wants both sides
    // alike.
    const std::vector<qsizetype> entries = MarkEntries(list);
    QCOMPARE(QList<qsizetype>(entries.begin(), entries.end()), expected);
}

namespace {

// Builds a model with marks in five of the six lists; the top parts stay unmarked. Each coloured
// record is also listed, so a full clear must bring all of them back to normal.
BoardModel MarkedModel()
{
    BoardModel model;
    model.TopPins.resize(3);
    model.BottomPins.resize(3);
    model.TopNails.resize(2);
    model.BottomNails.resize(2);
    model.TopParts.resize(2);
    model.BottomParts.resize(2);
    // Resized records start with colour 0, so the normal colours are filled in before the marks
    // are set. Nails share the pins' colour; parts have their own.
    for (auto* pins : {&model.TopPins, &model.BottomPins})
        for (PinRecord& pin : *pins)
            pin.colour = model.PinColour;
    for (auto* nails : {&model.TopNails, &model.BottomNails})
        for (NailRecord& nail : *nails)
            nail.colour = model.PinColour;
    for (auto* parts : {&model.TopParts, &model.BottomParts})
        for (PartBox& part : *parts)
            part.colour = model.PartColour;

    model.TopPins[2].colour = 12;
    model.TopPins[0].colour = 10;
    model.TopPinMarks = QStringLiteral(" 2 0");
    model.BottomPins[1].colour = 11;
    model.BottomPinMarks = QStringLiteral("1"); // a bare entry clears like a spaced one
    model.TopNails[1].colour = 13;
    // The same index twice: clearing it a second time must do no harm.
    model.TopNailMarks = QStringLiteral(" 1 1");
    model.BottomNails[0].colour = 10;
    model.BottomNailMarks = QStringLiteral(" 0");
    model.BottomParts[1].colour = 10;
    model.BottomPartMarks = QStringLiteral("1");
    return model;
}

} // namespace

void MarksTest::clearRestoresNormalColoursOnBothSides()
{
    BoardModel model = MarkedModel();
    ClearPinAndNailMarks(model);
    ClearPartMarks(model);
    // Normal is 7 for pins and nails and 8 for parts, and records that were never marked must show
    // it too.
    QCOMPARE(Colours(model.TopPins), (QList<int>{7, 7, 7}));
    QCOMPARE(Colours(model.BottomPins), (QList<int>{7, 7, 7}));
    QCOMPARE(Colours(model.TopNails), (QList<int>{7, 7}));
    QCOMPARE(Colours(model.BottomNails), (QList<int>{7, 7}));
    QCOMPARE(Colours(model.TopParts), (QList<int>{8, 8}));
    QCOMPARE(Colours(model.BottomParts), (QList<int>{8, 8}));
    for (const QString* list : {&model.TopPinMarks, &model.BottomPinMarks, &model.TopNailMarks,
                                &model.BottomNailMarks, &model.TopPartMarks, &model.BottomPartMarks})
        QVERIFY(list->isEmpty());
}

void MarksTest::clearEmptyListsChangesNothing()
{
    BoardModel model;
    model.TopPins.resize(2);
    model.TopPins[1].colour = 12; // coloured but not listed: clearing goes by the lists only
    ClearPinMarks(model);
    ClearNailMarks(model);
    ClearPartMarks(model);
    // The 0 is the colour of a record nobody has set, so it also shows that clearing doesn't sweep
    // the whole array.
    QCOMPARE(Colours(model.TopPins), (QList<int>{0, 12}));
    QVERIFY(model.TopPinMarks.isEmpty());
}

void MarksTest::clearSkipsIndicesBeyondTheArray()
{
    BoardModel model;
    model.TopPins.resize(2);
    model.TopPins[1].colour = 10;
    // With two pins the valid indices are 0 and 1. The 5 comes first to show that a bad index
    // doesn't end the loop before the 1 is cleared, and 2 tests the index just past the end.
    model.TopPinMarks = QStringLiteral(" 5 1 2");
    ClearPinMarks(model);
    QCOMPARE(model.TopPins.size(), size_t(2));
    QCOMPARE(Colours(model.TopPins), (QList<int>{0, 7}));
    QVERIFY(model.TopPinMarks.isEmpty());
}

void MarksTest::clearPinAndNailLeavesPartMarks()
{
    BoardModel model = MarkedModel();
    ClearPinAndNailMarks(model);
    QCOMPARE(model.BottomParts[1].colour, int16_t(10));
    QCOMPARE(model.BottomPartMarks, QStringLiteral("1"));
    QVERIFY(model.TopPinMarks.isEmpty());
    QVERIFY(model.BottomNailMarks.isEmpty());
}

void MarksTest::listsHoldMoreThanSixteenBitsOfEntries()
{
    BoardModel model;
    // Larger than 32767, the highest signed 16-bit number, so both the entry count and the indices
    // go beyond that range.
    const qsizetype count = 40000;
    model.TopNails.resize(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        model.TopNails[static_cast<size_t>(i)].colour = 13;
        AddMarkEntry(model.TopNailMarks, i);
    }
    QCOMPARE(MarkEntries(model.TopNailMarks).size(), size_t(count));
    ClearNailMarks(model);
    // Checks the last nail, index 39999, and the one at 32767, where a 16-bit index would reach
    // its limit.
    QCOMPARE(model.TopNails.back().colour, model.PinColour);
    QCOMPARE(model.TopNails[32767].colour, model.PinColour);
}

QTEST_GUILESS_MAIN(MarksTest)
#include "marks_test.moc"

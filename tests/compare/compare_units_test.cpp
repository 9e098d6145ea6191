// SPDX-License-Identifier: GPL-3.0-or-later
// The warning the comparison gives when two boards' units differ, worded for units guessed
// and units the file gives.
#include "compare/compare_units.h"
#include <QTest>

// Runs one check over four rows, one for each combination of guessed and given units on A and B,
// and compares the whole sentence from UnitWarning. BoardUnit is declared as a metatype because
// QTest keeps column values by their metatype.
Q_DECLARE_METATYPE(BoardUnit)

class CompareUnitsTest : public QObject
{
    Q_OBJECT
private slots:
    void worded_data();
    void worded();
};

void CompareUnitsTest::worded_data()
{
    // Each row streams its values in this column order and with these exact types; QFETCH looks
    // them up by the same names.
    QTest::addColumn<BoardUnit>("a");
    QTest::addColumn<bool>("aGuessed");
    QTest::addColumn<BoardUnit>("b");
    QTest::addColumn<bool>("bGuessed");
    QTest::addColumn<QString>("text");
    using U = BoardUnit;
    // B is named first although A is passed first. Equally sure units share one verb, so A has
    // none of its own.
    QTest::newRow("both guessed") << U::Millimetre << true << U::Mil << true
                                  << "B seems to be in mil, A in mm: places are compared as stored";
    QTest::newRow("both given") << U::Millimetre << false << U::Mil << false
                                << "B is in mil, A in mm: places are compared as stored";
    // With only one unit guessed, each board needs its own verb: "seems to be" for B, "is" for A.
    QTest::newRow("A given, B guessed") << U::Inch << false << U::Mil << true
                                        << "B seems to be in mil, A is in inches: places are compared as stored";
    QTest::newRow("A guessed, B given") << U::Mil << true << U::Inch << false
                                        << "B is in inches, A seems to be in mil: places are compared as stored";
}

void CompareUnitsTest::worded()
{
    QFETCH(BoardUnit, a);
    QFETCH(bool, aGuessed);
    QFETCH(BoardUnit, b);
    QFETCH(bool, bGuessed);
    QFETCH(QString, text);
    QCOMPARE(UnitWarning(a, aGuessed, b, bGuessed), text);
}

// Only text is compared, so no GUI application is created.
QTEST_GUILESS_MAIN(CompareUnitsTest)
#include "compare_units_test.moc"

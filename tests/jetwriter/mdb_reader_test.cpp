// SPDX-License-Identifier: GPL-3.0-or-later
// Files written by the Jet writer must read back through mdb-reader, an independent
// reader under node, value for value and in order, as they do through libmdb
// (jetwriter_test). Without mdb-reader (scripts/setup.sh installs it from the npm
// registry) the whole test is skipped, and ctest shows it skipped.
#include "tests/jetwriter/jet_cases.h"

#include <QTemporaryDir>

using namespace jet_cases;

class MdbReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data() { AddRoundTripRows(); }
    void roundTrip();
    void tablesPastTheFirstBitmapPage();
    void comparisonNamesTheDifference_data() { AddComparisonRows(); }
    void comparisonNamesTheDifference();
    void readsRealAccessFiles_data() { AddRealFileRows(); }
    void readsRealAccessFiles();

private:
    QString Path(const QString& name) const { return dir_.filePath(QString(name).replace(' ', '_') + ".qn"); }
    QTemporaryDir dir_;
};

void MdbReaderTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    const QString missing = MdbReaderMissing();
    if (!missing.isEmpty())
        QSKIP(qPrintable("mdb-reader is not installed: " + missing));
}

void MdbReaderTest::roundTrip()
{
    CheckRoundTrip(MdbReader, Path(QTest::currentDataTag()));
}

void MdbReaderTest::tablesPastTheFirstBitmapPage()
{
    CheckPastTheFirstBitmapPage(MdbReader, Path("past the first bitmap page"));
}

void MdbReaderTest::comparisonNamesTheDifference()
{
    CheckComparison(MdbReader, Path("comparison"));
}

void MdbReaderTest::readsRealAccessFiles()
{
    CheckRealFile(MdbReader);
}

QTEST_GUILESS_MAIN(MdbReaderTest)
#include "mdb_reader_test.moc"

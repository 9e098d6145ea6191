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
    QFETCH(std::vector<JetTable>, tables);
    const QString path = Path(QTest::currentDataTag());
    WriteJetFile(path, tables);
    const QString difference = CompareTables(tables, ReadWithMdbReader(path));
    QVERIFY2(difference.isEmpty(), qPrintable("mdb-reader: " + difference));
}

void MdbReaderTest::tablesPastTheFirstBitmapPage()
{
    const QString path = Path("past the first bitmap page");
    const JetTable pins = WritePastTheFirstBitmapPage(path);
    const auto byReader = ReadWithMdbReader(path, {"pin"});
    QFile::remove(path);
    const QString difference = CompareTables({pins}, byReader);
    QVERIFY2(difference.isEmpty(), qPrintable("mdb-reader: " + difference));
}

void MdbReaderTest::comparisonNamesTheDifference()
{
    QFETCH(int, mutation);
    QFETCH(QString, expected);
    const QString path = Path("comparison");
    WriteJetFile(path, {ComparisonPins()});
    const QString difference = CompareTables({Mutated(ComparisonPins(), mutation)}, ReadWithMdbReader(path));
    QVERIFY2(difference.contains(expected), qPrintable(difference));
}

void MdbReaderTest::readsRealAccessFiles()
{
    QFETCH(QString, file);
    QFETCH(QStringList, tables);
    QFETCH(QList<int>, rowCounts);
    QFETCH(QStringList, cells);
    const QString path = SamplesDir() + "/" + file;
    if (!QFileInfo::exists(path))
        QSKIP(qPrintable("the Access samples are not here: " + path + " (set QUILLON_JET_SAMPLES)"));
    const QString difference = RealFileDifference(ReadWithMdbReader(path), tables, rowCounts, cells);
    QVERIFY2(difference.isEmpty(), qPrintable("mdb-reader: " + difference));
}

QTEST_GUILESS_MAIN(MdbReaderTest)
#include "mdb_reader_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Valid Jet files from fuzzed table contents: the usual three tables, any of them left
// out, columns dropped or retyped, and cells from NaN and infinities to huge, negative,
// null, long and non-ASCII values, so the loader's arithmetic and conversions see them.
#include "fuzz/fuzz_support.h"
#include "fuzz/jet_reading.h"
#include "tools/jet/board_tables.h"

#include <QDir>
#include <QFile>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <stdexcept>
#include <unistd.h>

namespace {

// The process id in the name keeps fuzzers that run side by side from overwriting each other's
// board.qn. The static makes the folder on the first call, and later calls return the same path.
// /dev/shm is held in memory on Linux, so rewriting the file for each input does not wear a disk.
QString FuzzFolder()
{
    static const QString folder = [] {
        const QString path = QStringLiteral("/dev/shm/quillon-fuzz-%1").arg(qint64(getpid()));
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

// The first draw picks the kind of cell: 13, 14 and 15 share the default, an ordinary number
// within a thousand of zero. Once the input is used up, the provider returns the low end of a
// range, here 0, so the remaining cells come out null.
QVariant FuzzedValue(FuzzedDataProvider& in)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    switch (in.ConsumeIntegralInRange(0, 15)) {
    case 0:
        return QVariant();
    case 1:
        return std::numeric_limits<double>::quiet_NaN();
    case 2:
        return in.ConsumeBool() ? inf : -inf;
    case 3:
        return in.ConsumeBool() ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    case 4:
        return in.ConsumeFloatingPoint<double>();
    case 5:
        return double(in.ConsumeIntegralInRange<int>(-3, 3));
    case 6:
        return in.ConsumeFloatingPointInRange<double>(-10, 10);
    case 7:
        return qlonglong(in.ConsumeIntegral<int16_t>());
    case 8:
        return QString::fromUtf8(in.ConsumeRandomLengthString(300));
    case 9: {
        static const char* const texts[] = {"1", "(T)", "(B)", " 12 ", "1e309", "-0", "0x10", "nan", "inf",
                                            "3,5", "", "Größe", "ピン", "\xF0\x9F\x94\xA9", "32768", "-32769"};
        return QString::fromUtf8(texts[in.ConsumeIntegralInRange<size_t>(0, std::size(texts) - 1)]);
    }
    case 10:
        return QString(in.ConsumeIntegralInRange(0, 5000), QChar(u'é'));
    case 11:
        // Finite but close to the largest double, about 1.8e308, so adding two of one sign can
        // overflow to infinity further on.
        return in.ConsumeFloatingPointInRange<double>(1e300, 1.7e308) * (in.ConsumeBool() ? 1 : -1);
    case 12:
        // So small that the product of two such values underflows to zero, which matters wherever
        // a result is divided by.
        return in.ConsumeFloatingPointInRange<double>(-1e-300, 1e-300);
    default:
        return in.ConsumeFloatingPointInRange<double>(-1000, 1000);
    }
}

// Columns change before rows are made, so each row gets one value per column that is left. A table
// that has lost all its columns still gets its rows, each of them empty.
void FuzzTable(FuzzedDataProvider& in, JetTable& table, int maxRows)
{
    // Drop or retype a few columns.
    for (int changes = in.ConsumeIntegralInRange(0, 3); changes > 0 && !table.columns.empty(); --changes) {
        // The loop condition has just checked that a column is left, so size() - 1 cannot wrap
        // around.
        const size_t c = in.ConsumeIntegralInRange<size_t>(0, table.columns.size() - 1);
        if (in.ConsumeBool()) {
            table.columns.erase(table.columns.begin() + qsizetype(c));
        } else {
            static const JetType types[] = {JetType::Byte, JetType::Integer, JetType::Long, JetType::Single,
                                            JetType::Double, JetType::Text, JetType::Memo};
            table.columns[c].type = types[in.ConsumeIntegralInRange<size_t>(0, std::size(types) - 1)];
            table.columns[c].size = 0;
        }
    }
    const int rows = in.ConsumeIntegralInRange(0, maxRows);
    for (int r = 0; r < rows; ++r) {
        std::vector<QVariant> row;
        for (size_t c = 0; c < table.columns.size(); ++c)
            row.push_back(FuzzedValue(in));
        table.rows.push_back(std::move(row));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLibraryOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // One bit per table: 5, for example, writes layout and Nail without pin, and 0 writes a file
    // with none of the three.
    const int present = in.ConsumeIntegralInRange(0, 7);
    std::vector<JetTable> tables;
    if (present & 1) {
        tables.push_back(LayoutTable({}, in.ConsumeBool()));
        FuzzTable(in, tables.back(), 40);
    }
    if (present & 2) {
        tables.push_back(PinTable({}));
        FuzzTable(in, tables.back(), 40);
    }
    if (present & 4) {
        tables.push_back(NailTable({}));
        FuzzTable(in, tables.back(), 20);
    }
    const QString path = FuzzFolder() + QStringLiteral("/board.qn");
    try {
        WriteJetFile(path, tables);
    } catch (const std::runtime_error&) {
        return 0; // a value the writer refuses for its column: no file to read
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    const JetReading reading = ReadJetTables(bytes.constData(), size_t(bytes.size()));
    CheckViewerLoad(QByteArray::fromStdString(reading.stream), reading.exitCode);
    return 0;
}

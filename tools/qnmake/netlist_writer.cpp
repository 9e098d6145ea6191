// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/qnmake/netlist_writer.h"

#include <QHash>
#include <cmath>
#include <stdexcept>

namespace {

// Builds the netlist text from the rows of the tables named pin. Field pads a name to its exact
// width and throws rather than cut it, and Coordinate formats positions. Cells are taken by
// position, not by column name: 0 and 1 are the coordinates, 3 the layer, 4 the pin, 5 the net and
// 6 the part, so the columns must keep that order.
QByteArray Field(const QString& text, int width, const char* what)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > width)
        throw std::runtime_error(QStringLiteral("the %1 \"%2\" is longer than a netlist's %3 columns")
                                     .arg(QLatin1String(what), text)
                                     .arg(width)
                                     .toStdString());
    return bytes.leftJustified(width, ' ');
}

// Rounds to the nearest count: 1.5 inches at axis X gives X+015000, and -0.25 gives X-002500.
QByteArray Coordinate(char axis, double inches)
{
    const qint64 counts = std::llround(inches * 10000);
    return axis + QByteArray(counts < 0 ? "-" : "+") + QByteArray::number(std::llabs(counts)).rightJustified(6, '0');
}

} // namespace

QByteArray NetlistOf(const std::vector<JetTable>& tables)
{
    QByteArray out = "C  a test netlist written by qnmake\nP  CODE 00\nP  UNITS CUST 0\n";
    // Kept apart from `out` so that the line defining a short name comes before every record,
    // whichever row first needs it.
    QByteArray records;
    QHash<QString, QByteArray> longNames;
    for (const JetTable& table : tables) {
        if (table.name != QLatin1String("pin"))
            continue;
        for (const std::vector<QVariant>& row : table.rows) {
            const int layer = row[3].toInt();
            QString net = row[5].toString();
            QByteArray netField;
            // Measured in UTF-8 bytes, as Field does, so accented letters count more than once.
            if (net.toUtf8().size() > 14) {
                // A long name goes by a short one, given once in a parameter line.
                QByteArray& shortName = longNames[net];
                if (shortName.isEmpty()) {
                    // The lookup above has already inserted the net, so the size counts it: the
                    // first long name becomes NNAME1.
                    shortName = "NNAME" + QByteArray::number(longNames.size());
                    out += "P  " + shortName.leftJustified(11, ' ') + net.toUtf8() + '\n';
                }
                netField = shortName.leftJustified(14, ' ');
            } else {
                netField = Field(net.isEmpty() ? QStringLiteral("N/C") : net, 14, "net");
            }
            records += (layer == 0 ? "317" : "327") + netField + "   " + Field(row[6].toString(), 6, "part") + '-' +
                       Field(row[4].toString(), 4, "pin") + ' ' +
                       (layer == 0 ? "D0394PA00" : layer == 1 ? "A01" : "A02") + Coordinate('X', row[0].toDouble()) +
                       Coordinate('Y', row[1].toDouble()) + "X0600Y0600R000S0\n";
        }
    }
    return out + records + "999\n";
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/jetwriter/read_back.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Runs dump-tables.mjs under node and turns the JSON it prints into the same ReadTable form that
// the libmdb reader gives. ReadWithMdbReader first asks MdbReaderMissing, then waits for the
// child, parses its whole output and passes each cell to ValueOf with the type of its column. A
// missing package, a failed run and malformed JSON each end in a std::runtime_error.
QVariant ValueOf(const QJsonValue& value, const QString& type)
{
    const bool floating = type == "double" || type == "float";
    if (value.isNull())
        return {};
    // JSON has a single number type, so the column type decides between double and qlonglong. A
    // double holds every 32-bit integer exactly, so nothing is lost on the way.
    if (value.isDouble())
        return floating ? QVariant(value.toDouble()) : QVariant(qlonglong(value.toDouble()));
    const QString text = value.toString();
    if (floating) { // the dump writes what JSON cannot hold as words
        if (text == "NaN")
            return std::numeric_limits<double>::quiet_NaN();
        if (text == "Infinity")
            return std::numeric_limits<double>::infinity();
        if (text == "-Infinity")
            return -std::numeric_limits<double>::infinity();
        // JavaScript's JSON.stringify writes -0 as 0, so the sign can only arrive as a text.
        if (text == "-0")
            return -0.0;
    }
    // In a text column the word "NaN" stays a text, because the words above are tried only for
    // floating types.
    return text;
}

} // namespace

// Returns the first thing found missing, node before the package. It looks only for the package's
// package.json and does not start node.
QString MdbReaderMissing()
{
    if (QStandardPaths::findExecutable("node").isEmpty())
        return QStringLiteral("node is not on the PATH");
    const QString package = QStringLiteral(MDB_READER_CHECK_DIR "/node_modules/mdb-reader/package.json");
    if (!QFileInfo::exists(package))
        return QStringLiteral("%1 is missing (scripts/setup.sh installs it with npm ci; the npm registry may "
                              "have been out of reach)")
            .arg(package);
    return {};
}

std::vector<ReadTable> ReadWithMdbReader(const QString& path, const QStringList& only)
{
    const QString folder = QStringLiteral(MDB_READER_CHECK_DIR);
    if (const QString missing = MdbReaderMissing(); !missing.isEmpty())
        throw std::runtime_error("mdb-reader cannot run: " + missing.toStdString());
    const QString node = QStandardPaths::findExecutable("node");
    QProcess process;
    // The child runs in another folder, so a relative board path would no longer lead to the file.
    // That is why it is made absolute below.
    process.setWorkingDirectory(folder);
    process.start(node, QStringList{folder + "/dump-tables.mjs", QFileInfo(path).absoluteFilePath()} + only);
    // The order matters: exit status and code mean something only once the child has finished.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error("mdb-reader failed on " + path.toStdString() + ": " +
                                 process.readAllStandardError().toStdString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(process.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("mdb-reader printed no JSON: " + error.errorString().toStdString());
    std::vector<ReadTable> tables;
    for (const QJsonValue& t : document.object().value("tables").toArray()) {
        const QJsonObject o = t.toObject();
        ReadTable table;
        table.name = o.value("name").toString();
        for (const QJsonValue& c : o.value("columns").toArray())
            table.columns.push_back({c["name"].toString(), c["type"].toString(), c["size"].toInt()});
        for (const QJsonValue& r : o.value("rows").toArray()) {
            const QJsonArray cells = r.toArray();
            std::vector<QVariant> row;
            // A row with more cells than there are columns keeps the extra ones, with an empty
            // type, so that the surplus stays visible in the result and does not index past the
            // columns.
            for (qsizetype i = 0; i < cells.size(); ++i)
                row.push_back(ValueOf(cells[i], i < qsizetype(table.columns.size())
                                                    ? table.columns[size_t(i)].type
                                                    : QString()));
            table.rows.push_back(std::move(row));
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

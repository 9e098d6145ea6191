// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/probe_types_model.h"

#include "fixture_check/check_summary.h"
#include "lists/name_order.h"
#include <QLocale>
#include <algorithm>
#include <cmath>

ProbeTypesModel::ProbeTypesModel(QObject* parent) : QAbstractTableModel(parent) {}

// Sorts a copy of the types, then compares it with the rows on show by type name alone. The same
// names in the same order count as the same rows, whatever their sizes or nail counts; anything
// else resets the model.
void ProbeTypesModel::Show(const std::vector<ProbeType>& types, BoardUnit unit)
{
    std::vector<ProbeType> sorted = types;
    // Stable, so types that compare as equal keep the order they were given in, and the row
    // comparison below does not see a change where there is none.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ProbeType& a, const ProbeType& b) { return CompareNatural(a.type, b.type) < 0; });
    // The same types again, new sizes: the rows stay, so an edit in progress is not lost.
    const bool sameRows = sorted.size() == types_.size() &&
                          std::equal(sorted.begin(), sorted.end(), types_.begin(),
                                     [](const ProbeType& a, const ProbeType& b) { return a.type == b.type; });
    // A reset has to be announced before types_ changes and closed after it, so the test is made
    // once, against the old rows, and kept for both ends.
    if (!sameRows)
        beginResetModel();
    types_ = std::move(sorted);
    unit_ = unit;
    if (!sameRows)
        endResetModel();
    else if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int ProbeTypesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(types_.size());
}

int ProbeTypesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant ProbeTypesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ProbeType& type = types_[size_t(index.row())];
    if (role == Qt::TextAlignmentRole && index.column() != Type)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    // The editor gets the length without the unit name and remarks of the display text, so that
    // setData can read it back as a number. An unknown size opens as an empty editor.
    if (role == Qt::EditRole && index.column() == Size)
        return type.size ? LengthText(*type.size) : QString();
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Type:
        return type.type;
    case Size:
        if (!type.size)
            return QStringLiteral("unknown: the default");
        return LengthText(*type.size) + QLatin1Char(' ') + UnitName(unit_) +
               (type.byHand ? QStringLiteral(" (given)") : QString()) +
               (type.implausible ? QStringLiteral(", implausible: over 500 mil") : QString());
    default:
        return QString::number(type.nails);
    }
}

QVariant ProbeTypesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList headers{QStringLiteral("Probe type"), QStringLiteral("Size"), QStringLiteral("Nails")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers.size())
        return headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ProbeTypesModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The one column that setData accepts.
    return index.column() == Size ? flags | Qt::ItemIsEditable : flags;
}

bool ProbeTypesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Nothing is stored here: an accepted edit goes out as SizeGiven, and the row keeps its old
    // size until Show brings a new one.
    if (role != Qt::EditRole || index.column() != Size || index.row() >= rowCount())
        return false;
    const QString text = value.toString().trimmed();
    const QString& type = types_[size_t(index.row())].type;
    if (text.isEmpty()) {
        emit SizeGiven(type, std::nullopt);
        return true;
    }
    // The user's own way of writing numbers, or the program's.
    bool ok = false;
    // The user's locale goes first, since a text can be a number in both: "2,5" is two and a half
    // where the comma is the decimal mark. The C locale is tried only when that fails.
    double size = QLocale().toDouble(text, &ok);
    if (!ok)
        size = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(size) || size < 0)
        return false;
    emit SizeGiven(type, size);
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The nails' probe types with their sizes and how many nails have each, in the order
// people count; a size can be given by hand in the Size column, and emptied to go back to
// the type's own.
#include "fixture_check/fixture_check.h"
#include <QAbstractTableModel>
#include <optional>

class ProbeTypesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Type, Size, Nails };
    explicit ProbeTypesModel(QObject* parent = nullptr);

    // The types of a check, their sizes in `unit`.
    void Show(const std::vector<ProbeType>& types, BoardUnit unit);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A size given by hand for a type, or none to take the type's own again.
    void SizeGiven(const QString& type, std::optional<double> size);

private:
    std::vector<ProbeType> types_;
    BoardUnit unit_ = BoardUnit::Inch;
};

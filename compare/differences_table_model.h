// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One tab of the Compare window as a table: the nails, pins, parts or nets that differ,
// each row what it is on A and what on B, filtered and sorted as the Lists window's
// tables are.
#include "compare/board_compare.h"
#include "lists/list_table_model.h"

class DifferencesTableModel : public ListTableModel
{
    Q_OBJECT
public:
    enum class Kind { Nails, Pins, Parts, Nets };
    enum class What { Added, Removed, Changed, Lost, Gained };
    struct Row {
        QString name;
        What what = What::Added;
        uint32_t index = 0; // in the list of differences it comes from
    };

    DifferencesTableModel(Kind kind, QObject* parent = nullptr);

    // The differences of `a` and `b`; no rows while any is null.
    void Show(const BoardModel* a, const BoardModel* b, const BoardDifferences* differences);
    const Row& RowAt(int row) const { return rows_[RowId(row)]; }
    Kind ListKind() const { return kind_; }

protected:
    size_t RowTotal() const override;
    bool IsNumber(int column) const override;
    QString TextAt(size_t id, int column) const override;
    double NumberAt(size_t id, int column) const override;
    QString NumberText(size_t id, int column) const override;
    const QString& KeyAt(size_t id) const override;

private:
    // Where a nail's or a pin's row lies on each board, if it is there.
    std::optional<RecordRef> OnA(const Row& row) const;
    std::optional<RecordRef> OnB(const Row& row) const;
    // A text field of the record on both boards: "GND \u2192 VCC" when they differ.
    QString Field(const Row& row, int column) const;
    QString FieldOn(const BoardContents& board, RecordRef ref, int column) const;

    Kind kind_;
    const BoardModel* a_ = nullptr;
    const BoardModel* b_ = nullptr;
    const BoardDifferences* differences_ = nullptr;
    std::vector<Row> rows_;
};

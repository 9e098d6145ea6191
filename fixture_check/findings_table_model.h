// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check's findings as a table: rule, side, nails, distance, limit and what else there
// is to say, filtered and sorted as the Lists window's tables are.
#include "fixture_check/fixture_check.h"
#include "lists/list_table_model.h"

class FindingsTableModel : public ListTableModel
{
    Q_OBJECT
public:
    enum Column { RuleColumn, Side, Nails, Distance, Limit, Detail };
    explicit FindingsTableModel(QObject* parent = nullptr);

    // The findings of `result` on `board`; no rows while either is null.
    void Show(const CheckBoard* board, const CheckResult* result);
    const Finding& FindingAt(int row) const;

protected:
    size_t RowTotal() const override;
    bool IsNumber(int column) const override;
    QString TextAt(size_t id, int column) const override;
    double NumberAt(size_t id, int column) const override;
    QString NumberText(size_t id, int column) const override;
    const QString& KeyAt(size_t id) const override;

private:
    const CheckBoard* board_ = nullptr;
    const CheckResult* result_ = nullptr;
};

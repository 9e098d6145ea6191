// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/findings_table_model.h"

#include "fixture_check/check_summary.h"

// Shows a check's findings as a table, one row for each, over a board and a result that it points
// to and does not copy. Show swaps both inside Refresh, and the other methods read them by id, a
// finding's index in the result. Text comes from the summary's wording, while numbers are also
// given as plain values.
FindingsTableModel::FindingsTableModel(QObject* parent)
    : ListTableModel({QStringLiteral("Rule"), QStringLiteral("Side"), QStringLiteral("Nails"),
                      QStringLiteral("Distance"), QStringLiteral("Limit"), QStringLiteral("Detail")},
                     parent)
{
}

// Both objects must stay alive and unchanged in place until the next Show.
void FindingsTableModel::Show(const CheckBoard* board, const CheckResult* result)
{
    Refresh([&] {
        board_ = board;
        // Without a board the result is dropped too, so RowTotal gives 0 and no id leads to a null
        // board.
        result_ = board ? result : nullptr;
    });
}

const Finding& FindingsTableModel::FindingAt(int row) const
{
    // A row is a place in the view, so it goes through RowId first.
    return result_->findings[RowId(row)];
}

size_t FindingsTableModel::RowTotal() const
{
    return result_ ? result_->findings.size() : 0;
}

bool FindingsTableModel::IsNumber(int column) const
{
    return column == Distance || column == Limit;
}

QString FindingsTableModel::TextAt(size_t id, int column) const
{
    const Finding& f = result_->findings[id];
    switch (column) {
    case RuleColumn:
        return RuleTitle(f.rule);
    case Side:
        // Nails sharing a name need not share a side, so none is given.
        return f.rule == Rule::DuplicateName ? QString() : f.top ? QStringLiteral("Top") : QStringLiteral("Bottom");
    case Nails:
        return FindingNails(*board_, f).join(QStringLiteral(", "));
    case Detail:
        return FindingDetail(*board_, f);
    default:
        return NumberText(id, column);
    }
}

double FindingsTableModel::NumberAt(size_t id, int column) const
{
    // Findings without a distance sort before every distance.
    const Finding& f = result_->findings[id];
    if (!HasDistance(f.rule))
        return -1;
    // Unrounded: 0.12345678 and 0.12345681 both read 0.123457 but still differ here.
    return column == Distance ? f.distance : f.limit;
}

QString FindingsTableModel::NumberText(size_t id, int column) const
{
    const Finding& f = result_->findings[id];
    // Six digits tell a distance to a millionth; quillon-inspect gives every digit.
    return HasDistance(f.rule) ? QString::number(column == Distance ? f.distance : f.limit, 'g', 6) : QString();
}

const QString& FindingsTableModel::KeyAt(size_t id) const
{
    // For a pair this is the first nail's name, a reference into the model's own record.
    return board_->Nail(board_->nails[result_->findings[id].nail]).nail;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/marks.h"

#include <QStringList>

void AddMarkEntry(QString& list, qsizetype index)
{
    list += QLatin1Char(' ') + QString::number(index);
}

void RemoveMarkEntry(QString& list, qsizetype index)
{
    // Splitting " 12 5" at spaces gives "", "12", "5": dropping a piece drops the space
    // that stood before it, and joining again restores the single-space form.
    const QString digits = QString::number(index);
    QStringList pieces = list.split(QLatin1Char(' '));
    bool removed = false;
    for (qsizetype i = pieces.size() - 1; i >= 0; --i) {
        if (pieces[i] == digits) {
            pieces.removeAt(i);
            removed = true;
        }
    }
    // An untouched list keeps its text to the character: the click handler compares texts.
    if (removed)
        list = pieces.join(QLatin1Char(' '));
}

std::vector<qsizetype> MarkEntries(const QString& list)
{
    std::vector<qsizetype> entries;
    const QString trimmed = list.trimmed();
    if (trimmed.isEmpty())
        return entries;
    for (const QString& piece : trimmed.split(QLatin1Char(' '))) {
        bool ok = false;
        const qlonglong value = piece.toLongLong(&ok);
        if (ok)
            entries.push_back(static_cast<qsizetype>(value));
    }
    return entries;
}

namespace {

template <typename Record> void ClearList(QString& list, std::vector<Record>& records, int16_t normalColour)
{
    for (qsizetype index : MarkEntries(list)) {
        // A list never names a record its array lacks after a sound load; skip one anyway.
        if (index >= 0 && index < static_cast<qsizetype>(records.size()))
            records[static_cast<size_t>(index)].colour = normalColour;
    }
    list.clear();
}

} // namespace

void ClearPinMarks(BoardModel& model)
{
    ClearList(model.TopPinMarks, model.TopPins, model.PinColour);
    ClearList(model.BottomPinMarks, model.BottomPins, model.PinColour);
}

void ClearNailMarks(BoardModel& model)
{
    ClearList(model.TopNailMarks, model.TopNails, model.PinColour);
    ClearList(model.BottomNailMarks, model.BottomNails, model.PinColour);
}

void ClearPartMarks(BoardModel& model)
{
    ClearList(model.TopPartMarks, model.TopParts, model.PartColour);
    ClearList(model.BottomPartMarks, model.BottomParts, model.PartColour);
}

void ClearPinAndNailMarks(BoardModel& model)
{
    ClearPinMarks(model);
    ClearNailMarks(model);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_model.h"

// Drops mark lists and builds pin labels; once a list is emptied here, ClearPinMarks and its
// siblings can no longer find the records to recolour.
void ClearMarkLists(BoardModel& model)
{
    for (QString* list : {&model.TopPinMarks, &model.BottomPinMarks, &model.TopPartMarks,
                          &model.BottomPartMarks, &model.TopNailMarks, &model.BottomNailMarks})
        list->clear();
}

QString PinLabel(const PinRecord& pin)
{
    // Reserved once for all three appends: "U7" and "3" need 2 + 1 + 1 = 4 characters.
    QString label;
    label.reserve(pin.part.size() + 1 + pin.name.size());
    return label.append(pin.part).append(QLatin1Char('.')).append(pin.name);
}

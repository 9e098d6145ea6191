// SPDX-License-Identifier: GPL-3.0-or-later
#include "interaction/point_info.h"

#include "board/marks.h"
#include "display/viewer.h"

namespace {

// The open square of half-side m round (x, y). The bounds are rounded to single
// precision because the press position is held in single precision.
bool Hit(double x, double y, double m, float pressX, float pressY)
{
    return static_cast<float>(x - m)<pressX&& static_cast<float>(x + m)> pressX &&
           static_cast<float>(y - m)<pressY&& static_cast<float>(y + m)> pressY;
}

template <typename Record>
qsizetype FirstHit(const std::vector<Record>& records, double m, float pressX, float pressY)
{
    for (size_t i = 0; i < records.size(); ++i)
        if (Hit(records[i].x, records[i].y, m, pressX, pressY))
            return static_cast<qsizetype>(i);
    return -1;
}

// A record in any other mark colour counts as unmarked, so it is marked again and
// listed twice; one click on it then removes both entries.
template <typename Record>
void Toggle(const BoardModel& model, Record& record, QString& list, qsizetype index)
{
    if (record.colour == model.NetMarkColour) {
        record.colour = model.PinColour;
        RemoveMarkEntry(list, index);
    } else {
        record.colour = model.NetMarkColour;
        AddMarkEntry(list, index);
    }
}

} // namespace

void ShowPointInfo(Viewer& viewer)
{
    BoardModel& model = viewer.model;
    const bool top = model.ShowingTop;
    auto& pins = top ? model.TopPins : model.BottomPins;
    auto& nails = top ? model.TopNails : model.BottomNails;
    QString& pinMarks = top ? model.TopPinMarks : model.BottomPinMarks;
    QString& nailMarks = top ? model.TopNailMarks : model.BottomNailMarks;
    const double m = static_cast<double>(model.BoardScale) / model.MarkerDivisor;

    const qsizetype pinIndex = FirstHit(pins, m, model.PressX, model.PressY);
    if (pinIndex >= 0) {
        PinRecord& pin = pins[static_cast<size_t>(pinIndex)];
        Toggle(model, pin, pinMarks, pinIndex);
        viewer.statusText = QStringLiteral("Part:") + pin.part + QStringLiteral("  Pin:") + pin.name +
                            QStringLiteral("  Net:") + pin.net;
    }

    const qsizetype nailIndex = FirstHit(nails, m, model.PressX, model.PressY);
    if (nailIndex >= 0) {
        NailRecord& nail = nails[static_cast<size_t>(nailIndex)];
        Toggle(model, nail, nailMarks, nailIndex);
        viewer.statusText = QStringLiteral("Nail:") + nail.nail + QStringLiteral("  Type:") + nail.type +
                            QStringLiteral("  Grid:") + nail.grid + QStringLiteral("  Net:") + nail.netName;
    }
}

void MarkPartAtPointer(Viewer& viewer)
{
    BoardModel& model = viewer.model;
    auto& parts = model.ShowingTop ? model.TopParts : model.BottomParts;
    const double px = model.PressX;
    const double py = model.PressY;

    // The products are negative strictly inside the box, whichever corner is the smaller.
    for (size_t i = 0; i < parts.size(); ++i) {
        const PartBox& box = parts[i];
        if ((px - box.x2) * (px - box.x1) < 0 && (py - box.y2) * (py - box.y1) < 0) {
            ClearPartMarks(model);
            PartBox& marked = parts[i];
            marked.colour = model.PartMarkColour;
            AddMarkEntry(model.ShowingTop ? model.TopPartMarks : model.BottomPartMarks,
                         static_cast<qsizetype>(i));
            viewer.statusText = QStringLiteral("Part:") + marked.name;
            return;
        }
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/marked_description.h"
#include "board/marks.h"
#include <QStringList>

namespace {
// A net find may mark thousands of pins; a screen reader reads the first few and the count.
constexpr qsizetype MostNamed = 20;

// Turns each mark, an index from zero into records, into a phrase appended to names, so successive
// calls build one list.
template <typename Record, typename Name>
void AddMarked(QStringList& names, const QString& list, const std::vector<Record>& records, bool bottom,
               const Name& name)
{
    for (const qsizetype index : MarkEntries(list)) {
        // Tested while still signed: a negative index cast to size_t would become huge and read
        // outside the vector.
        if (index < 0 || index >= qsizetype(records.size()))
            continue;
        QString text = name(records[size_t(index)]);
        if (bottom)
            text += QStringLiteral(" (bottom)");
        names.push_back(text);
    }
}
} // namespace

// Pins come first, then parts, then nails, top before bottom in each, so a long list loses its
// nails first.
QString MarkedDescription(const BoardModel& model)
{
    const auto pin = [](const PinRecord& p) { return QStringLiteral("pin %1.%2").arg(p.part).arg(p.pin); };
    const auto part = [](const PartBox& b) { return QStringLiteral("part ") + b.name; };
    const auto nail = [](const NailRecord& n) { return QStringLiteral("nail ") + n.nail; };

    QStringList names;
    AddMarked(names, model.TopPinMarks, model.TopPins, false, pin);
    AddMarked(names, model.BottomPinMarks, model.BottomPins, true, pin);
    AddMarked(names, model.TopPartMarks, model.TopParts, false, part);
    AddMarked(names, model.BottomPartMarks, model.BottomParts, true, part);
    AddMarked(names, model.TopNailMarks, model.TopNails, false, nail);
    AddMarked(names, model.BottomNailMarks, model.BottomNails, true, nail);
    // Skipped entries add no name, so marks that are all out of range also end here.
    if (names.isEmpty())
        return QStringLiteral("Nothing marked");

    // Taken before the cut, which would lose the count: 23 names give 3, keep 20 and end in "and 3
    // more"; 20 or fewer give zero or less.
    const qsizetype more = names.size() - MostNamed;
    if (more > 0)
        names.resize(MostNamed);
    QString text = QStringLiteral("Marked: ") + names.join(QStringLiteral(", "));
    if (more > 0)
        text += QStringLiteral(" and %1 more").arg(more);
    return text;
}

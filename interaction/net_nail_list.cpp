// SPDX-License-Identifier: GPL-3.0-or-later
#include "interaction/net_nail_list.h"

#include "board/marks.h"
#include "display/viewer.h"
#include "interaction/nail_detail_window.h"
#include <QLabel>
#include <QListWidget>

// Turns the first marked nail on the side shown into a list of everything on its net. The mark
// entry is an index into that side's nails; with no entry, or one out of range, the function
// returns before touching the window. Otherwise it finds or creates the dialog, replaces its
// contents and brings it forward.
void ShowNetNails(Viewer& viewer)
{
    const BoardModel& model = viewer.model;
    const QString& marks = model.ShowingTop ? model.TopNailMarks : model.BottomNailMarks;
    const auto& nails = model.ShowingTop ? model.TopNails : model.BottomNails;
    const std::vector<qsizetype> entries = MarkEntries(marks);
    if (entries.empty())
        return;
    const qsizetype k = entries.front();
    if (k < 0 || k >= static_cast<qsizetype>(nails.size()))
        return;
    const NailRecord& clicked = nails[static_cast<size_t>(k)];
    const QString net = clicked.netName;

    // A null result, on first use or after the tracked window is gone, leads to a new window.
    auto* window = qobject_cast<frmNailDetail*>(viewer.NailDetailWindow.get());
    if (!window) {
        // The main window, its parent, owns it; the viewer only keeps track of it.
        window = new frmNailDetail(viewer.owner);
        viewer.NailDetailWindow = window;
    }

    window->labNail->setText(QStringLiteral("Nail:") + clicked.nail);
    window->labNet->setText(QStringLiteral("Net:") + net);
    window->lstDetail->clear();
    // Exact, case-sensitive text comparison: all pins before all nails, top before bottom.
    for (const auto* pins : {&model.TopPins, &model.BottomPins})
        for (const PinRecord& pin : *pins)
            if (pin.net == net)
                window->lstDetail->addItem(pin.part + QLatin1Char('.') + pin.name);
    // Both sides are searched whichever is shown, and the clicked nail itself appears among the
    // matches.
    for (const auto* side : {&model.TopNails, &model.BottomNails})
        for (const NailRecord& nail : *side)
            if (nail.netName == net)
                window->lstDetail->addItem(nail.nail);

    window->show();
    window->raise();
}

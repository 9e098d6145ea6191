// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/finds.h"

#include "board/marks.h"
#include "display/renderer.h"
#include "display/view_transform.h"
#include "display/viewer.h"
#include "platform/dialogs.h"
#include "search/find_view.h"
#include <QStringList>

namespace {

// Finds nails by name and the pins and nails of a net, marks them and moves the view. FindNail and
// FindNet ask the user and normalise the answer; FindNailsNamed and FindNetNamed take ready keys
// and do the marking. A hit is kept twice, as a colour in its record and as its index in its
// side's mark list, so both are written together. A nail find ends by centring its first hit, a
// net find by fitting the board.
const QString Placeholder = QStringLiteral("$");

// Colours and marks every record whose net is `net`.
template <typename Record>
void MarkOnNet(std::vector<Record>& records, QString& marks, const QString& net, int16_t colour,
               QString Record::*netOf)
{
    for (size_t i = 0; i < records.size(); ++i) {
        // The pointer to member lets one loop serve both record types, whose net fields differ in
        // name: net in PinRecord, netName in NailRecord.
        if (records[i].*netOf == net) {
            records[i].colour = colour;
            AddMarkEntry(marks, static_cast<qsizetype>(i));
        }
    }
}

} // namespace

void FindNail(Viewer& viewer)
{
    BoardModel& model = viewer.model;
    const QString example = model.TopNails.empty() ? QString() : model.TopNails.front().nail;
    const Dialogs::FindFields fields = viewer.dialogs.FindDialog(
        QStringLiteral("Find Nail"), QStringLiteral("Please Input Nail Name e.g. \uFF1A") + example,
        Placeholder);

    QStringList given;
    for (const QString& field : {fields.Text1, fields.Text2, fields.Text3}) {
        const QString name = Normalised(field);
        // The dialog is preset with the placeholder, so a field left untouched counts as blank.
        // Three blank fields give an empty list, which still clears the old marks and redraws.
        if (!name.isEmpty() && name != Placeholder)
            given << name;
    }
    FindNailsNamed(viewer, given);
}

void FindNailsNamed(Viewer& viewer, const QStringList& names)
{
    BoardModel& model = viewer.model;
    // The counter starts at the number of blank fields and the search stops at three.
    qsizetype counter = 3 - names.size();

    ClearPinAndNailMarks(model);
    ClearPartMarks(model);

    // A name that matches nothing leaves the counter short, so later passes meet the
    // found nails again: they are recounted, recoloured and listed once more.
    bool found = false;
    bool firstOnTop = true;
    size_t firstIndex = 0;
    for (int pass = 0; pass < 3; ++pass) {
        for (bool top : {true, false}) {
            auto& nails = top ? model.TopNails : model.BottomNails;
            QString& marks = top ? model.TopNailMarks : model.BottomNailMarks;
            for (size_t i = 0; i < nails.size(); ++i) {
                // Leaves only the innermost loop; the sides and passes still to come stop at their
                // first nail, as the counter stays at three.
                if (counter >= 3)
                    break;
                if (!names.contains(nails[i].nail))
                    continue;
                ++counter;
                // One name starts the counter at 2, so its nail takes colour 3 and the search
                // ends; three names start it at 0 and take colours 1, 2 and 3. The list must hold
                // at most three names, as five would make the first index -1.
                nails[i].colour = model.MarkColours[static_cast<size_t>(counter % 4)];
                AddMarkEntry(marks, static_cast<qsizetype>(i));
                if (!found) {
                    found = true;
                    firstOnTop = top;
                    firstIndex = i;
                }
            }
        }
    }

    if (!found) {
        RedrawBoard(viewer);
        return;
    }
    ShowFoundNail(viewer, firstOnTop, firstIndex);
}

void ShowFoundNail(Viewer& viewer, bool top, size_t index)
{
    BoardModel& model = viewer.model;
    const NailRecord& nail = (top ? model.TopNails : model.BottomNails)[index];
    viewer.statusText = QStringLiteral("Nail:") + nail.nail + QStringLiteral(" Net:") + nail.netName +
                        QStringLiteral(" Type:") + nail.type + QStringLiteral("  Grid:") + nail.grid;
    BringHitIntoView(viewer, top, [&model, index](double& x, double& y) {
        // Runs after any turn, when ShowingTop stands for the hit's side, so the index fits the
        // array chosen here.
        const NailRecord& shown = (model.ShowingTop ? model.TopNails : model.BottomNails)[index];
        x = shown.x;
        y = shown.y;
    });
}

void FindNet(Viewer& viewer)
{
    const QString example = viewer.model.TopPins.empty() ? QString() : viewer.model.TopPins.front().net;
    FindNetNamed(viewer, Normalised(viewer.dialogs.InputBox(
                             QStringLiteral("Please Input the Net Name e.g. \uFF1A") + example,
                             QStringLiteral("Find Net"), QString())));
}

void FindNetNamed(Viewer& viewer, const QString& net)
{
    // Returns before the clearing, so an empty answer leaves the marks of the last find in place.
    if (net.isEmpty())
        return;
    BoardModel& model = viewer.model;
    ClearPinAndNailMarks(model);
    ClearPartMarks(model);

    for (bool top : {true, false})
        MarkOnNet(top ? model.TopPins : model.BottomPins, top ? model.TopPinMarks : model.BottomPinMarks, net,
                  model.NetMarkColour, &PinRecord::net);
    for (bool top : {true, false})
        MarkOnNet(top ? model.TopNails : model.BottomNails, top ? model.TopNailMarks : model.BottomNailMarks,
                  net, model.NetMarkColour, &NailRecord::netName);

    // Set even when no record is on the net: the old marks are gone and the board is fitted all
    // the same.
    viewer.statusText = QStringLiteral("Net:") + net;
    // Fits the whole board on the side shown: members on the other side appear on a turn.
    ZoomToFit(viewer);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/inspect/model_pan.h"

// Shifts outline points, pins, part boxes, nails and the centre in place by the same offset, so
// their positions relative to one another are kept.
void PanModel(BoardModel& model, float dx, float dy)
{
    const double x = dx, y = dy;
    for (OutlinePoint& p : model.Outline) {
        p.x += x;
        p.y += y;
    }
    for (auto* pins : {&model.TopPins, &model.BottomPins})
        for (PinRecord& p : *pins) {
            p.x += x;
            p.y += y;
        }
    for (auto* boxes : {&model.TopParts, &model.BottomParts})
        for (PartBox& b : *boxes) {
            // Both corners move together, so a box keeps its size.
            b.x1 += x;
            b.x2 += x;
            b.y1 += y;
            b.y2 += y;
        }
    for (auto* nails : {&model.TopNails, &model.BottomNails})
        for (NailRecord& n : *nails) {
            n.x += x;
            n.y += y;
        }
    model.CentreX += x;
    model.CentreY += y;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/printing.h"
#include "display/palette.h"
#include "display/viewer.h"
#include "platform/dialogs.h"
#include <QLocale>
#include <cmath>

// Prints the side shown, straight from the model's stored points multiplied by the size typed, so
// the current pan and zoom carry over to the paper: at size 2 a point at 1500 lands 3000 twips
// from the corner. PrintCommand runs its checks first, then draws outline and parts on one page,
// which goes out only through EndPrintJob.
void PrintOutline(PrintPage& page, const BoardModel& model, float s)
{
    const double k = s;
    const auto& outline = model.Outline;
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const OutlinePoint& a = outline[i];
        const OutlinePoint& b = outline[i + 1];
        // A change of group lifts the pen: groups 1, 1, 2, 2 give two lines, not three.
        if (a.group == b.group)
            page.DrawLine(float(k * a.x), float(k * a.y), float(k * b.x), float(k * b.y), OutlineRed);
    }
}

void PrintParts(PrintPage& page, const BoardModel& model, float s)
{
    const double k = s;
    for (const PartBox& box : model.ShowingTop ? model.TopParts : model.BottomParts)
        page.DrawBox(float(k * box.x2), float(k * box.y2), float(k * box.x1), float(k * box.y1),
                     PaletteColour(box.colour));
}

void PrintCommand(Viewer& viewer, const PrintPageFactory& newPage)
{
    // Print is usable before any board is open; the arrays are empty until then.
    if (viewer.model.Outline.empty()) {
        viewer.dialogs.MessageBox(QStringLiteral("There is no board to print. Open a board first."));
        return;
    }
    // Fetched before the size is asked, so a missing printer is reported before the user types
    // anything. The returns below drop the page unsent.
    std::unique_ptr<PrintPage> page = newPage ? newPage() : nullptr;
    if (!page) {
        viewer.dialogs.MessageBox(QStringLiteral("No printer is available to print the board."));
        return;
    }
    const QString answer =
        viewer.dialogs.InputBox(QStringLiteral("Please input size "), QStringLiteral("Input"), QStringLiteral("2"))
            .trimmed();
    if (answer.isEmpty())
        return;   // cancelled
    bool ok = false;
    const float s = float(QLocale().toDouble(answer, &ok));
    // Tested after narrowing to float: 1e-60 reads as a valid double but becomes 0 here, and is
    // refused.
    if (!ok || !std::isfinite(s) || !(s > 0)) {
        viewer.dialogs.MessageBox(
            QStringLiteral("The size \"%1\" is not a positive number. Type a size such as 2.")
                .arg(answer));
        return;
    }
    PrintOutline(*page, viewer.model, s);
    PrintParts(*page, viewer.model, s);
    if (!page->EndPrintJob())
        viewer.dialogs.MessageBox(QStringLiteral("The page could not be sent to the printer."));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_view.h"
#include "display/surface.h"
#include "display/viewer.h"
#include "export/export_options.h"
#include "export/export_picture.h"
#include "platform/dialogs.h"
#include <QGuiApplication>
#include <QScopeGuard>
#include <cmath>

// Walks through a chain of early returns: command state, file name, format, options, then the
// write itself. Each step uses the result of the one before, so nothing reaches ExportPicture
// until both dialogs are answered. The canvas's size and the viewer's display switches are
// gathered into one PictureRequest, and the text ExportPicture returns decides whether a message
// follows.
void ExportView(Viewer& viewer, double devicePixelRatio)
{
    const QString& boardName = viewer.boardName;
    if (!viewer.commandsEnabled)
        return;
    const std::optional<QString> path = viewer.dialogs.SaveFile(
        QStringLiteral("Export View"), ExportFilter(),
        (boardName.isEmpty() ? QStringLiteral("board") : boardName) + QStringLiteral(".png"));
    if (!path)
        return;
    const std::optional<ExportFormat> format = FormatOfPath(*path);
    if (!format) {
        viewer.dialogs.MessageBox(
            QStringLiteral("Cannot export to \"%1\": the name must end in .png, .svg or .pdf.").arg(*path));
        return;
    }

    const Surface& canvas = viewer.canvas;
    const float tpp = canvas.TwipsPerPixel();
    // Rounds to whole canvas pixels first, then rounds the scaled size up: 801 canvas pixels at a
    // ratio of 1.25 give 1001.25, so 1002.
    const QSize devicePixels(int(std::ceil(std::lround(canvas.Width() / tpp) * devicePixelRatio)),
                             int(std::ceil(std::lround(canvas.Height() / tpp) * devicePixelRatio)));
    const std::optional<ExportChoice> choice =
        AskExportOptions(viewer.dialogs, viewer.owner, *format, devicePixels);
    if (!choice)
        return;

    // The two scales multiply: a ratio of 1.5 with a choice of 2 gives 3 picture pixels per canvas
    // pixel.
    const PictureRequest request{.format = *format,
                                 .width = canvas.Width(),
                                 .height = canvas.Height(),
                                 .twipsPerPixel = tpp,
                                 .pixelsPerCanvasPixel = devicePixelRatio * choice->scale,
                                 .paper = choice->paper,
                                 .showPartNames = viewer.showPartNames,
                                 .showOtherSide = viewer.showOtherSide};
    const QString failure = [&] {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard ends with the lambda, so the wait cursor is gone before the message box below
        // appears, and also if the export throws.
        const auto normalPointer = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        return ExportPicture(viewer.model, request, *path, viewer.threads);
    }();
    if (!failure.isEmpty())
        viewer.dialogs.MessageBox(QStringLiteral("Cannot write \"%1\": %2.").arg(*path, failure));
}

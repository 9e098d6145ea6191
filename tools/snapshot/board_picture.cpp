// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/snapshot/board_picture.h"
#include "board/board_loader.h"
#include "display/loaded_board.h"
#include "display/turn_rotate.h"
#include "display/viewer.h"
#include "export/export_picture.h"
#include "platform/image_surface.h"
#include "platform/load_error.h"
#include "search/finds.h"
#include "tools/snapshot/command_line_dialogs.h"
#include <QFileInfo>
#include <exception>

namespace {
// Loads a board into a Viewer that draws on memory surfaces, brings it into the state asked for
// and exports the model as a picture. The order matters: load, show, turn, find, export, each step
// working on what the last one left in the viewer. CommandLineDialogs stands in for the user, its
// answer being set before each find. Every failure returns 1 through Fail before or at the export.
constexpr double Dpi = 96;

int Fail(const QString& text)
{
    std::fprintf(stderr, "quillon-snapshot: %s\n", qPrintable(text));
    return 1;
}

// The mark lists are texts, and one holding nothing but spaces counts as empty.
bool AnyMarked(std::initializer_list<const QString*> lists)
{
    for (const QString* list : lists)
        if (!list->trimmed().isEmpty())
            return true;
    return false;
}
} // namespace

int WriteBoardPicture(const BoardPictureOptions& options)
{
    // Settled first, so that a wrong extension is reported without loading a board.
    const std::optional<ExportFormat> format = FormatOfPath(options.out);
    if (!format)
        return Fail(QStringLiteral("the picture's name must end in .png, .svg or .pdf: %1").arg(options.out));
    const QFileInfo board(options.board);
    if (!board.exists() || !board.isFile())
        return Fail(QStringLiteral("Can't find the file ") + options.board);

    ImageSurface canvas(options.canvas.width(), options.canvas.height(), Dpi);
    // A Viewer is built with a navigator surface too, but this one is never handed to the export,
    // so one pixel will do.
    ImageSurface navigator(1, 1, Dpi);
    CommandLineDialogs dialogs;
    Viewer viewer{canvas, navigator, dialogs};
    BoardModel& model = viewer.model;
    const float W = canvas.Width(), H = canvas.Height();
    try {
        // Loading can fail in two ways, by returning false or by throwing. A LoadError already has
        // a text fit to show; other exceptions get the file's name added.
        if (!LoadBoard(model, options.board, W, H, dialogs))
            return Fail(QStringLiteral("the board was not opened"));
    } catch (const LoadError& error) {
        return Fail(error.text());
    } catch (const std::exception& error) {
        return Fail(QStringLiteral("Cannot read the board file \"%1\": %2")
                        .arg(options.board, QString::fromLocal8Bit(error.what())));
    }
    // As the window shows a board it opened, then turned and found as the user would.
    ShowLoadedBoard(viewer, options.board);
    // WriteWindowPicture reads this same flag to tell whether a board was opened; here it is set
    // by hand once loading has succeeded.
    viewer.commandsEnabled = true;
    if (options.bottom)
        TurnBoard(viewer);
    if (!options.net.isEmpty()) {
        // FindNet is given no name, so the answer must be in place before the call.
        dialogs.answer = options.net;
        FindNet(viewer);
        // The marks are the only sign of whether the find matched. Both sides are tested, so a net
        // found only on the side not shown still counts.
        if (!AnyMarked(
                {&model.TopPinMarks, &model.BottomPinMarks, &model.TopNailMarks, &model.BottomNailMarks}))
            return Fail(QStringLiteral("no pin or nail of the board is on the net \"%1\"").arg(options.net));
    }
    if (!options.part.isEmpty()) {
        dialogs.answer = options.part;
        FindPart(viewer);
        if (!AnyMarked({&model.TopPartMarks, &model.BottomPartMarks}))
            return Fail(QStringLiteral("the board has no part \"%1\"").arg(options.part));
    }

    // The width and height are those the board was loaded with, so the picture keeps the canvas
    // the view was set up for.
    const PictureRequest request{.format = *format,
                                 .width = W,
                                 .height = H,
                                 .twipsPerPixel = canvas.TwipsPerPixel(),
                                 .pixelsPerCanvasPixel = 1,
                                 .paper = options.paper,
                                 .showPartNames = false};
    // An empty text means success; otherwise it is the reason for the failure.
    const QString failure = ExportPicture(model, request, options.out, viewer.threads);
    if (!failure.isEmpty())
        return Fail(QStringLiteral("cannot write \"%1\": %2").arg(options.out, failure));
    return 0;
}

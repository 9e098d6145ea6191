// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_picture.h"
#include "display/renderer.h"
#include "export/paper_surface.h"
#include "export/pdf_surface.h"
#include "export/picture_look.h"
#include "export/png_writer.h"
#include "export/svg_surface.h"
#include "platform/image_surface.h"
#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <exception>

namespace {

void Draw(Surface& surface, const BoardModel& model, const PictureRequest& request, ThreadPool& threads)
{
    surface.DrawInBands(threads, [&](Surface& band) {
        if (request.paper) {
            PaperSurface paper(band, model);
            DrawBoard(paper, model, request.showPartNames, request.showOtherSide);
        } else {
            DrawBoard(band, model, request.showPartNames, request.showOtherSide);
        }
    });
}

// The canvas's own drawing at its pixel size times the scale: the same pixels as the
// screen, lines one device pixel wide.
QString WritePng(QSaveFile& file, const BoardModel& model, const PictureRequest& request,
                 const PictureLook& look, ThreadPool& threads)
{
    const double dpi = 1440.0 / request.twipsPerPixel;
    QImage image;
    {
        ImageSurface surface(int(std::lround(request.width / request.twipsPerPixel)),
                             int(std::lround(request.height / request.twipsPerPixel)), dpi,
                             request.pixelsPerCanvasPixel);
        surface.SetBackgroundColour(look.background);
        surface.SetForeColour(look.fore);
        surface.SetFont(look.font);
        surface.ClearDrawing();
        Draw(surface, model, request, threads);
        image = surface.Image();
    }
    // With the surface gone the image alone holds the pixels, so setting its resolution
    // does not copy them. A reader that honours it prints the picture at the canvas's size.
    const int dotsPerMetre = int(std::lround(dpi * request.pixelsPerCanvasPixel / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return WritePngFile(file, image, threads);
}

QString WriteSvg(QSaveFile& file, const BoardModel& model, const PictureRequest& request,
                 const PictureLook& look, ThreadPool& threads)
{
    SvgSurface surface(file, request.width, request.height, request.twipsPerPixel, model.BoardScale, look);
    Draw(surface, model, request, threads);
    surface.Finish();
    return {};
}

QString WritePdf(QSaveFile& file, const BoardModel& model, const PictureRequest& request,
                 const PictureLook& look, ThreadPool& threads)
{
    PdfSurface surface(file, request.width, request.height, request.twipsPerPixel, look);
    Draw(surface, model, request, threads);
    if (!surface.Finish())
        return QStringLiteral("the PDF could not be drawn");
    return {};
}

// Why the file failed. A write cut short by a full disc leaves the system's text unset.
QString Reason(const QFileDevice& file)
{
    const bool unexplained = file.errorString() == QFile().errorString();
    if (unexplained &&
        (file.error() == QFileDevice::WriteError || file.error() == QFileDevice::ResourceError))
        return QStringLiteral("not all of it could be written; the disc may be full");
    return file.errorString();
}

} // namespace

QString ExportPicture(const BoardModel& model, const PictureRequest& request, const QString& path,
                      ThreadPool& threads)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Reason(file);
    const PictureLook look = request.paper ? PaperLook() : ScreenLook();
    QString failure;
    try {
        switch (request.format) {
        case ExportFormat::Png:
            failure = WritePng(file, model, request, look, threads);
            break;
        case ExportFormat::Svg:
            failure = WriteSvg(file, model, request, look, threads);
            break;
        case ExportFormat::Pdf:
            failure = WritePdf(file, model, request, look, threads);
            break;
        }
    } catch (const std::exception& error) {
        // A drawing that failed on the way (memory ran out): nothing half drawn is kept.
        file.cancelWriting();
        return QString::fromLocal8Bit(error.what());
    }
    // A write that failed on the way (a full disc) shows here, before the rename, and
    // says more than the writer would. The last of the file waits in a buffer, and a
    // failure to write that out would not stop the rename: it is written out first.
    if (file.error() != QFileDevice::NoError || !file.flush())
        failure = Reason(file);
    if (!failure.isEmpty()) {
        file.cancelWriting();
        return failure;
    }
    if (!file.commit())
        return Reason(file);
    return {};
}

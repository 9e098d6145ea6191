// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_format.h"
#include <QFileInfo>

// Ties each format to its extension, filter entry and name; these are written out separately, so a
// new format needs a change in every function here.
std::optional<ExportFormat> FormatOfPath(const QString& path)
{
    // Only the text after the last dot counts: a.b.PNG gives png.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return ExportFormat::Png;
    if (suffix == QLatin1String("svg"))
        return ExportFormat::Svg;
    if (suffix == QLatin1String("pdf"))
        return ExportFormat::Pdf;
    return std::nullopt;
}

QString ExportFilter()
{
    return QStringLiteral("PNG image|*.png|SVG drawing|*.svg|PDF document|*.pdf");
}

QString FormatName(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Png:
        return QStringLiteral("PNG image");
    case ExportFormat::Svg:
        return QStringLiteral("SVG drawing");
    // Leaves for the return below, which gives every path a value.
    case ExportFormat::Pdf:
        break;
    }
    return QStringLiteral("PDF document");
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files a picture of the board is written to, told apart by the name's extension.
#include <QString>
#include <optional>

enum class ExportFormat { Png, Svg, Pdf };

// The format the path's extension names, in any case; nothing for any other extension.
std::optional<ExportFormat> FormatOfPath(const QString& path);
// The save dialog's filter list, one entry per format.
QString ExportFilter();
// What the format is called in the window: "PNG image", "SVG drawing", "PDF document".
QString FormatName(ExportFormat format);

// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-inspect BOARD.qn [--canvas WxH] [--json]
// quillon-inspect BOARD.qn --coverage [--json | --csv]
// Loads a board file as the viewer does, centres it on the canvas and reports the model,
// or which of the board's nets the fixture's nails reach.
#include "board/board_loader.h"
#include "platform/board_database.h"
#include "platform/load_error.h"
#include "tools/inspect/console_dialogs.h"
#include "tools/inspect/coverage_report.h"
#include "tools/inspect/model_json.h"
#include "tools/inspect/model_pan.h"
#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <exception>

namespace {

const char Usage[] =
    "Usage: quillon-inspect BOARD.qn [--canvas WxH] [--json]\n"
    "       quillon-inspect BOARD.qn --coverage [--json | --csv]\n"
    "Loads a board file, fits it to a canvas of W x H twips (default 8895x6135), centres it\n"
    "and prints a summary, or with --json the whole model.\n"
    "--coverage prints which nets the fixture's nails reach: a summary and the nets no nail\n"
    "reaches, with --json every figure and net, with --csv one line per net.\n";

void Error(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

bool ParseCanvas(const QString& text, float& W, float& H)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return false;
    bool okW = false, okH = false;
    const float w = QLocale::c().toFloat(parts[0], &okW);
    const float h = QLocale::c().toFloat(parts[1], &okH);
    if (!okW || !okH || !std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0)
        return false;
    W = w;
    H = h;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QString path;
    float W = 8895, H = 6135;
    bool json = false, coverage = false, csv = false;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--json")) {
            json = true;
        } else if (arg == QLatin1String("--coverage")) {
            coverage = true;
        } else if (arg == QLatin1String("--csv")) {
            csv = true;
        } else if (arg == QLatin1String("--canvas")) {
            if (i + 1 >= args.size() || !ParseCanvas(args[++i], W, H)) {
                Error(QStringLiteral(
                    "quillon-inspect: --canvas takes the canvas size in twips as WxH, e.g. 8895x6135."));
                return 1;
            }
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(Usage, stdout);
            return 0;
        } else if (path.isEmpty() && !arg.startsWith(QLatin1String("--"))) {
            path = arg;
        } else {
            Error(QStringLiteral("quillon-inspect: unexpected argument \"%1\".").arg(arg));
            std::fputs(Usage, stderr);
            return 1;
        }
    }
    if (path.isEmpty()) {
        std::fputs(Usage, stderr);
        return 1;
    }
    if (csv && (!coverage || json)) {
        Error(QStringLiteral("quillon-inspect: --csv goes with --coverage, in place of --json."));
        std::fputs(Usage, stderr);
        return 1;
    }

    BoardModel model;
    ConsoleDialogs dialogs;
    qsizetype pinsOnNeitherSide = 0;
    try {
        BoardDatabase db(path);
        if (!LoadBoardFrom(model, db, path, W, H, dialogs)) {
            for (const QString& message : dialogs.messages)
                Error(message);
            return 1;
        }
        if (coverage)
            pinsOnNeitherSide = CountPinsOnNeitherSide(db);
    } catch (const LoadError& e) {
        for (const QString& message : dialogs.messages)
            Error(message);
        Error(e.text());
        return 1;
    } catch (const std::exception& e) {
        Error(QStringLiteral("Cannot read the board file \"%1\": %2").arg(path, QString::fromUtf8(e.what())));
        return 1;
    }

    QByteArray out;
    if (coverage) {
        const BoardLists lists = ListBoard(model);
        const CoverageFigures figures{model, lists, pinsOnNeitherSide};
        out = json ? CoverageJson(figures) : csv ? CoverageCsv(figures) : CoverageSummary(figures);
    } else {
        const CentringOffsets pan = CentringPan(model, W, H);
        PanModel(model, pan.dx, pan.dy);
        const InspectRun run{path, W, H, pan.dx, pan.dy, dialogs.messages};
        out = json ? ModelJson(model, run) : ModelSummary(model, run);
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

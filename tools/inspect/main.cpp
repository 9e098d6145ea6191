// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-inspect BOARD.qn [--canvas WxH] [--json]
// quillon-inspect BOARD.qn --coverage [--json | --csv]
// quillon-inspect BOARD.qn --check [--json | --csv] [--unit U] [--edge X] [--touch X]
//                 [--default-probe X] [--probe TYPE=SIZE]... [--max-findings N]
// quillon-inspect BOARD.qn --compare OTHER.qn [--json | --csv] [--tolerance T]
// quillon-inspect BOARD.qn --propose [--json | --csv] [--side bottom|top|both] [check options]
// quillon-inspect BOARD.qn --drill top|bottom [--with-proposals [--side S]] [check options]
// Loads a board file as the viewer does, centres it on the canvas and reports the model,
// which of the board's nets the fixture's nails reach, what the fixture check finds, or
// what changed from it to another board, or proposes nails for the nets no nail reaches and
// writes a probe plate's drill file.
#include "board/board_loader.h"
#include "platform/board_database.h"
#include "platform/load_error.h"
#include "fixture_check/check_board.h"
#include "lists/name_order.h"
#include "tools/inspect/check_options.h"
#include "tools/inspect/check_report.h"
#include "tools/inspect/compare_report.h"
#include "compare/board_compare.h"
#include "tools/inspect/console_dialogs.h"
#include "tools/inspect/coverage_report.h"
#include "tools/inspect/model_json.h"
#include "tools/inspect/model_pan.h"
#include "tools/inspect/proposal_report.h"
#include "proposals/drill_file.h"
#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>

namespace {

// Runs one report per call: reads the arguments, refuses combinations that do not belong together,
// loads one or two boards and builds the whole output in memory before writing it. Reports go to
// stdout, while errors and notices go to stderr, so the output can be piped as it is. The argument
// loop only records what was asked for; the rules between options are checked after it, so their
// order on the command line does not matter. A refused argument or a failed load ends with exit
// code 1 before any report is written.
const char Usage[] =
    "Usage: quillon-inspect BOARD.qn [--canvas WxH] [--json]\n"
    "       quillon-inspect BOARD.qn --coverage [--json | --csv]\n"
    "       quillon-inspect BOARD.qn --check [--json | --csv] [--unit inch|mil|mm] [--edge X]\n"
    "                       [--touch X] [--default-probe X] [--probe TYPE=SIZE]...\n"
    "                       [--max-findings N]\n"
    "       quillon-inspect BOARD.qn --compare OTHER.qn [--json | --csv] [--tolerance T]\n"
    "       quillon-inspect BOARD.qn --propose [--json | --csv] [--side bottom|top|both]\n"
    "                       [check options]\n"
    "       quillon-inspect BOARD.qn --drill top|bottom [--with-proposals [--side S]]\n"
    "                       [check options]\n"
    "Loads a board file, fits it to a canvas of W x H twips (default 8895x6135), centres it\n"
    "and prints a summary, or with --json the whole model.\n"
    "--coverage prints which nets the fixture's nails reach: a summary and the nets no nail\n"
    "reaches, with --json every figure and net, with --csv one line per net.\n"
    "--check checks the fixture: nails closer than their probes allow (pitch), off the\n"
    "board (outside), near its outline (edge), on a pin of another net (other-net), names\n"
    "used twice (duplicate-name) and types that give no probe size (unknown-type). It\n"
    "prints the unit, limits, probe types and findings; --json one object, --csv the\n"
    "findings. The board unit is the one --unit names, or the one the file states (a\n"
    "netlist does), or else guessed from the spacing of the pins or the board's size;\n"
    "the limits default to an edge clearance of 0.1 inch, a touch radius of 0.01 inch and\n"
    "a default probe of 0.1 inch, and X and SIZE are in the board unit. A probe's size\n"
    "comes from its type (\"100MIL\", \"P50\": mils; \"1.27MM\": millimetres) unless\n"
    "--probe gives it. A rule lists its first N findings at most (default 1000000) and\n"
    "is then named as stopped.\n"
    "--compare prints what changed from BOARD to OTHER: nails and pins added, removed or\n"
    "changed (moved, side or layer, net, type, grid), parts added or removed and nets the\n"
    "nails reach on one board only; --json one object, --csv one line per difference.\n"
    "A name held more than once is matched at the same side and place first, then in\n"
    "order. Both files' coordinates are taken as stored, with a warning when the boards'\n"
    "units (as --check finds them) differ; a nail or pin moved when it lies more than T\n"
    "board units (default 0) from its place on BOARD.\n"
    "--propose proposes a nail for every net of two or more pins that no nail reaches: the\n"
    "first of its pins (through-hole first) that a probe reaches on the probe side (bottom\n"
    "by default, top, or both) without coming off the board or near its edge, under\n"
    "another part, beside another net's pin or too near another probe, with the check's\n"
    "unit, limits and probe sizes. It prints the proposals, the nets left unreachable and\n"
    "why, and the spring force of each side; --json one object, --csv the proposals.\n"
    "--drill prints the drill file (Excellon, millimetres) of one side's probe plate; with\n"
    "--with-proposals the proposed nails are drilled too.\n";

void Error(const QString& text)
{
    // The UTF-8 bytes are a temporary that lives until the end of this statement, which is long
    // enough for fputs. The newline is added below, so callers pass the text without one.
    std::fputs(text.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

bool ParseCanvas(const QString& text, float& W, float& H)
{
    // "8895x6135" splits into two parts; "8895" gives one and "1x2x3" gives three, and both are
    // refused. Only a lower-case x separates.
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return false;
    bool okW = false, okH = false;
    // The C locale keeps the full stop as the decimal sign whatever language the system is set to.
    const float w = QLocale::c().toFloat(parts[0], &okW);
    const float h = QLocale::c().toFloat(parts[1], &okH);
    if (!okW || !okH || !std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0)
        return false;
    // The caller's values are written only after both numbers pass, so a refused text leaves the
    // canvas as it was.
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
    bool json = false, coverage = false, csv = false, check = false, propose = false, withProposals = false;
    // These stay empty until their option is seen, which lets the checks below tell an option that
    // was left out from one given with its default value.
    std::optional<ProbeSides> sides;
    std::optional<bool> drillTop;
    QString otherPath;
    std::optional<double> tolerance;
    CheckOptions checkOptions;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--json")) {
            json = true;
        } else if (arg == QLatin1String("--coverage")) {
            coverage = true;
        } else if (arg == QLatin1String("--csv")) {
            csv = true;
        } else if (arg == QLatin1String("--check")) {
            check = true;
        } else if (arg == QLatin1String("--propose")) {
            propose = true;
        } else if (arg == QLatin1String("--with-proposals")) {
            withProposals = true;
        } else if (arg == QLatin1String("--side")) {
            // The bounds test comes first, so ++i moves on to the value only when there is one. An
            // unknown word leaves sides empty, and that is refused too.
            if (i + 1 >= args.size() || !(sides = ProbeSidesNamed(args[++i]))) {
                Error(QStringLiteral("quillon-inspect: --side takes bottom, top or both."));
                return 1;
            }
        } else if (arg == QLatin1String("--drill")) {
            // A missing value becomes an empty string, which matches neither word and so gets the
            // same message as a wrong one.
            const QString side = i + 1 < args.size() ? args[++i] : QString();
            if (side != QLatin1String("top") && side != QLatin1String("bottom")) {
                Error(QStringLiteral("quillon-inspect: --drill takes top or bottom."));
                return 1;
            }
            drillTop = side == QLatin1String("top");
        } else if (arg == QLatin1String("--compare")) {
            // An empty file name is refused here because further down an empty otherPath means
            // that --compare was not given.
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                Error(QStringLiteral("quillon-inspect: --compare takes the board file to compare with."));
                return 1;
            }
            otherPath = args[++i];
        } else if (arg == QLatin1String("--tolerance")) {
            bool ok = false;
            // ok stays false when the value is missing. The isfinite test is needed as well, since
            // "inf" and "nan" can be read as numbers.
            const double t = i + 1 < args.size() ? QLocale::c().toDouble(args[i + 1], &ok) : 0;
            if (!ok || !std::isfinite(t) || t < 0) {
                Error(QStringLiteral("quillon-inspect: --tolerance takes a distance in board units, 0 or more."));
                return 1;
            }
            tolerance = t;
            ++i;
        } else if (arg == QLatin1String("--canvas")) {
            if (i + 1 >= args.size() || !ParseCanvas(args[++i], W, H)) {
                Error(QStringLiteral(
                    "quillon-inspect: --canvas takes the canvas size in twips as WxH, e.g. 8895x6135."));
                return 1;
            }
        } else if (QString bad; TakeCheckOption(args, i, checkOptions, bad)) {
            // A true result means the argument was a check option, even if its value was wrong;
            // bad then holds the reason. Unrelated arguments go on to the branches below.
            if (!bad.isEmpty()) {
                Error(QStringLiteral("quillon-inspect: ") + bad);
                return 1;
            }
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            // -h has to be tested before the file name branch, which turns away only words that
            // start with two dashes and would take -h for a board.
            std::fputs(Usage, stdout);
            return 0;
        } else if (path.isEmpty() && !arg.startsWith(QLatin1String("--"))) {
            // The first plain word is the board; a second one finds path already filled and falls
            // through to the unexpected argument message.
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
    // Returns the exit code, so a failed check can report and leave main in one statement.
    const auto refuse = [](const char* text) {
        Error(QString::fromUtf8(text));
        std::fputs(Usage, stderr);
        return 1;
    };
    const bool compare = !otherPath.isEmpty();
    const bool drill = drillTop.has_value();
    // Each flag adds 0 or 1: --check with --compare gives 2 and is refused. A sum of 0 is allowed
    // and means the plain model report.
    if (int(coverage) + int(check) + int(compare) + int(propose) + int(drill) > 1)
        return refuse("quillon-inspect: --coverage, --check, --compare, --propose and --drill go one at a time.");
    if (csv && (!(coverage || check || compare || propose) || json))
        return refuse(
            "quillon-inspect: --csv goes with --coverage, --check, --compare or --propose, in place of --json.");
    if (json && drill)
        return refuse("quillon-inspect: --drill prints a drill file, neither JSON nor CSV.");
    // Tests whether the option was given, not its value, so --tolerance 0 without --compare is
    // refused as well.
    if (tolerance && !compare)
        return refuse("quillon-inspect: --tolerance goes with --compare.");
    if (checkOptions.any && !(check || propose || drill))
        return refuse("quillon-inspect: --unit, --edge, --touch, --default-probe, --probe and --max-findings go with "
                      "--check, --propose or --drill.");
    if (withProposals && !drill)
        return refuse("quillon-inspect: --with-proposals goes with --drill.");
    // withProposals already implies drill at this point, because the check before this one has
    // refused it otherwise.
    if (sides && !(propose || withProposals))
        return refuse("quillon-inspect: --side goes with --propose or --drill --with-proposals.");

    BoardModel model, other;
    ConsoleDialogs dialogs;
    qsizetype pinsOnNeitherSide = 0;
    // Reads one board as the viewer does; false after saying why when it cannot.
    const auto load = [&](BoardModel& into, const QString& file, bool countPins) {
        // Each load records its messages separately, so what is printed after a failure belongs to
        // the file that failed.
        ConsoleDialogs told;
        try {
            BoardDatabase db(file);
            if (!LoadBoardFrom(into, db, file, W, H, told)) {
                for (const QString& message : told.messages)
                    Error(message);
                return false;
            }
            // The count needs the open database, and db ends with this try block. An exception
            // thrown by the query is reported like any other failure to read the board.
            if (countPins)
                pinsOnNeitherSide = CountPinsOnNeitherSide(db);
        } catch (const LoadError& e) {
            // What the loader said before it threw is printed first, then the error that ended the
            // load.
            for (const QString& message : told.messages)
                Error(message);
            Error(e.text());
            return false;
        } catch (const std::exception& e) {
            Error(QStringLiteral("Cannot read the board file \"%1\": %2").arg(file, QString::fromUtf8(e.what())));
            return false;
        }
        // Comparing addresses tells the main board from the one it is compared with. Only the main
        // board's messages are kept, for the plain model report.
        if (&into == &model)
            dialogs.messages = told.messages;
        return true;
    };
    // The second file is opened only with --compare, and only after the first has loaded.
    if (!load(model, path, coverage) || (compare && !load(other, otherPath, false)))
        return 1;

    QByteArray out;
    if (check) {
        const CheckBoard board = TakeCheckBoard(model, NameOrder::CodePoints);
        // A --probe type that no nail has is only a notice on stderr; the check still runs and the
        // exit code does not change.
        for (auto it = checkOptions.probeSizes.cbegin(); it != checkOptions.probeSizes.cend(); ++it)
            if (std::find(board.types.begin(), board.types.end(), it.key()) == board.types.end())
                Error(QStringLiteral("quillon-inspect: no nail has the type \"%1\" that --probe sizes.").arg(it.key()));
        const CheckSettings settings = SettingsFor(board, checkOptions);
        const CheckResult result = CheckFixture(board, settings);
        const CheckRun run{board, settings, result};
        out = json ? CheckJson(run) : csv ? CheckCsv(run) : CheckSummary(run);
    } else if (propose || drill) {
        const CheckBoard board = TakeCheckBoard(model, NameOrder::CodePoints);
        const CheckSettings settings = SettingsFor(board, checkOptions);
        std::optional<Proposals> proposals;
        // A drill file without --with-proposals skips this step, and DrillFile below then gets a
        // null pointer in place of the proposals.
        if (propose || withProposals)
            proposals = ProposeNails(board, settings, sides.value_or(ProbeSides::Bottom));
        if (drill) {
            out = DrillFile(board, settings, *drillTop, proposals ? &*proposals : nullptr);
        } else {
            // This branch is reached only with --propose, so proposals was filled above and may be
            // dereferenced.
            const std::array<SideBalance, 2> balance = ForceBalance(board, settings, *proposals);
            const ProposalRun run{board, settings, *proposals, balance};
            out = json ? ProposalJson(run) : csv ? ProposalCsv(run) : ProposalSummary(run);
        }
    } else if (compare) {
        const BoardDifferences differences = CompareBoards(model, other, tolerance.value_or(0));
        // CompareRun holds references, so both models and the differences have to stay alive until
        // the text has been built.
        const CompareRun run{model, other, differences};
        out = json ? CompareJson(run) : csv ? CompareCsv(run) : CompareSummary(run);
    } else if (coverage) {
        const BoardLists lists = ListBoard(model);
        const CoverageFigures figures{model, lists, pinsOnNeitherSide};
        out = json ? CoverageJson(figures) : csv ? CoverageCsv(figures) : CoverageSummary(figures);
    } else {
        // Only this report moves the model; the others work on the coordinates as loaded. The pan
        // is worked out before the move, and the same dx and dy go into the run so that the report
        // can state the shift its coordinates contain.
        const CentringOffsets pan = CentringPan(model, W, H);
        PanModel(model, pan.dx, pan.dy);
        const InspectRun run{path, W, H, pan.dx, pan.dy, dialogs.messages};
        out = json ? ModelJson(model, run) : ModelSummary(model, run);
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    // Output is buffered, so a failed write, to a full disk for example, may show up only at the
    // flush; the exit code reports it.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

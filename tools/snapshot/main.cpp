// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-snapshot: a board drawn into a picture file from the command line.
//   quillon-snapshot BOARD OUT.(png|svg|pdf) [WxH] [--bottom] [--net NAME] [--part NAME] [--paper]
//   quillon-snapshot --window BOARD OUT.png [WxH]
// Messages go to stderr; nothing waits on a window.
#include "tools/snapshot/board_picture.h"
#include "tools/snapshot/window_picture.h"
#include <QApplication>
#include <QRegularExpression>
#include <cstdio>

namespace {

// Reads the command line and hands the work to WriteBoardPicture or, with --window, to
// WriteWindowPicture. One pass over the arguments sorts them into options and up to three
// positional ones: board, picture and size. Checks on combinations and on the size come after that
// pass, because they depend on options that may stand anywhere. A fault in the arguments ends in
// Error before a board is opened.
const char Usage[] =
    "Usage: quillon-snapshot BOARD OUT.(png|svg|pdf) [WxH] [--bottom] [--net NAME] [--part NAME] [--paper]\n"
    "       quillon-snapshot --window BOARD OUT.png [WxH]\n"
    "Draws the board as the window shows it after opening, fitted to a canvas of W x H pixels\n"
    "at 96 dpi (default 1920x1080), into a file of the format its extension names.\n"
    "  --bottom     the bottom side, turned over as the Turn command does\n"
    "  --net NAME   every pin and nail of the net marked, as the Net find marks them\n"
    "  --part NAME  the part marked and brought into view, as the Part find does (U7, or U7.3)\n"
    "  --paper      black on white, for printing\n"
    "  --window     a PNG of the whole main window instead (default size 1280x800)\n";

// Prints the usage after the message and returns the exit status, so that main can return the call
// itself.
int Error(const QString& text)
{
    std::fprintf(stderr, "quillon-snapshot: %s\n%s", qPrintable(text), Usage);
    return 1;
}

// At most six digits a side keeps toInt far from overflow. 1920x1080 is read; 1920X1080 and 1920x
// are not. Limits on the size itself are left to main, so 0x0 passes here.
std::optional<QSize> ParseSize(const QString& text)
{
    const auto match = QRegularExpression(QStringLiteral("^(\\d{1,6})x(\\d{1,6})$")).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to come before QApplication, which chooses its platform plugin as it is constructed.
    // Offscreen lets the program run without a display; a platform already set in the environment
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);

    BoardPictureOptions options;
    bool window = false;
    QStringList positional;
    // Walks by index because --net and --part also consume the argument after them.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool takesName = arg == QLatin1String("--net") || arg == QLatin1String("--part");
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(Usage, stdout);
            return 0;
        } else if (arg == QLatin1String("--window")) {
            window = true;
        } else if (arg == QLatin1String("--bottom")) {
            options.bottom = true;
        } else if (arg == QLatin1String("--paper")) {
            options.paper = true;
        } else if (takesName) {
            // Refusing blank names lets the checks below take an empty net or part to mean that
            // the option was not given. The name is taken as it stands, even if it begins with
            // "--".
            if (i + 1 >= args.size() || args[i + 1].trimmed().isEmpty())
                return Error(QStringLiteral("%1 takes a name").arg(arg));
            (arg == QLatin1String("--net") ? options.net : options.part) = args[++i];
        } else if (arg.startsWith(QLatin1String("--")) || positional.size() == 3) {
            // Reached by an unknown option or by a fourth positional argument.
            return Error(QStringLiteral("unexpected argument \"%1\"").arg(arg));
        } else {
            positional << arg;
        }
    }
    if (positional.size() < 2)
        return Error(QStringLiteral("name a board and the picture to write"));
    if (!options.net.isEmpty() && !options.part.isEmpty())
        return Error(QStringLiteral("a picture marks a net or a part, not both"));
    // WriteWindowPicture takes only a board, a path and a size, so these options would otherwise
    // be dropped without a word.
    if (window && (options.bottom || options.paper || !options.net.isEmpty() || !options.part.isEmpty()))
        return Error(QStringLiteral("--window takes no other option"));
    options.board = positional[0];
    options.out = positional[1];

    // The limit depends on the mode: 100x100 is accepted for a board picture but refused for a
    // window.
    const QSize smallest = window ? QSize(200, 200) : QSize(16, 16);
    const QSize largest(10000, 10000);
    QSize size = window ? QSize(1280, 800) : options.canvas;
    if (positional.size() == 3) {
        const std::optional<QSize> given = ParseSize(positional[2]);
        if (!given)
            return Error(QStringLiteral("the size is given as WIDTHxHEIGHT in pixels, e.g. 1920x1080"));
        size = *given;
    }
    // Each side is checked by itself, so 16x10000 passes for a board and 10001x16 does not. This
    // also stops the zero sizes that ParseSize lets through.
    if (size.width() < smallest.width() || size.height() < smallest.height() ||
        size.width() > largest.width() || size.height() > largest.height())
        return Error(QStringLiteral("the size must lie between %1x%2 and %3x%4")
                         .arg(smallest.width())
                         .arg(smallest.height())
                         .arg(largest.width())
                         .arg(largest.height()));
    if (window)
        return WriteWindowPicture(options.board, options.out, size);
    options.canvas = size;
    return WriteBoardPicture(options);
}

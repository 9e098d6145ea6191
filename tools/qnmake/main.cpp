// SPDX-License-Identifier: GPL-3.0-or-later
// qnmake: writes a board file (a Jet 4 database) from a JSON description, or a generated board.
#include "tools/jet/jet_writer.h"
#include "tools/qnmake/board_generator.h"
#include "tools/qnmake/description.h"
#include "tools/qnmake/netlist_writer.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace {

// Runs qnmake in one of two forms: a description file parsed and written as a database, or a board
// generated from a recipe and written as a database, JSON or netlist. In the second form each
// option is taken out of the argument list once it is read, so that exactly the output name must
// be left at the end. All arguments are checked before the board is generated. Errors thrown by
// the parser, generator or writers end in the one catch of main.
const char* const Usage = R"(Usage:
  qnmake DESCRIPTION.json OUT.qn
  qnmake --generate demo|large|huge|PINS [--seed N] [--move-nails P] [--json | --netlist] OUT
  qnmake --help

The first form writes the tables of a JSON description into a new Jet 4 file.
The second writes a made-up board (tables layout, pin and Nail, in inches); the
same seed (default 1) always gives the same board. PINS, a whole number from
1000 to 4000000, makes a board of that many pins, as dense as huge (250000 pins).
--move-nails P makes the next revision of that board: P % of its nails moved
50 mils to the right. With --json it writes the board's description instead of
the database, with --netlist the IPC-D-356 test netlist of its pins.
On any error qnmake names the problem, exits with status 1 and leaves no file.

)";

// Hands the status back so that main can report and return in one statement. Faults in the
// arguments pass 2; failures in reading, generating or writing keep the default 1.
int Fail(const QString& message, int status = 1)
{
    std::fprintf(stderr, "qnmake: %s\n", qPrintable(message));
    return status;
}

// QSaveFile writes to a temporary file and puts it in place only on commit, so after a failed or
// short write the old file at that path is still there.
void WriteText(const QString& path, const QByteArray& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw std::runtime_error(QString("cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Help wins wherever it stands, before any other argument is looked at.
    if (args.contains("--help") || args.contains("-h")) {
        std::fputs(Usage, stdout);
        std::fputs(DescriptionHelp, stdout);
        return 0;
    }
    try {
        const qsizetype generateAt = args.indexOf("--generate");
        if (generateAt < 0) {
            if (args.size() != 2 || args[0].startsWith("--"))
                return Fail("expected DESCRIPTION.json OUT.qn (see --help)", 2);
            QFile in(args[0]);
            if (!in.open(QIODevice::ReadOnly))
                return Fail(QString("cannot read %1: %2").arg(args[0], in.errorString()));
            // The description is parsed in full before WriteJetFile is entered, so a fault in it
            // is thrown before any writing.
            WriteJetFile(args[1], ParseDescription(in.readAll()));
            return 0;
        }
        if (generateAt + 1 >= args.size())
            return Fail("--generate needs demo, large, huge or a pin count", 2);
        const QString kind = args[generateAt + 1];
        // The remaining arguments move up, so each later option is searched for afresh.
        // `--generate demo --seed 7 a.qn` shrinks to `--seed 7 a.qn`, then to `a.qn`.
        args.remove(generateAt, 2);
        bool isCount = false;
        // A number too large for int, such as 5000000000, clears isCount and is then looked up as
        // a name; 500 stays a count and gets the message about the range.
        const int pins = kind.toInt(&isCount);
        const auto recipe = isCount ? RecipeForPins(pins) : RecipeNamed(kind);
        if (!recipe)
            return Fail(isCount
                            ? QString("a board of %1 pins is not made; give %2 to %3")
                                  .arg(kind)
                                  .arg(MinGeneratedPins)
                                  .arg(MaxGeneratedPins)
                            : QString("unknown board \"%1\"; use demo, large, huge or a pin count").arg(kind),
                        2);
        uint64_t seed = 1;
        if (const qsizetype seedAt = args.indexOf("--seed"); seedAt >= 0) {
            bool ok = false;
            // With no argument after --seed, ok stays false, so a missing value and a malformed
            // one end in the same message.
            seed = seedAt + 1 < args.size() ? args[seedAt + 1].toULongLong(&ok) : 0;
            if (!ok)
                return Fail("--seed needs a whole number", 2);
            args.remove(seedAt, 2);
        }
        // Empty means the option was not given, and the board then stays as generated.
        std::optional<double> movedNails;
        if (const qsizetype moveAt = args.indexOf("--move-nails"); moveAt >= 0) {
            bool ok = false;
            movedNails = moveAt + 1 < args.size() ? args[moveAt + 1].toDouble(&ok) : 0;
            if (!ok)
                return Fail("--move-nails needs the share of nails moved, in percent", 2);
            args.remove(moveAt, 2);
        }
        const bool json = args.removeAll("--json") > 0;
        const bool netlist = args.removeAll("--netlist") > 0;
        if (json && netlist)
            return Fail("--json and --netlist go one at a time", 2);
        // Whatever was not taken out above is caught here, such as an unknown option or a second
        // --seed with its value.
        if (args.size() != 1 || args[0].startsWith("--"))
            return Fail("expected one output file (see --help)", 2);
        std::vector<JetTable> tables = GenerateBoard(*recipe, seed);
        // Done on the tables before a format is chosen, so that the database, JSON and netlist
        // forms all start from the same revision.
        if (movedNails)
            MoveNails(tables, *movedNails);
        if (json)
            WriteText(args[0], DescribeTables(tables));
        else if (netlist)
            WriteText(args[0], NetlistOf(tables));
        else
            WriteJetFile(args[0], tables);
        return 0;
    } catch (const std::exception& e) {
        return Fail(QString::fromUtf8(e.what()));
    }
}

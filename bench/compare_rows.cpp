// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/compare_rows.h"

#include "bench/bench_table.h"
#include "board/board_loader.h"
#include "compare/board_compare.h"
#include "compare/compare_marks.h"
#include "display/surface.h"
#include "display/viewer.h"
#include "tests/support/scripted_dialogs.h"
#include <QFileInfo>
#include <memory>

// Times reading board B, comparing it with the viewer's board and drawing the marks, then the
// comparison alone, the comparison at another tolerance and the marked redraw. The first loop
// leaves its last board and differences behind, and the later rows work on those, so runs must be
// at least 1. The viewer's drawOver hook is replaced along the way and is empty on return.
void CompareRows(Viewer& viewer, const std::function<void()>& redraw, const std::function<void()>& openB,
                 const QString& name, const QString& pathB, int runs)
{
    const QString figure = QStringLiteral("compare with %1").arg(QFileInfo(pathB).completeBaseName());
    ScriptedDialogs dialogs;
    // Read as the Compare command reads it: to the canvas's size, never shown.
    const auto readB = [&](BoardModel& b) {
        if (!LoadBoard(b, pathB, viewer.canvas.Width(), viewer.canvas.Height(), dialogs))
            throw std::runtime_error("board B has no outline");
    };
    // Declared outside the loop because marks reads both through references at every redraw.
    std::unique_ptr<BoardModel> b;
    std::unique_ptr<BoardDifferences> differences;
    const auto marks = [&](Surface& band, const Viewer& v) {
        DrawCompareMarks(band, v.model, v.fileFrame, *b, *differences, v.showOtherSide);
    };
    // B opened alone, and B read, compared and shown on A's canvas, in turn, so both see
    // the same load.
    Samples alone, compared;
    for (int i = 0; i < runs; ++i) {
        const Samples one = Measure(1, openB);
        const Samples both = Measure(1, [&] {
            auto next = std::make_unique<BoardModel>();
            readB(*next);
            // Compared before b is replaced; moving the pointer keeps the new model at the same
            // address. No redraw may come between here and the move, or marks would pair new
            // differences with the old board.
            differences = std::make_unique<BoardDifferences>(CompareBoards(viewer.model, *next, 0));
            b = std::move(next);
            viewer.drawOver = marks;
            redraw();
        });
        alone.ms.push_back(one.ms[0]);
        alone.cpuMs.push_back(one.cpuMs[0]);
        compared.ms.push_back(both.ms[0]);
        compared.cpuMs.push_back(both.cpuMs[0]);
    }
    // With B alone at a median of 500 ms, the target is met up to 600 ms.
    PrintRow({name, figure + QStringLiteral(": read, compare, show"), compared, alone,
              QStringLiteral("<=1.2x opening B alone"), Verdict(compared.Median() <= 1.2 * alone.Median())});
    const Samples comparison = Measure(runs, [&] { CompareBoards(viewer.model, *b, 0); });
    PrintRow({name, figure + QStringLiteral(": the comparison"), comparison, alone, {}, {}});
    // What the Compare window works out again when its tolerance changes.
    const Samples again = Measure(runs, [&] { CompareAgain(viewer.model, *b, 0.001, *differences); });
    PrintRow({name, figure + QStringLiteral(": at another tolerance"), again, comparison, {}, {}});
    // Counts come from differences as they stand after the CompareAgain runs above.
    std::printf("|       | (%zu nails and %zu pins changed, %zu and %zu added, %zu and %zu removed)\n",
                differences->nailsChanged.size(), differences->pinsChanged.size(), differences->nailsAdded.size(),
                differences->pinsAdded.size(), differences->nailsRemoved.size(), differences->pinsRemoved.size());

    // The plain redraw and the marked one, in turn.
    Samples plain, marked;
    for (int i = 0; i < runs; ++i) {
        // The hook is switched outside Measure, so only the redraw itself is timed.
        viewer.drawOver = nullptr;
        const Samples one = Measure(1, redraw);
        viewer.drawOver = marks;
        const Samples two = Measure(1, redraw);
        plain.ms.push_back(one.ms[0]);
        plain.cpuMs.push_back(one.cpuMs[0]);
        marked.ms.push_back(two.ms[0]);
        marked.cpuMs.push_back(two.cpuMs[0]);
    }
    // marks refers to locals of this function, so a redraw after the return must not find it still
    // set.
    viewer.drawOver = nullptr;
    PrintRow({name, figure + QStringLiteral(": redraw marked"), marked, plain,
              QStringLiteral("<=1.2x the plain redraw"), Verdict(marked.Median() <= 1.2 * plain.Median())});
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/fixture_check_rows.h"

#include "bench/bench_table.h"
#include "display/viewer.h"
#include "fixture_check/fixture_check.h"
#include "fixture_check/fixture_check_window.h"
#include "lists/name_order.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <memory>

// Times the fixture check of an open board and prints a row for each figure. The whole check comes
// first, since the row for the guessed unit is measured against it. A check window is then opened,
// and the one left from the last run serves the rows that change a limit or the unit. Each window
// step waits for the check to end and the window to be painted, so the time covers both.
Samples WholeCheck(const Viewer& viewer, int runs)
{
    return Measure(runs, [&] {
        const CheckBoard board = TakeCheckBoard(viewer.model, NameOrder::Natural);
        const CheckResult result = CheckFixture(board, DefaultCheckSettings(board));
        if (result.findings.empty() && !board.nails.empty())
            std::printf("|       | (no findings)\n");
    });
}

void FixtureCheckRows(const Viewer& viewer, Dialogs& dialogs, const QString& name, const Samples& open, int runs)
{
    const bool huge = name == QLatin1String("huge");
    // A quarter of the runs, but at least 3: 20 runs give 5, and 8 give 3 rather than 2.
    const Samples whole = WholeCheck(viewer, std::max(3, runs / 4));
    PrintRow({name, QStringLiteral("fixture check: whole"), whole, open,
              huge ? QStringLiteral("<=0.25x the open") : QString(),
              huge ? Verdict(whole.Median() <= 0.25 * open.Median()) : QString()});
    // The unit guessed from the pins' spacing, part of the whole check above.
    const CheckBoard board = TakeCheckBoard(viewer.model, NameOrder::Natural);
    // The board is taken once, outside the timed step, so the figure holds the work of
    // DefaultCheckSettings alone.
    const Samples guess = Measure(std::max(3, runs / 4), [&] {
        if (DefaultCheckSettings(board).unitFromFile)
            std::printf("|       | (a unit from the file)\n");
    });
    // The guess is taken out of the whole first: with 210 ms for all and 10 for the guess, the
    // rest is 200 and the limit 10.
    PrintRow({name, QStringLiteral("fixture check: unit guessed"), guess, whole,
              huge ? QStringLiteral("<=5% more than the rest") : QString(),
              huge ? Verdict(guess.Median() <= 0.05 * (whole.Median() - guess.Median())) : QString()});

    // Declared outside the timed step because the rows below type into the window that the last
    // run leaves open.
    std::unique_ptr<FixtureCheckWindow> window;
    // Until the check running off the interface thread is shown.
    const auto paint = [&window] {
        QCoreApplication::processEvents();
        while (window->Checking())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // repaint draws at once, where update would only queue the drawing and could leave it out
        // of the time.
        window->repaint();
    };
    // The last argument closes the previous window untimed before each run; nothing closes the one
    // from the last run.
    const Samples shown = Measure(
        std::max(3, runs / 4),
        [&] {
            window = std::make_unique<FixtureCheckWindow>(dialogs, [](const auto&) {});
            window->Fill(viewer.model);
            window->Present();
            paint();
        },
        [&window] { window.reset(); });
    PrintRow({name, QStringLiteral("Fixture Check window: open"), shown, open,
              huge ? QStringLiteral("<=0.35x the open") : QString(),
              huge ? Verdict(shown.Median() <= 0.35 * open.Median()) : QString()});

    // A limit typed in, one way then back: only its rule runs again.
    int step = 0;
    const Samples touch = Measure(runs, [&] {
        // The warm-up run doubles and the next halves: 10 becomes 20, then 10 again. The box
        // signals only a changed value, so setting the same one twice would signal nothing.
        window->txtTouch->setValue(window->txtTouch->value() * (step++ % 2 ? 0.5 : 2));
        paint();
    });
    PrintRow({name, QStringLiteral("fixture check: touch changed"), touch, std::nullopt,
              huge ? QStringLiteral("<=100 ms") : QString(), huge ? Verdict(touch.Median() <= 100) : QString()});
    const Samples edge = Measure(runs, [&] {
        // step is not reset: after the warm-up and 20 runs it stands at 21, so the first change
        // here halves.
        window->txtEdge->setValue(window->txtEdge->value() * (step++ % 2 ? 0.5 : 2));
        paint();
    });
    PrintRow({name, QStringLiteral("fixture check: edge changed"), edge, std::nullopt,
              huge ? QStringLiteral("<=100 ms") : QString(), huge ? Verdict(edge.Median() <= 100) : QString()});
    // Another unit changes every length the check reads: every rule runs again.
    const Samples unit = Measure(std::max(3, runs / 2), [&] {
        window->cboUnit->setCurrentIndex((window->cboUnit->currentIndex() + 1) % window->cboUnit->count());
        paint();
    });
    PrintRow({name, QStringLiteral("fixture check: unit changed"), unit, std::nullopt,
              huge ? QStringLiteral("<=100 ms") : QString(), huge ? Verdict(unit.Median() <= 100) : QString()});
    if (huge)
        OddProbeRows(runs);
}

namespace {

// 141 x 141 nails of 100 mil, 0.1 inch apart, and perhaps one of them a "P4000" (4 inches)
// in the middle.
BoardModel NailGrid(bool oddOne)
{
    BoardModel model;
    constexpr int side = 141;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            // Half of 141 is 70, so the odd nail has 70 others on each side along its row and
            // column; its name is N09941.
            const bool odd = oddOne && row == side / 2 && column == side / 2;
            NailRecord nail;
            nail.x = column * 0.1;
            nail.y = row * 0.1;
            nail.nail = QStringLiteral("N%1").arg(row * side + column + 1, 5, 10, QLatin1Char('0'));
            nail.type = odd ? QStringLiteral("P4000") : QStringLiteral("100MIL");
            model.TopNails.push_back(nail);
            // Kept index for index with TopNails, as the loader leaves the two lists.
            model.TopNailsInFile.push_back({nail.x, nail.y});
        }
    return model;
}

} // namespace

void OddProbeRows(int runs)
{
    const auto check = [runs](const BoardModel& model) {
        const CheckBoard board = TakeCheckBoard(model, NameOrder::Natural);
        const CheckSettings settings = DefaultCheckSettings(board, BoardUnit::Inch);
        return Measure(runs, [&] {
            if (CheckFixture(board, settings).findings.size() > 100'000)
                std::printf("|       | (too many findings)\n");
        });
    };
    const BoardModel even = NailGrid(false), odd = NailGrid(true);
    const Samples plain = check(even);
    PrintRow({QStringLiteral("grid"), QStringLiteral("fixture check: 141 x 141 nails"), plain, std::nullopt, {}, {}});
    const Samples withOdd = check(odd);
    PrintRow({QStringLiteral("grid"), QStringLiteral("fixture check: and one P4000"), withOdd, plain,
              QStringLiteral("<=3x without it"), Verdict(withOdd.Median() <= 3 * plain.Median())});
}

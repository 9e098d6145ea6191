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
#include <memory>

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
    const Samples whole = WholeCheck(viewer, std::max(3, runs / 4));
    PrintRow({name, QStringLiteral("fixture check: whole"), whole, open,
              huge ? QStringLiteral("<=0.25x the open") : QString(),
              huge ? Verdict(whole.Median() <= 0.25 * open.Median()) : QString()});
    // The unit guessed from the pins' spacing, part of the whole check above.
    const CheckBoard board = TakeCheckBoard(viewer.model, NameOrder::Natural);
    const Samples guess = Measure(std::max(3, runs / 4), [&] {
        if (DefaultCheckSettings(board).unitFromFile)
            std::printf("|       | (a unit from the file)\n");
    });
    PrintRow({name, QStringLiteral("fixture check: unit guessed"), guess, whole,
              huge ? QStringLiteral("<=5% more than the rest") : QString(),
              huge ? Verdict(guess.Median() <= 0.05 * (whole.Median() - guess.Median())) : QString()});

    std::unique_ptr<FixtureCheckWindow> window;
    const auto paint = [&window] {
        QCoreApplication::processEvents();
        window->repaint();
    };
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
        window->txtTouch->setValue(window->txtTouch->value() * (step++ % 2 ? 0.5 : 2));
        paint();
    });
    PrintRow({name, QStringLiteral("fixture check: touch changed"), touch, std::nullopt,
              huge ? QStringLiteral("<=100 ms") : QString(), huge ? Verdict(touch.Median() <= 100) : QString()});
    const Samples edge = Measure(runs, [&] {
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
}

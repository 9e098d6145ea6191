// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/fixture_check_window.h"
#include "lists/lists_window.h"
#include "window/form1.h"

// Opens the Lists and Fixture Check windows, each made and filled on first use and later just
// presented again; both get Run, so what they start shows in the main window.
void Form1::ShowLists()
{
    if (!lists_) {
        lists_ = new ListsWindow(
            dialogs_, [this](const std::function<void(Viewer&)>& routine) { Run(routine); }, this);
        lists_->Fill(viewer_.model);
    }
    lists_->Present();
}

void Form1::ShowFixtureCheck()
{
    if (!fixtureCheck_) {
        fixtureCheck_ = new FixtureCheckWindow(
            dialogs_, [this](const std::function<void(Viewer&)>& routine) { Run(routine); }, this);
        fixtureCheck_->Fill(viewer_.model);
    }
    fixtureCheck_->Present();
}

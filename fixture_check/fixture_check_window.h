// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Fixture Check": can the fixture be drilled, and does every nail touch its own net?
// Above, the board unit, the three limits and the probe types with their sizes; below,
// the summary and the findings with a filter, sortable columns and "Save as CSV...". A
// change of any setting checks again at once; activating a finding shows it on the main
// window as the finds would. Modeless, owned by the main window, checking each board
// loaded.
#include "fixture_check/fixture_check.h"
#include "platform/tool_window.h"
#include <functional>
#include <memory>
#include <optional>

class Dialogs;
class FindingsTableModel;
class ProbeTypesModel;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
struct BoardModel;
struct Viewer;

class FixtureCheckWindow : public ToolWindow
{
    Q_OBJECT
public:
    // Runs a routine on the main window's viewer and shows what it changed there.
    using RunOnBoard = std::function<void(const std::function<void(Viewer&)>&)>;

    FixtureCheckWindow(Dialogs& dialogs, RunOnBoard run, QWidget* owner = nullptr);
    ~FixtureCheckWindow() override;

    // Checks the board just loaded, in the file's own units. A new board's unit is guessed
    // afresh; the limits and the sizes given by hand stay the same lengths.
    void Fill(const BoardModel& board);
    // Shows the window in front, with the focus in the findings' filter.
    void Present();

    const CheckSettings& Settings() const { return settings_; }
    const CheckResult& Result() const { return result_; }

    QComboBox* cboUnit = nullptr;
    QLabel* lblGuessed = nullptr; // "guessed from the board's size", while it is
    QDoubleSpinBox* txtEdge = nullptr;
    QDoubleSpinBox* txtTouch = nullptr;
    QDoubleSpinBox* txtDefaultProbe = nullptr;
    QTableView* lstProbeTypes = nullptr;
    QLabel* lblSummary = nullptr;
    QLineEdit* txtFilter = nullptr;
    QTableView* lstFindings = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    QDoubleSpinBox* AddLimit(const QString& name);
    // The settings into the controls, which tell nothing back meanwhile.
    void ShowSettings();
    // Checks again with the settings as they are and shows what it found.
    void Recheck();
    void ShowFindingOnBoard(const QModelIndex& index);

    Dialogs& dialogs_;
    RunOnBoard run_;
    ProbeTypesModel* probeTypes_ = nullptr;
    FindingsTableModel* findings_ = nullptr;
    std::unique_ptr<CheckBoard> board_;
    std::unique_ptr<FixtureChecker> checker_;
    CheckSettings settings_;
    CheckResult result_;
    bool filled_ = false;  // a board has been checked: its settings carry over
    bool showing_ = false; // the controls are being set from the settings
};

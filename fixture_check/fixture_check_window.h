// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Fixture Check": can the fixture be drilled, and does every nail touch its own net?
// Above, the board unit, the three limits and the probe types with their sizes; below,
// the summary and the findings with a filter, sortable columns and "Save as CSV...". A
// change of any setting checks again at once, off the interface thread, and shows what it
// found when done; activating a finding shows it on the main window as the finds would.
// Modeless, owned by the main window, checking each board loaded.
#include "fixture_check/fixture_check.h"
#include "platform/tool_window.h"
#include <QThread>
#include <functional>
#include <memory>
#include <utility>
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
    // What the last check shown found: until Checking() ends, perhaps not the settings'.
    const CheckResult& Result() const { return result_; }
    // Whether a check is on its way, to be shown.
    bool Checking() const { return asked_ != shown_; }

signals:
    // A check was shown: the summary, the findings and the probe types are its.
    void Checked();

public:

    QComboBox* cboUnit = nullptr;
    QLabel* lblGuessed = nullptr; // where the unit came from, until the user chooses it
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
    // Checks again with the settings as they are, and shows what it found once it is done.
    void Recheck();
    // Starts the check asked for last, on the window's own thread.
    void StartCheck();
    // What a check found, once it ends: shown when it is the last asked for, else the last
    // is started.
    void Show(uint64_t check, CheckResult found);
    void ShowFindingOnBoard(const QModelIndex& index);

    Dialogs& dialogs_;
    RunOnBoard run_;
    ProbeTypesModel* probeTypes_ = nullptr;
    FindingsTableModel* findings_ = nullptr;
    // The board and its checker, shared with a check still running when the next board
    // comes; the findings shown read the board.
    struct BoardChecker {
        explicit BoardChecker(CheckBoard taken) : board(std::move(taken)) {}
        CheckBoard board;
        FixtureChecker checker{board};
    };
    std::shared_ptr<BoardChecker> checker_;
    const CheckBoard* board_ = nullptr;
    CheckSettings settings_;
    CheckResult result_;
    // One check runs at a time: a change meanwhile is checked once it ends, and what it
    // found, no longer what the settings say, is not shown.
    QThread worker_;
    QObject* onWorker_ = nullptr; // lives on worker_
    bool running_ = false;
    uint64_t asked_ = 0, shown_ = 0; // checks asked for, and the last one shown
    bool filled_ = false;  // a board has been checked: its settings carry over
    bool showing_ = false; // the controls are being set from the settings
};

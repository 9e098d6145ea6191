// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Compare": what changed from the board shown (A) to another revision of it (B). A
// summary line, a legend of the marks drawn on the canvas, and the nails, pins, parts and
// nets that differ in four tabs, each with a filter, sortable columns and "Save as
// CSV...". Activating a row of something on A finds it on the main window as the finds
// do. Modeless, owned by the main window; while it is open the canvas shows the
// differences, and closing it takes them away.
#include "compare/board_compare.h"
#include "platform/tool_window.h"
#include <functional>
#include <memory>

class DifferencesTableModel;
class Dialogs;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class Surface;
struct Viewer;

class CompareWindow : public ToolWindow
{
    Q_OBJECT
public:
    // Runs a routine on the main window's viewer and shows what it changed there.
    using RunOnBoard = std::function<void(const std::function<void(Viewer&)>&)>;

    CompareWindow(Dialogs& dialogs, RunOnBoard run, QWidget* owner = nullptr);
    ~CompareWindow() override;

    // Compares board A with B, read from `pathB`, which the window keeps.
    void Compare(const BoardModel& a, std::unique_ptr<BoardModel> b, const QString& pathB);
    // Board A was replaced: compares the new one with the same B.
    void Fill(const BoardModel& a);
    // Board A was replaced by the board `name` opened: compares it with the same B and says so.
    void BoardReplaced(const BoardModel& a, const QString& name);
    // Shows the window in front, with the focus in the filter of the tab shown.
    void Present();
    // The differences over A on the canvas, while the window is open.
    void DrawMarks(Surface& band, const Viewer& viewer) const;

    const BoardDifferences* Differences() const { return differences_.get(); }

    struct DifferenceTab {
        QLineEdit* filter = nullptr;
        QTableView* table = nullptr;
        QPushButton* cmdSave = nullptr;
        DifferencesTableModel* model = nullptr;
    };
    QLabel* lblBoard = nullptr;   // "B: <path>"
    QDoubleSpinBox* txtTolerance = nullptr; // board units, as --tolerance
    QLabel* lblSummary = nullptr;
    QLabel* lblWarnings = nullptr; // shown only with something to say
    QLabel* lblLegend = nullptr;
    QTabWidget* tabs = nullptr;
    DifferenceTab nails, pins, parts, nets;
    QPushButton* cmdClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DifferenceTab AddTab(const QString& title, const QString& what, DifferencesTableModel* model);
    void ShowRowOnBoard(const DifferenceTab& tab, int row);
    // Compares A with B again, at the tolerance shown.
    void Recompare();
    // Shows a nail's or a pin's place on B, where A has nothing, through A's view.
    void ShowPlaceOnB(bool isNail, RecordRef ref);
    // Shows the differences (or none) in every tab.
    void ShowDifferences();

    Dialogs& dialogs_;
    RunOnBoard run_;
    const BoardModel* a_ = nullptr;
    std::unique_ptr<BoardModel> b_;
    QString pathB_;
    std::unique_ptr<BoardDifferences> differences_;
    bool marking_ = false; // the canvas shows the differences
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Lists": the board's parts, nets and nails in three tabs, each with a filter, sortable
// columns and "Save as CSV...". Activating a row finds it on the main window as the find
// commands do. Modeless, owned by the main window, refilled whenever a board loads.
#include "lists/board_lists.h"
#include "platform/tool_window.h"
#include <array>
#include <functional>
#include <memory>

class BoardListModel;
class Dialogs;
class NetsTableModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
struct BoardModel;
struct Viewer;

class ListsWindow : public ToolWindow
{
    Q_OBJECT
public:
    // Runs a routine on the main window's viewer and shows what it changed there.
    using RunOnBoard = std::function<void(const std::function<void(Viewer&)>&)>;

    ListsWindow(Dialogs& dialogs, RunOnBoard run, QWidget* owner = nullptr);
    ~ListsWindow() override;

    // Fills the three lists from the board just loaded.
    void Fill(const BoardModel& board);
    // Shows the window in front, with the focus in the filter of the tab shown.
    void Present();

    struct ListTab {
        QLineEdit* filter = nullptr;
        QTableView* table = nullptr;
        QPushButton* cmdSave = nullptr;
        BoardListModel* model = nullptr;
    };
    QTabWidget* tabs = nullptr;
    ListTab parts, nets, nails;
    QLabel* lblCoverage = nullptr;         // the nets' summary line
    QCheckBox* chkOnlyUncovered = nullptr; // only the nets no nail reaches
    QPushButton* cmdClose = nullptr;

private:
    ListTab AddTab(const QString& title, const QString& what, BoardListModel* model,
                   const std::function<void(Viewer&, const QString&)>& find,
                   const QList<QWidget*>& above = {});
    // Fills the tab at `index` from the board's lists unless it holds them already.
    void FillTab(int index);

    Dialogs& dialogs_;
    RunOnBoard run_;
    NetsTableModel* netsModel_ = nullptr;
    const BoardModel* board_ = nullptr;
    std::unique_ptr<BoardLists> lists_;
    std::array<bool, 3> filled_{}; // parts, nets, nails
};

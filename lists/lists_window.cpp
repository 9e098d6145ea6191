// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/lists_window.h"

#include "lists/board_list_models.h"
#include "lists/list_view.h"
#include "platform/window_place.h"
#include "search/finds.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>


// Builds a window of three tabs over the lists of one board and fills a tab only when it is first
// shown. Fill makes the lists, clears the marks in filled_ and fills the current tab; the tab
// widget's currentChanged signal brings FillTab to the others later. The models work on the board
// and on lists_ through plain pointers, so the board given to Fill must outlive its use here,
// until the next Fill replaces it. An activated row goes the other way: its key is handed through
// run_ to the find routine of its tab.
ListsWindow::ListsWindow(Dialogs& dialogs, RunOnBoard run, QWidget* owner)
    : ToolWindow(QStringLiteral("Lists"), QStringLiteral("frmLists"), owner), dialogs_(dialogs), run_(std::move(run))
{
    tabs = new QTabWidget;
    tabs->setAccessibleName(QStringLiteral("Lists"));
    if (auto* pages = tabs->findChild<QStackedWidget*>())
        pages->setAccessibleName(QStringLiteral("List pages"));

    // FillTab and Present take index 0 as parts, 1 as nets and 2 as nails, so the three AddTab
    // calls must keep this order.
    parts = AddTab(QStringLiteral("&Parts"), QStringLiteral("parts"), new PartsTableModel(this),
                   [](Viewer& v, const QString& name) { FindPartNamed(v, name); });

    lblCoverage = new QLabel;
    lblCoverage->setTextFormat(Qt::PlainText);
    // Read by its text, the figures themselves.
    lblCoverage->setAccessibleDescription(QStringLiteral("Net coverage of the fixture"));
    chkOnlyUncovered = new QCheckBox(QStringLiteral("&Only nets no nail reaches"));
    // Kept under its own type as well, since ListTab holds a BoardListModel pointer and the check
    // box needs SetOnlyUncovered.
    netsModel_ = new NetsTableModel(this);
    nets =
        AddTab(QStringLiteral("N&ets"), QStringLiteral("nets"), netsModel_,
               [](Viewer& v, const QString& net) { FindNetNamed(v, net); }, {lblCoverage, chkOnlyUncovered});
    connect(chkOnlyUncovered, &QCheckBox::toggled, this, [this](bool only) {
        KeepingCurrentRow(nets.table, nets.model, [this, only] { netsModel_->SetOnlyUncovered(only); });
    });

    nails = AddTab(QStringLiteral("N&ails"), QStringLiteral("nails"), new NailsTableModel(this),
                   [](Viewer& v, const QString& nail) { FindNailsNamed(v, {nail}); });

    // Adding the first tab already moves the current index from -1 to 0; connected after the tabs,
    // FillTab hears only later changes.
    connect(tabs, &QTabWidget::currentChanged, this, &ListsWindow::FillTab);

    cmdClose = MakeCloseButton(*this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(Body());
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    // The order a user walks with Tab: the tabs, then each page top to bottom, then Close.
    const QList<QWidget*> order{tabs->tabBar(), parts.filter,     parts.table,   parts.cmdSave,
                                nets.filter,    chkOnlyUncovered, nets.table,    nets.cmdSave,
                                nails.filter,   nails.table,      nails.cmdSave, cmdClose};
    // Each step links a widget to the one before it, so the 12 widgets take 11 links.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

ListsWindow::~ListsWindow() = default;

ListsWindow::ListTab ListsWindow::AddTab(const QString& title, const QString& what, BoardListModel* model,
                                         const std::function<void(Viewer&, const QString&)>& find,
                                         const QList<QWidget*>& above)
{
    const ListPage page = AddListPage(tabs, title, what, QStringLiteral("Save the %1 as CSV...").arg(what), model,
                                      dialogs_, what + QStringLiteral(".csv"), this, above);
    const ListTab tab{page.filter, page.table, page.cmdSave, model};
    // The lambda holds copies of tab and find, because both end with this call while the
    // connection lives on.
    connect(tab.table, &QTableView::activated, this, [this, tab, find](const QModelIndex& index) {
        const QString key = tab.model->Key(index.row());
        run_([&find, key](Viewer& viewer) { find(viewer, key); });
    });
    return tab;
}

void ListsWindow::Fill(const BoardModel& board)
{
    // The tables let go of the old lists before they go. The tab shown takes the new ones
    // at once, the others when they are shown: a new board waits for no list unseen.
    for (const ListTab* tab : {&parts, &nets, &nails})
        tab->model->Show(nullptr, nullptr);
    board_ = &board;
    lists_ = std::make_unique<BoardLists>(ListBoard(board));
    // Cleared before FillTab runs, which would otherwise skip a tab still marked from the last
    // board.
    filled_.fill(false);
    FillTab(tabs->currentIndex());
    lblCoverage->setText(CoverageLine(*lists_));
}

void ListsWindow::FillTab(int index)
{
    // Nothing to do for -1 (no current tab), for a tab already filled, or before the first Fill,
    // while lists_ is null.
    if (index < 0 || index >= int(filled_.size()) || filled_[size_t(index)] || !lists_)
        return;
    const ListTab& tab = index == 0 ? parts : index == 1 ? nets : nails;
    tab.model->Show(board_, lists_.get());
    filled_[size_t(index)] = true;
    // A list filled after the window opened shows its columns whole too.
    if (isVisible())
        FitTable(*tab.table, 0);
}

void ListsWindow::Present()
{
    // Any index but 1 or 2 falls to the parts tab, so there is always a filter to focus.
    const ListTab& shown = tabs->currentIndex() == 1 ? nets : tabs->currentIndex() == 2 ? nails : parts;
    ToolWindow::Present(*shown.filter);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/compare_window.h"

#include "compare/compare_marks.h"
#include "compare/compare_summary.h"
#include "compare/differences_table_model.h"
#include "display/renderer.h"
#include "display/viewer.h"
#include "fixture_check/length_box.h"
#include "lists/list_view.h"
#include "platform/window_place.h"
#include "search/finds.h"
#include "search/show_places.h"
#include <QDir>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace {

// Keeps board B, compares it with the board shown, and presents the result in four tables, a
// summary and marks on the canvas. Compare takes B over and calls Fill, which does the full
// comparison; a new tolerance goes through Recompare, which starts from the previous result. Both
// replace differences_, and ShowDifferences hands it to the tables. These hold bare pointers, so
// they are emptied before what they point to is destroyed. Activating a row goes through
// ShowRowOnBoard and run_ to the main window's viewer, while marking_ decides whether DrawMarks
// draws anything.
QString ColourName(QRgb colour)
{
    return QColor(colour).name();
}

} // namespace

CompareWindow::CompareWindow(Dialogs& dialogs, RunOnBoard run, QWidget* owner)
    : ToolWindow(QStringLiteral("Compare"), QStringLiteral("frmCompare"), owner), dialogs_(dialogs), run_(std::move(run))
{

    lblBoard = new QLabel;
    lblBoard->setTextFormat(Qt::PlainText);
    lblBoard->setAccessibleDescription(QStringLiteral("The board compared with"));
    txtTolerance = new LengthBox;
    txtTolerance->setAccessibleName(QStringLiteral("Tolerance"));
    txtTolerance->setAccessibleDescription(
        QStringLiteral("How far, in board units, a nail or pin may lie from its place on A and not count as moved"));
    txtTolerance->setRange(0, 1e9);
    txtTolerance->setDecimals(6);
    // A tolerance typed in takes effect when it is whole: Enter, Tab or the arrows.
    txtTolerance->setKeyboardTracking(false);
    // Connected once range and decimals are set. Until a first comparison there is nothing to
    // redo, and Recompare returns at once.
    connect(txtTolerance, &QDoubleSpinBox::valueChanged, this, [this] { Recompare(); });
    auto* lblTolerance = new QLabel(QStringLiteral("&Tolerance:"));
    lblTolerance->setBuddy(txtTolerance);
    lblSummary = new QLabel;
    lblSummary->setTextFormat(Qt::PlainText);
    lblSummary->setWordWrap(true);
    lblSummary->setAccessibleDescription(QStringLiteral("What changed from the board shown to B"));
    lblWarnings = new QLabel;
    lblWarnings->setTextFormat(Qt::PlainText);
    lblWarnings->setWordWrap(true);
    lblWarnings->setAccessibleName(QStringLiteral("Warnings"));
    lblWarnings->hide();
    // The marks as the canvas draws them, in their colours.
    lblLegend = new QLabel(
        QStringLiteral("On the board: <span style='color:%1'>&#9670;&nbsp;&#9675;</span> added on B &nbsp; "
                       "<span style='color:%2'>&#10005;</span> removed from A &nbsp; "
                       "<span style='color:%3'>&#9472;&#9670;</span> moved, to its place on B")
            .arg(ColourName(CompareColours::Added), ColourName(CompareColours::Removed),
                 ColourName(CompareColours::Moved)));
    lblLegend->setTextFormat(Qt::RichText);
    lblLegend->setAccessibleName(QStringLiteral("Legend"));
    lblLegend->setAccessibleDescription(QStringLiteral("Orange diamonds and circles: nails and pins added on B. "
                                                       "Magenta crosses: nails and pins removed from A. Sky-blue "
                                                       "lines: nails and pins moved, to their place on B."));

    tabs = new QTabWidget;
    tabs->setAccessibleName(QStringLiteral("Differences"));
    if (auto* pages = tabs->findChild<QStackedWidget*>())
        pages->setAccessibleName(QStringLiteral("Difference pages"));
    // The order of these four calls fixes the tab indices 0 to 3, which Present turns back into
    // nails, pins, parts and nets. Move a tab here and that choice must follow.
    nails = AddTab(QStringLiteral("N&ails"), QStringLiteral("nails"),
                   new DifferencesTableModel(DifferencesTableModel::Kind::Nails, this));
    pins = AddTab(QStringLiteral("&Pins"), QStringLiteral("pins"),
                  new DifferencesTableModel(DifferencesTableModel::Kind::Pins, this));
    parts = AddTab(QStringLiteral("Pa&rts"), QStringLiteral("parts"),
                   new DifferencesTableModel(DifferencesTableModel::Kind::Parts, this));
    nets = AddTab(QStringLiteral("N&ets"), QStringLiteral("nets"),
                  new DifferencesTableModel(DifferencesTableModel::Kind::Nets, this));

    cmdClose = MakeCloseButton(*this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* tolerance = new QHBoxLayout;
    tolerance->addWidget(lblTolerance);
    tolerance->addWidget(txtTolerance);
    tolerance->addStretch();
    auto* layout = new QVBoxLayout(Body());
    layout->addWidget(lblBoard);
    layout->addLayout(tolerance);
    layout->addWidget(lblSummary);
    layout->addWidget(lblWarnings);
    layout->addWidget(lblLegend);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    // The order a user walks with Tab: the tolerance, the tabs, then each page top to
    // bottom, then Close.
    QList<QWidget*> order{txtTolerance, tabs->tabBar()};
    for (const DifferenceTab* tab : {&nails, &pins, &parts, &nets})
        order << tab->filter << tab->table << tab->cmdSave;
    order << cmdClose;
    // Chains each widget to the one before it: 2 at the top, 3 on each of 4 pages and Close make
    // 15 widgets and 14 links.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

CompareWindow::~CompareWindow() = default;

// `what` goes into both the button's text and the suggested file name: "nails" gives
// "compare-nails.csv".
CompareWindow::DifferenceTab CompareWindow::AddTab(const QString& title, const QString& what,
                                                   DifferencesTableModel* model)
{
    const ListPage page =
        AddListPage(tabs, title, what, QStringLiteral("Save the %1 that differ as CSV...").arg(what), model, dialogs_,
                    QStringLiteral("compare-%1.csv").arg(what), this, {});
    const DifferenceTab tab{page.filter, page.table, page.cmdSave, model};
    // The lambda copies `tab`, a local that is gone when the signal comes; the widgets and the
    // model it points to live on with the window.
    connect(tab.table, &QTableView::activated, this,
            [this, tab](const QModelIndex& index) { ShowRowOnBoard(tab, index.row()); });
    return tab;
}

// Takes ownership of B but keeps only the address of A, so A has to outlive the comparison or be
// replaced through Fill.
void CompareWindow::Compare(const BoardModel& a, std::unique_ptr<BoardModel> b, const QString& pathB)
{
    pathB_ = QDir::toNativeSeparators(pathB);
    lblBoard->setText(QStringLiteral("B: ") + pathB_);
    // The tables let go of the old board B before it goes.
    differences_.reset();
    ShowDifferences();
    // The previous B is destroyed here, when neither the tables nor differences_ refer to it any
    // more.
    b_ = std::move(b);
    Fill(a);
}

// Does nothing before a B has been given. It asks for no redraw of the canvas itself, unlike
// Recompare.
void CompareWindow::Fill(const BoardModel& a)
{
    if (!b_)
        return;
    // Emptying the tables passes them null pointers and reads nothing of the old A, so this works
    // even when that board is already gone.
    differences_.reset();
    ShowDifferences();
    a_ = &a;
    differences_ = std::make_unique<BoardDifferences>(CompareBoards(a, *b_, txtTolerance->value()));
    ShowDifferences();
}

// Changes the tolerance only: A and B stay as they are, and the previous result is given to
// CompareAgain.
void CompareWindow::Recompare()
{
    if (!differences_)
        return;
    // The tables let go of the differences before they go.
    const std::unique_ptr<BoardDifferences> before = std::move(differences_);
    // The move left differences_ null, so this empties the tables, while `before` keeps the old
    // result alive for CompareAgain below.
    ShowDifferences();
    differences_ = std::make_unique<BoardDifferences>(CompareAgain(*a_, *b_, txtTolerance->value(), *before));
    ShowDifferences();
    // The marks on the canvas follow.
    if (marking_)
        run_([](Viewer& viewer) { RedrawBoard(viewer); });
}

// The label is set only when there is a B to compare with. Both names go in by one arg call, so a
// "%2" within the board's name stays as it is.
void CompareWindow::BoardReplaced(const BoardModel& a, const QString& name)
{
    if (!b_)
        return;
    Fill(a);
    lblBoard->setText(QStringLiteral("A: new board %1 compared with B: %2").arg(name, pathB_));
}

// Must follow every change of differences_. With none, the tables get three nulls, the summary
// goes blank and the warnings are hidden.
void CompareWindow::ShowDifferences()
{
    const BoardDifferences* d = differences_.get();
    for (const DifferenceTab* tab : {&nails, &pins, &parts, &nets})
        tab->model->Show(d ? a_ : nullptr, d ? b_.get() : nullptr, d);
    lblSummary->setText(d ? CompareSummaryLine(*d) : QString());
    lblWarnings->setText(d ? d->warnings.join(QLatin1Char('\n')) : QString());
    lblWarnings->setVisible(d && !d->warnings.isEmpty());
}

// `row` is a row as the table shows it, sorted and filtered; RowAt takes it to the entry behind
// it, whose index points into the list of differences that its `what` names.
void CompareWindow::ShowRowOnBoard(const DifferenceTab& tab, int row)
{
    if (!differences_ || row < 0)
        return;
    using Kind = DifferencesTableModel::Kind;
    using What = DifferencesTableModel::What;
    const DifferencesTableModel::Row& r = tab.model->RowAt(row);
    const BoardDifferences& d = *differences_;
    // What is on A is found there; what only B has is shown where B has it.
    switch (tab.model->ListKind()) {
    case Kind::Nails:
    case Kind::Pins: {
        const bool isNail = tab.model->ListKind() == Kind::Nails;
        if (r.what == What::Added) {
            ShowPlaceOnB(isNail, (isNail ? d.nailsAdded : d.pinsAdded)[r.index]);
            return;
        }
        // Only removed and changed rows get here. A changed one is shown by its record on A, the
        // board on the canvas.
        const RecordRef ref = r.what == What::Removed ? (isNail ? d.nailsRemoved : d.pinsRemoved)[r.index]
                                                      : (isNail ? d.nailsChanged : d.pinsChanged)[r.index].a;
        MarkedPlaces places;
        if (isNail)
            places.nails.push_back({ref.top, ref.index});
        else
            places.pin = BoardPlace{ref.top, ref.index};
        // The routine borrows `places`, a local, so run_ has to call it before returning; the same
        // holds for the other routines here that capture by reference.
        run_([&places](Viewer& viewer) { ShowPlaces(viewer, places); });
        return;
    }
    case Kind::Parts:
        if (r.what == What::Removed) {
            run_([&r](Viewer& viewer) { FindPartNamed(viewer, r.name); });
            return;
        }
        // A part added on B is where its first pin is.
        for (const RecordRef& pin : PinsInTableOrder(*b_)) {
            // The first match in table order wins. A part without a pin on B leaves the main
            // window as it was.
            if (PinOf(*b_, pin).part == r.name) {
                ShowPlaceOnB(false, pin);
                return;
            }
        }
        return;
    case Kind::Nets:
        // Lost and gained nets alike are looked up by name in the viewer.
        run_([&r](Viewer& viewer) { FindNetNamed(viewer, r.name); });
        return;
    }
}

// `ref` must index B's records, as those in the added lists do. The place is handed on in B's file
// coordinates, not in A's canvas coordinates.
void CompareWindow::ShowPlaceOnB(bool isNail, RecordRef ref)
{
    const FilePlace& place = isNail ? NailPlace(*b_, ref) : PinPlace(*b_, ref);
    const QString said = isNail ? QStringLiteral("On B: nail ") + NailOf(*b_, ref).nail
                                : QStringLiteral("On B: pin ") + PinLabel(PinOf(*b_, ref));
    run_([&](Viewer& viewer) { ShowFilePlace(viewer, ref.top, QPointF(place.x, place.y), said); });
}

void CompareWindow::DrawMarks(Surface& band, const Viewer& viewer) const
{
    // The boards are matched by address, so marks are not drawn over a model other than the one
    // compared. B needs no test of its own: differences_ is only ever set while b_ is held.
    if (marking_ && differences_ && a_ == &viewer.model)
        DrawCompareMarks(band, viewer.model, viewer.fileFrame, *b_, *differences_, viewer.showOtherSide);
}

void CompareWindow::Present()
{
    // Set before the redraw at the end, or DrawMarks would still hold the marks back.
    marking_ = true;
    // Index 0, and -1 for no current tab, both fall through to the nails.
    const DifferenceTab& shown = tabs->currentIndex() == 1   ? pins
                                 : tabs->currentIndex() == 2 ? parts
                                 : tabs->currentIndex() == 3 ? nets
                                                             : nails;
    ToolWindow::Present(*shown.filter);
    run_([](Viewer& viewer) { RedrawBoard(viewer); });
}

void CompareWindow::closeEvent(QCloseEvent* event)
{
    ToolWindow::closeEvent(event);
    // Cleared before the redraw so that the canvas comes back without marks. The differences are
    // kept, so Present can show them again without a new comparison.
    marking_ = false;
    run_([](Viewer& viewer) { RedrawBoard(viewer); });
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/fixture_check_window.h"

#include "display/viewer.h"
#include "fixture_check/check_summary.h"
#include "fixture_check/findings_table_model.h"
#include "fixture_check/length_box.h"
#include "fixture_check/probe_types_model.h"
#include "fixture_check/show_finding.h"
#include "lists/list_view.h"
#include "lists/name_order.h"
#include "lists/save_csv.h"
#include "platform/window_place.h"
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>
#include <utility>

namespace {

// How finely a length is written in each unit: to a hundred-thousandth of an inch.
int Decimals(BoardUnit unit)
{
    // Two decimals of a mil are 0.01 mil, or 0.00001 inch; four of a millimetre are somewhat
    // finer, about 0.000004 inch.
    return unit == BoardUnit::Inch ? 5 : unit == BoardUnit::Mil ? 2 : 4;
}

double Step(BoardUnit unit)
{
    // 0.005 inch and 5 mil are the same step; 0.1 mm is a round number near their 0.127 mm.
    return unit == BoardUnit::Inch ? 0.005 : unit == BoardUnit::Mil ? 5 : 0.1;
}

} // namespace

// Builds the controls, connects them and starts the worker. Nothing is checked until Fill brings a
// board, as Recheck returns while there is no checker.
FixtureCheckWindow::FixtureCheckWindow(Dialogs& dialogs, RunOnBoard run, QWidget* owner)
    : ToolWindow(QStringLiteral("Fixture Check"), QStringLiteral("frmFixtureCheck"), owner),
      dialogs_(dialogs),
      run_(std::move(run))
{

    cboUnit = new QComboBox;
    cboUnit->setAccessibleName(QStringLiteral("Board unit"));
    // The unit is kept as the item's data, so the code goes by its value and not by its place in
    // the list.
    for (BoardUnit unit : {BoardUnit::Inch, BoardUnit::Mil, BoardUnit::Millimetre})
        cboUnit->addItem(UnitName(unit), int(unit));
    lblGuessed = new QLabel;
    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(cboUnit);
    unitRow->addWidget(lblGuessed, 1);
    txtEdge = AddLimit(QStringLiteral("Edge clearance"));
    txtTouch = AddLimit(QStringLiteral("Touch radius"));
    txtDefaultProbe = AddLimit(QStringLiteral("Default probe size"));

    auto* settings = new QFormLayout;
    // The buddy takes the focus when the label's shortcut is pressed. It is passed apart from the
    // row because the unit's row is a layout, which cannot be a buddy.
    const auto addRow = [settings](const QString& text, QWidget* field, QLayout* row = nullptr) {
        auto* label = new QLabel(text);
        label->setBuddy(field);
        if (row)
            settings->addRow(label, row);
        else
            settings->addRow(label, field);
    };
    addRow(QStringLiteral("Board &unit:"), cboUnit, unitRow);
    addRow(QStringLiteral("&Edge clearance:"), txtEdge);
    addRow(QStringLiteral("&Touch radius:"), txtTouch);
    addRow(QStringLiteral("&Default probe size:"), txtDefaultProbe);

    probeTypes_ = new ProbeTypesModel(this);
    lstProbeTypes = MakeListTable(probeTypes_, QStringLiteral("Probe types"), -1);
    // The types stay in the order the check gives them.
    lstProbeTypes->setSortingEnabled(false);
    lstProbeTypes->setAccessibleDescription(QStringLiteral("F2 gives a type's size by hand; an empty size takes "
                                                           "the type's own again"));
    lstProbeTypes->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    lstProbeTypes->setMaximumHeight(lstProbeTypes->verticalHeader()->defaultSectionSize() * 6);
    // Widths are counted in average letters, so the columns follow the window's font.
    const int letter = fontMetrics().averageCharWidth();
    lstProbeTypes->horizontalHeader()->resizeSection(ProbeTypesModel::Type, letter * 18);
    lstProbeTypes->horizontalHeader()->resizeSection(ProbeTypesModel::Size, letter * 22);
    addRow(QStringLiteral("&Probe types:"), lstProbeTypes);

    lblSummary = new QLabel;
    // Left to itself, QLabel would guess from the text whether it is markup.
    lblSummary->setTextFormat(Qt::PlainText);
    lblSummary->setWordWrap(true);
    lblSummary->setAccessibleDescription(QStringLiteral("What the check found"));

    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"));
    txtFilter = MakeListFilter(QStringLiteral("findings"));
    filterLabel->setBuddy(txtFilter);
    findings_ = new FindingsTableModel(this);
    // In the order the check lists them until a heading is clicked.
    lstFindings = MakeListTable(findings_, QStringLiteral("Findings"), -1);
    ConnectFilter(txtFilter, lstFindings, findings_);
    for (const auto& [column, letters] : {std::pair(FindingsTableModel::RuleColumn, 15), std::pair(FindingsTableModel::Side, 9),
                                          std::pair(FindingsTableModel::Nails, 18), std::pair(FindingsTableModel::Distance, 13),
                                          std::pair(FindingsTableModel::Limit, 13)})
        lstFindings->horizontalHeader()->resizeSection(column, letter * letters);
    connect(lstFindings, &QTableView::activated, this, &FixtureCheckWindow::ShowFindingOnBoard);

    cmdSave = new QPushButton(QStringLiteral("Save as CS&V..."));
    cmdSave->setAccessibleName(QStringLiteral("Save the findings as CSV..."));
    connect(cmdSave, &QPushButton::clicked, this,
            [this] { SaveTableAsCsv(dialogs_, *findings_, QStringLiteral("fixture-check.csv"), this); });
    cmdClose = MakeCloseButton(*this);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(txtFilter, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(Body());
    layout->addLayout(settings);
    layout->addWidget(lblSummary);
    layout->addLayout(filterRow);
    layout->addWidget(lstFindings, 1);
    layout->addLayout(buttons);

    // setTabOrder puts its second widget right after its first, so the pairs have to be linked
    // from front to back.
    const QList<QWidget*> order{cboUnit,   txtEdge,     txtTouch, txtDefaultProbe, lstProbeTypes,
                                txtFilter, lstFindings, cmdSave,  cmdClose};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cboUnit, &QComboBox::currentIndexChanged, this, [this] {
        // ShowSettings sets the box too; without this its change would count as the user's choice
        // and start another check.
        if (showing_)
            return;
        // The limits keep their length, 0.1 inch becoming 2.54 mm, while the board's coordinates
        // keep their numbers and are now read in the new unit. The findings can therefore change.
        settings_ = InUnit(settings_, BoardUnit(cboUnit->currentData().toInt()));
        settings_.unitGuessed = false;
        settings_.unitFromFile = false;
        ShowSettings();
        Recheck();
    });
    for (QDoubleSpinBox* limit : {txtEdge, txtTouch, txtDefaultProbe}) {
        connect(limit, &QDoubleSpinBox::valueChanged, this, [this, limit](double value) {
            // Setting decimals or a value in ShowSettings can emit this as well, with a number
            // rounded for display that must not replace the exact setting.
            if (showing_)
                return;
            (limit == txtEdge ? settings_.edge : limit == txtTouch ? settings_.touch : settings_.defaultProbe) = value;
            Recheck();
        });
    }
    // An emptied size is removed, not stored as zero, because ProbeTypes takes any stored entry as
    // given by hand.
    connect(probeTypes_, &ProbeTypesModel::SizeGiven, this, [this](const QString& type, std::optional<double> size) {
        if (size)
            settings_.probeSizes.insert(type, *size);
        else
            settings_.probeSizes.remove(type);
        Recheck();
    });

    // One thread checks, for as long as the window lasts: the program's pool is no help,
    // its runs hold the caller until they end.
    onWorker_ = new QObject;
    onWorker_->moveToThread(&worker_);
    connect(&worker_, &QThread::finished, onWorker_, &QObject::deleteLater);
    worker_.start();
}

FixtureCheckWindow::~FixtureCheckWindow()
{
    // The controls outlive the members: a probe size or a limit still being typed is
    // handed in as they go, and must not check a board already gone.
    for (QObject* control : findChildren<QObject*>())
        disconnect(control, nullptr, this, nullptr);
    // A check under way ends first; none is shown.
    worker_.quit();
    // The worker's routine uses `this` to post its result, so the window has to stand until the
    // thread has ended. A running check is not cut short, so closing may wait for it.
    worker_.wait();
}

QDoubleSpinBox* FixtureCheckWindow::AddLimit(const QString& name)
{
    auto* limit = new LengthBox;
    limit->setAccessibleName(name);
    // The spin box's own maximum of 99.99 would cut off a limit of 100 mil.
    limit->setRange(0, 1e9);
    // A length typed in takes effect when it is whole: Enter, Tab or the arrows.
    limit->setKeyboardTracking(false);
    return limit;
}

void FixtureCheckWindow::Fill(const BoardModel& board)
{
    // The model reads the board and the result through pointers, so it lets go of both before they
    // are replaced.
    findings_->Show(nullptr, nullptr);
    result_ = {};
    lblSummary->setText(QStringLiteral("Checking..."));
    // This frees the old board unless a running check still shares it, so board_ is set anew right
    // after.
    checker_ = std::make_shared<BoardChecker>(TakeCheckBoard(board, NameOrder::Natural));
    board_ = &checker_->board;
    // The lengths set for the board before stay; the unit is this board's.
    const CheckSettings guessed = DefaultCheckSettings(*board_);
    // The first board takes the defaults; later ones keep the user's lengths, so an edge of 0.2 on
    // an inch board becomes 200 on one in mil.
    settings_ = std::exchange(filled_, true) ? InUnit(settings_, guessed.unit) : guessed;
    // InUnit copies the old board's flags, so this board's are put in their place.
    settings_.unitGuessed = guessed.unitGuessed;
    settings_.unitFromFile = guessed.unitFromFile;
    ShowSettings();
    Recheck();
}

void FixtureCheckWindow::ShowSettings()
{
    // Held until every control is set, so that their change signals are ignored.
    showing_ = true;
    const BoardUnit unit = settings_.unit;
    cboUnit->setCurrentIndex(cboUnit->findData(int(unit)));
    lblGuessed->setText(UnitRemark(settings_));
    lblGuessed->setVisible(!lblGuessed->text().isEmpty());
    const QString suffix = QLatin1Char(' ') + UnitName(unit);
    // Decimals come before values: with a mil's two decimals still set, 0.03937 inch would be
    // rounded to 0.04.
    for (QDoubleSpinBox* limit : {txtEdge, txtTouch, txtDefaultProbe}) {
        limit->setDecimals(Decimals(unit));
        limit->setSingleStep(Step(unit));
        limit->setSuffix(suffix);
    }
    txtEdge->setValue(settings_.edge);
    txtTouch->setValue(settings_.touch);
    txtDefaultProbe->setValue(settings_.defaultProbe);
    showing_ = false;
}

void FixtureCheckWindow::Recheck()
{
    if (!checker_)
        return;
    // Each request gets a number, and those made during a check only raise it. If check 5 runs
    // while three changes come, Show finds 5 against 8 and starts check 8; 6 and 7 never run.
    ++asked_;
    if (!running_)
        StartCheck();
}

void FixtureCheckWindow::StartCheck()
{
    // The worker reads only its own copies and the checker, which nothing else touches
    // while it runs; what it found comes back to be shown on the interface thread.
    running_ = true;
    // The number and the copy of the settings are taken together, so a result can be matched to
    // the settings it was made with.
    const uint64_t check = asked_;
    QMetaObject::invokeMethod(onWorker_, [this, check, checker = checker_, settings = settings_] {
        // Check changes the findings and indexes the checker keeps, so running_ must let only one
        // run at a time.
        CheckResult found = checker->checker.Check(settings);
        // Queued to the window, so Show runs on the window's thread and not on the worker.
        QMetaObject::invokeMethod(
            this, [this, check, checker, found = std::move(found)]() mutable { Show(check, std::move(found)); },
            Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void FixtureCheckWindow::Show(uint64_t check, CheckResult found)
{
    running_ = false;
    // The settings or the board changed meanwhile, so this result is dropped and StartCheck takes
    // the current ones.
    if (check != asked_) {
        StartCheck();
        return;
    }
    // Set before Checked is emitted, so its receivers see Checking() as false.
    shown_ = check;
    // The model still points at result_, which the next line overwrites.
    findings_->Show(nullptr, nullptr);
    result_ = std::move(found);
    // settings_ are those the check ran with, as any change since would have raised asked_; the
    // same goes for board_.
    probeTypes_->Show(result_.probeTypes, settings_.unit);
    lblSummary->setText(CheckSummaryLine(*board_, result_));
    findings_->Show(board_, &result_);
    emit Checked();
}

void FixtureCheckWindow::ShowFindingOnBoard(const QModelIndex& index)
{
    if (!index.isValid() || !board_)
        return;
    // The row is the one shown, after filtering and sorting, and FindingAt finds the finding
    // behind it.
    const MarkedPlaces places = PlacesOf(*board_, findings_->FindingAt(index.row()));
    // `places` is captured by reference, so run_ has to call the routine before it returns.
    run_([&places](Viewer& viewer) { ShowPlaces(viewer, places); });
}

void FixtureCheckWindow::Present()
{
    ToolWindow::Present(*txtFilter);
}

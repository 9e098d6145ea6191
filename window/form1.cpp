// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/form1.h"
#include "display/other_side.h"
#include "display/turn_rotate.h"
#include "display/view_transform.h"
#include "export/export_view.h"
#include "fixture_check/fixture_check_window.h"
#include "help/help_commands.h"
#include "help/logo.h"
#include "interaction/measure.h"
#include "interaction/mouse.h"
#include "compare/compare_window.h"
#include "lists/lists_window.h"
#include "platform/canvas_widget.h"
#include "platform/printer_page.h"
#include "platform/twips.h"
#include "search/finds.h"
#include "window/caption.h"
#include "window/window_icon.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

namespace {
// Builds the main window and carries each command from its control to the viewer. The constructor
// dresses the two surfaces, makes the controls and menus, then wires and names them. Most menu
// items go through Run, which copies the check boxes into viewer_, calls the routine and lets
// ShowViewerState put the outcome into the widgets. Board commands start disabled, and
// EnableAllControls frees them. The destructor takes the widgets down while the board and the
// surfaces they read still exist.
constexpr QRgb NavigatorFore = qRgb(255, 255, 255);

QFont SansSerif(double points, bool bold)
{
    // Where no such font is installed, the style hint makes Qt choose another sans serif face.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Our fonts run wider than the ones the window was designed with; a caption may grow
// rather than lose its end.
void FitWidth(QWidget* control)
{
    // Only the width grows. At 96 dpi a box designed 1695 twips wide has 113 pixels: a size hint
    // of 130 widens it to 130, a hint of 100 leaves it at 113.
    control->resize(std::max(control->width(), control->sizeHint().width()), control->height());
}

// Arguments "viewer", "My", "Boards/a.brd" give "My Boards/a.brd"; the program's name alone gives
// an empty text. Several blanks between two arguments come back as one.
QString CommandLineText(const QStringList& arguments)
{
    // The whole text after the program's name is one path, blanks and all.
    return arguments.mid(1).join(QLatin1Char(' '));
}
} // namespace

// Members are built in the order the header declares them: dpi_ comes before the surfaces that
// take it, and both surfaces before viewer_, which is handed them. The surfaces start at one pixel
// each way and get their real size in Form_Resize.
Form1::Form1(Dialogs& dialogs, const QStringList& arguments, double dpi, QWidget* parent)
    : QMainWindow(parent),
      dpi_(dpi > 0 ? dpi : logicalDpiX()),
      dialogs_(dialogs),
      canvasSurface_(1, 1, dpi_),
      navigatorSurface_(1, 1, dpi_),
      viewer_{canvasSurface_, navigatorSurface_, dialogs},
      logo_(QuillonLogo())
{
    setObjectName(QStringLiteral("Form1"));
    SetCaption(QStringLiteral("No Image"));
    setWindowIcon(QuillonWindowIcon());
    viewer_.owner = this;
    viewer_.showLists = [this] { ShowLists(); };
    viewer_.showFixtureCheck = [this] { ShowFixtureCheck(); };
    viewer_.compareWith = [this] { mnuCompare_Click(); };
    // compare_ is empty until a Compare window is made and empties itself when that window is
    // deleted, so the test covers both cases.
    viewer_.drawOver = [this](Surface& band, const Viewer& viewer) {
        if (compare_)
            compare_->DrawMarks(band, viewer);
    };
    // Windows not made yet are skipped here; the Lists and Fixture Check windows are filled from
    // the model when they are first made.
    viewer_.refillLists = [this] {
        if (lists_)
            lists_->Fill(viewer_.model);
        if (fixtureCheck_)
            fixtureCheck_->Fill(viewer_.model);
        // Compared afresh: the old differences point into the old board.
        if (compare_)
            compare_->BoardReplaced(viewer_.model, viewer_.boardName);
    };

    // A fresh model holds the values the window starts with; only the command line is new.
    viewer_.model = BoardModel{};
    // Set after the model is replaced, which would otherwise wipe the path again.
    viewer_.model.CommandLinePath = CommandLineText(arguments);

    canvasSurface_.SetBackgroundColour(qRgb(0, 0, 0));
    canvasSurface_.SetForeColour(qRgb(255, 255, 0));
    canvasSurface_.SetFont(SansSerif(12, true));
    navigatorSurface_.SetBackgroundColour(qRgb(0, 0, 0));
    navigatorSurface_.SetForeColour(NavigatorFore);

    printPages = [] { return std::unique_ptr<PrintPage>(PrinterPage::ForDefaultPrinter()); };

    // The controls come first: the wiring, the naming and the screen scale all go through the
    // pointers set here, as does the resizing that setGeometry brings about.
    CreateControls();
    CreateMenus();
    WireCanvas();
    NameForAssistiveTools();
    FollowScreenScale();
    setAcceptDrops(true);
    // On the application, the filter sees events before the objects they are meant for. It goes in
    // once the controls exist, because it reads the central widget and Picture1.
    qApp->installEventFilter(this);

    // The restored size and place as designed; the program shows the window maximized.
    setGeometry(TwipsRect(165, 450, 9240, 7260, dpi_));
    ShowViewerState();
}

Form1::~Form1()
{
    // Taken off first, so that events sent while the windows and controls below are destroyed no
    // longer reach eventFilter.
    qApp->removeEventFilter(this);
    // The Lists, Fixture Check and Compare windows, children, would go only in ~QWidget,
    // after the members: their tables read the board, which goes with viewer_.
    viewer_.drawOver = nullptr;
    // A window never made leaves its pointer null, and delete then does nothing.
    delete lists_;
    delete fixtureCheck_;
    delete compare_;
    // The controls go before the surfaces they show, which are members of this window.
    delete takeCentralWidget();
}

void Form1::CreateControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    Picture1 = new CanvasWidget(canvasSurface_, dpi_, client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // Places are kept in twips, 1440 to the inch. At 96 dpi, 15 twips make a pixel, so the canvas
    // starts at 8, 40 and measures 593 by 409.
    Picture1->setGeometry(PixelRect(DesignedCanvas));
    Picture1->setEnabled(false);

    picNavigate = new CanvasWidget(navigatorSurface_, dpi_, client);
    picNavigate->setObjectName(QStringLiteral("picNavigate"));
    picNavigate->setGeometry(PixelRect(DesignedNavigator));
    // A click on the navigator must not take the keyboard focus away from the canvas.
    picNavigate->setFocusPolicy(Qt::NoFocus);
    picNavigate->setToolTip(QStringLiteral("Press \"F3\" to show or hide it "));
    picNavigate->hide();
    // Its designed place lies inside the canvas's, so it has to be stacked above the canvas to be
    // seen.
    picNavigate->raise();

    chkShowPartName = new QCheckBox(QStringLiteral("&Show part Name"), client);
    chkShowPartName->setObjectName(QStringLiteral("chkShowPartName"));
    chkShowPartName->setGeometry(TwipsRect(120, 0, 1695, 255, dpi_));
    chkShowPartName->setEnabled(false);
    FitWidth(chkShowPartName);

    chkEnableRightMouse = new QCheckBox(QStringLiteral("&Enable Right Mouse Function"), client);
    chkEnableRightMouse->setObjectName(QStringLiteral("chkEnableRightMouse"));
    chkEnableRightMouse->setGeometry(TwipsRect(120, 360, 2655, 195, dpi_));
    chkEnableRightMouse->setEnabled(false);
    FitWidth(chkEnableRightMouse);

    Label1 = new QLabel(QStringLiteral("View"), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsRect(3360, 120, 615, 255, dpi_));
    Label1->setFont(SansSerif(9.75, true));
    Label1->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));

    lblTB = new QLabel(viewer_.sideLabel, client);
    lblTB->setObjectName(QStringLiteral("lblTB"));
    lblTB->setGeometry(TwipsRect(4080, 120, 1215, 375, dpi_));
    lblTB->setFont(SansSerif(12, true));
    lblTB->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    // Runs after the bold font is set, since the size hint depends on it. At 96 dpi this label
    // starts at pixel 224 and lblTB at 272, which leaves 48 pixels before the two meet.
    FitWidth(Label1);

    Image1 = new QLabel(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(TwipsRect(6480, 0, 3900, 555, dpi_));
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(logo_));

    stbPanel1 = new QLabel(this);
    stbPanel1->setObjectName(QStringLiteral("stbPanel1"));
    stbPanel1->setTextFormat(Qt::PlainText); // board texts, never markup
    statusBar()->setObjectName(QStringLiteral("stbBar"));
    statusBar()->setSizeGripEnabled(false);
    // The stretch of 1 gives the text all the room that the progress bar leaves.
    statusBar()->addWidget(stbPanel1, 1);
    prgOpening = new QProgressBar(this);
    prgOpening->setObjectName(QStringLiteral("prgOpening"));
    prgOpening->setAccessibleName(QStringLiteral("Opening the board"));
    // Only the width of this rectangle is used: 2880 twips are two inches, 192 pixels at 96 dpi.
    prgOpening->setMaximumWidth(TwipsRect(0, 0, 2880, 0, dpi_).width());
    prgOpening->hide();
    statusBar()->addPermanentWidget(prgOpening);

    // clicked comes from the user's click and not from setChecked, so code that sets the box does
    // not run the routine.
    connect(chkShowPartName, &QCheckBox::clicked, this, [this](bool checked) {
        viewer_.showPartNames = checked;
        Run([](Viewer& v) { ShowPartNameClicked(v); });
        // With the focus left on the box, the space bar would toggle it again.
        Picture1->setFocus();
    });
    // No routine runs and nothing is redrawn: the setting only matters to later mouse events.
    connect(chkEnableRightMouse, &QCheckBox::clicked, this, [this](bool checked) {
        viewer_.enableRightMouse = checked;
        Picture1->setFocus();
    });
}

void Form1::CreateMenus()
{
    QMenuBar* bar = menuBar();
    // Adds a command straight to the menu bar, with no menu below it. Items appear in the order
    // they are added, so the finds and views stand between File and Board.
    auto command = [this, bar](const char* name, const QString& caption, auto routine) {
        QAction* action = bar->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, routine] { Run(routine); });
        return action;
    };

    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // Left enabled, unlike the finds and views, because it is the way to a first board.
    mnuFileOpen = mnuFile->addAction(QStringLiteral("&Open"));
    mnuFileOpen->setObjectName(QStringLiteral("mnuFileOpen"));
    mnuFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(mnuFileOpen, &QAction::triggered, this, &Form1::mnuFileOpen_Click);
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuFileBar1"));
    mnuPrint = mnuFile->addAction(QStringLiteral("&Print"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    // printPages is read at the click, not when the menu is made, so a factory put there later is
    // the one used.
    connect(mnuPrint, &QAction::triggered, this, [this] { Run([this](Viewer& v) { PrintCommand(v, printPages); }); });
    mnuExportView = mnuFile->addAction(QStringLiteral("&Export View..."));
    mnuExportView->setObjectName(QStringLiteral("mnuExportView"));
    mnuExportView->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    mnuExportView->setEnabled(false);
    connect(mnuExportView, &QAction::triggered, this,
            [this] { Run([this](Viewer& v) { ExportView(v, canvasSurface_.DevicePixelRatio()); }); });
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuFilebar2"));
    mnuFileExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));
    // Goes through closeEvent, as the window's own close button does, so both ways out do the same
    // work.
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);

    mnuFindComponet = command("mnuFindComponet", QStringLiteral("&Componet(Part)"), [](Viewer& v) { FindPart(v); });
    mnuFindNail = command("mnuFindNail", QStringLiteral("N&ail"), [](Viewer& v) { FindNail(v); });
    mnuFindPin = command("mnuFindPin", QStringLiteral("&Pin"), [](Viewer& v) { FindPin(v); });
    mnuFindNet = command("mnuFindNet", QStringLiteral("&Net"), [](Viewer& v) { FindNet(v); });
    mnuZoomin = command("mnuZoomin", QStringLiteral("Zoom&In"), [](Viewer& v) { ZoomIn(v); });
    mnuZoomout = command("mnuZoomout", QStringLiteral("Zoom&Out"), [](Viewer& v) { ZoomOut(v); });
    mnuZoomPerfect = command("mnuZoomPerfect", QStringLiteral("&ZoomPerfect"), [](Viewer& v) { ZoomToFit(v); });
    mnuTurn = command("mnuTurn", QStringLiteral("&Turn"), [](Viewer& v) { TurnCommand(v); });
    mnuRotate = command("mnuRotate", QStringLiteral("&Rotate"), [](Viewer& v) { RotateCommand(v); });

    mnuBoard = bar->addMenu(QStringLiteral("&Board"));
    mnuBoard->setObjectName(QStringLiteral("mnuBoard"));
    // Each item's key is the board's own, handled with the others (FormKeyDown): the menu
    // only names it after a tab, so the key never runs the command twice.
    mnuLists = mnuBoard->addAction(QStringLiteral("&Lists...\tL"));
    mnuLists->setObjectName(QStringLiteral("mnuLists"));
    mnuLists->setEnabled(false);
    connect(mnuLists, &QAction::triggered, this, &Form1::ShowLists);
    mnuOtherSide = mnuBoard->addAction(QStringLiteral("Show &Other Side\tO"));
    mnuOtherSide->setObjectName(QStringLiteral("mnuOtherSide"));
    mnuOtherSide->setCheckable(true);
    mnuOtherSide->setEnabled(false);
    // Qt has already flipped the tick when this runs, so on is the state asked for. Run then sets
    // the tick from viewer_.showOtherSide, which has the last word.
    connect(mnuOtherSide, &QAction::triggered, this,
            [this](bool on) { Run([on](Viewer& v) { ShowOtherSide(v, on); }); });
    mnuMeasure = mnuBoard->addAction(QStringLiteral("&Measure\tM"));
    mnuMeasure->setObjectName(QStringLiteral("mnuMeasure"));
    mnuMeasure->setEnabled(false);
    connect(mnuMeasure, &QAction::triggered, this, [this] { Run([](Viewer& v) { MeasureCommand(v); }); });
    mnuFixtureCheck = mnuBoard->addAction(QStringLiteral("Fixture &Check...\tK"));
    mnuFixtureCheck->setObjectName(QStringLiteral("mnuFixtureCheck"));
    mnuFixtureCheck->setEnabled(false);
    connect(mnuFixtureCheck, &QAction::triggered, this, &Form1::ShowFixtureCheck);
    mnuCompare = mnuBoard->addAction(QStringLiteral("Com&pare With...\tD"));
    mnuCompare->setObjectName(QStringLiteral("mnuCompare"));
    mnuCompare->setEnabled(false);
    // Run once the menu has closed: the menu bar hands the keys back to the main window as
    // it closes, and would take them from the Compare window it opened.
    connect(mnuCompare, &QAction::triggered, this, &Form1::mnuCompare_Click, Qt::QueuedConnection);

    mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpContents = mnuHelp->addAction(QStringLiteral("&Contents..."));
    mnuHelpContents->setObjectName(QStringLiteral("mnuHelpContents"));
    mnuHelpContents->setShortcut(QKeySequence(Qt::Key_F1));
    connect(mnuHelpContents, &QAction::triggered, this, [this] { Run([](Viewer& v) { ShowHelpContents(v); }); });
    mnuHelp->addSeparator()->setObjectName(QStringLiteral("mnuHelpBar1"));
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("&About Quillon..."));
    mnuHelpAbout->setObjectName(QStringLiteral("mnuHelpAbout"));
    connect(mnuHelpAbout, &QAction::triggered, this, [this] { Run([](Viewer& v) { ShowAbout(v); }); });
}

void Form1::Run(const std::function<void(Viewer&)>& routine)
{
    // The check boxes decide: a routine that changes these two fields itself loses the change at
    // the next call, unless the box is changed too.
    viewer_.showPartNames = chkShowPartName->isChecked();
    viewer_.enableRightMouse = chkEnableRightMouse->isChecked();
    routine(viewer_);
    ShowViewerState();
}

// Skips the side label, the status text, the menu tick and the descriptions. A routine that
// changes statusText belongs in Run; from here the old text would stay until the next Run.
void Form1::RunOnPicture(const std::function<void(Viewer&)>& routine)
{
    viewer_.showPartNames = chkShowPartName->isChecked();
    viewer_.enableRightMouse = chkEnableRightMouse->isChecked();
    routine(viewer_);
    ShowPicture();
}

void Form1::ShowViewerState()
{
    lblTB->setText(viewer_.sideLabel);
    stbPanel1->setText(viewer_.statusText);
    // setChecked does not emit triggered, so showing the state here cannot start the command
    // again.
    mnuOtherSide->setChecked(viewer_.showOtherSide);
    ShowPicture();
    // Comes after the labels are set, since it reads the side and the status from their texts.
    DescribeForAssistiveTools();
}

void Form1::ShowPicture()
{
    picNavigate->setVisible(viewer_.navigatorVisible);
    if (viewer_.navigatorVisible)
        picNavigate->raise();
    // update only asks for a repaint, so several requests before the event loop runs again merge
    // into one.
    Picture1->update();
    picNavigate->update();
}

void Form1::EnableAllControls()
{
    // A lambda declared with auto cannot name itself, so it is passed to itself to go down into
    // the menus: from the menu bar to File, then to Open and the rest.
    const auto enableActions = [](QWidget* owner, auto& self) -> void {
        for (QAction* action : owner->actions()) {
            action->setEnabled(true);
            if (QMenu* menu = action->menu())
                self(menu, self);
        }
    };
    enableActions(menuBar(), enableActions);
    // findChildren goes down to any depth, so this also reaches controls inside child windows. A
    // control that must stay disabled has to be disabled again after this call.
    for (QWidget* control : findChildren<QWidget*>())
        control->setEnabled(true);
    // From here on Form_Resize keeps the navigator's place instead of going back to the designed
    // one, and a change of screen scale redraws the board.
    viewer_.commandsEnabled = true;
}

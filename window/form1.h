// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the canvas, the navigator, the status bar, the side label, the two
// check boxes and the menu bar. It owns the viewer (the board model and the surfaces),
// wires every Qt event to its routine and shows the viewer's state after each one.
#include "display/printing.h"
#include "display/viewer.h"
#include "display/window_layout.h"
#include "platform/image_surface.h"
#include "platform/reader_process.h"
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>

class CanvasWidget;
class FixtureCheckWindow;
class CompareWindow;
class ListsWindow;
class Dialogs;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // arguments: the whole command line, the program's name first. dpi 0: the screen's.
    Form1(Dialogs& dialogs, const QStringList& arguments, double dpi = 0, QWidget* parent = nullptr);
    ~Form1() override;

    Viewer& viewer() { return viewer_; }
    ImageSurface& canvasSurface() { return canvasSurface_; }
    ImageSurface& navigatorSurface() { return navigatorSurface_; }
    double dpi() const { return dpi_; }

    CanvasWidget* Picture1 = nullptr;
    CanvasWidget* picNavigate = nullptr;
    QLabel* stbPanel1 = nullptr;   // the first panel of the status bar stbBar
    QProgressBar* prgOpening = nullptr; // at the status bar's end while a long open runs
    QCheckBox* chkShowPartName = nullptr;
    QCheckBox* chkEnableRightMouse = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblTB = nullptr;
    QLabel* Image1 = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuExportView = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuFindComponet = nullptr;
    QAction* mnuFindNail = nullptr;
    QAction* mnuFindPin = nullptr;
    QAction* mnuFindNet = nullptr;
    QAction* mnuZoomin = nullptr;
    QAction* mnuZoomout = nullptr;
    QAction* mnuZoomPerfect = nullptr;
    QAction* mnuTurn = nullptr;
    QAction* mnuRotate = nullptr;
    QMenu* mnuBoard = nullptr;     // commands beyond the finds and views
    QAction* mnuLists = nullptr;
    QAction* mnuOtherSide = nullptr;
    QAction* mnuMeasure = nullptr;
    QAction* mnuFixtureCheck = nullptr;
    QAction* mnuCompare = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpAbout = nullptr;

    // Where File > Print gets its page; tests put a page of their own here.
    PrintPageFactory printPages;
    // The reader helper's limits for opens; tests put its slowed test build here.
    ReaderLimits readerLimits;

    // The window's own events, callable as the platform would call them.
    void Form_Activate();
    void Form_Resize();
    void mnuFileOpen_Click();
    // File > Open once a file is chosen, in the dialog or by dropping it on the window.
    void OpenChosenFile(const QString& path);
    void OpenBoard(const QString& path);
    void EnableAllControls();
    // Puts the viewer's state into the widgets: side label, status text, navigator.
    void ShowViewerState();
    // Board > Lists and the key L: the Lists window, made on first use and kept.
    void ShowLists();
    // Board > Fixture Check and the key K: the Fixture Check window, made on first use and kept.
    void ShowFixtureCheck();
    // Board > Compare With... and the key D: asks for board B, reads it and shows the Compare window.
    void mnuCompare_Click();
    void CompareWith(const QString& path);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();
    void CreateMenus();
    void WireCanvas();
    void NameForAssistiveTools();
    // Draws the picture again when the window moves to a screen of another pixel ratio.
    void FollowScreenScale();
    // The caption, and the window's name for screen readers with it.
    void SetCaption(const QString& caption);
    // What screen readers read of the changing controls: the side, the status, the marks.
    void DescribeForAssistiveTools();
    // Runs a command of the viewer (a menu item, a key, a click), then shows what it changed.
    void Run(const std::function<void(Viewer&)>& routine);
    // Runs the pointer's press or move, which change the picture alone, then shows it.
    void RunOnPicture(const std::function<void(Viewer&)>& routine);
    // The canvas and the navigator as the viewer has them.
    void ShowPicture();
    // A place given in twips, in pixels at the window's dpi.
    QRect PixelRect(const ControlGeometry& place) const;

    double dpi_;
    Dialogs& dialogs_;
    ImageSurface canvasSurface_;
    ImageSurface navigatorSurface_;
    Viewer viewer_;
    QImage logo_;
    // Kept in twips: pixels would round the navigator's left of 10 twips away, and the
    // first-layout test would then fire at every resize.
    static constexpr ControlGeometry DesignedCanvas{120, 600, 8895, 6135};
    static constexpr ControlGeometry DesignedNavigator{1320, 720, 1815, 1455};
    ControlGeometry canvasPlace_ = DesignedCanvas;
    ControlGeometry navigatorPlace_ = DesignedNavigator;
    QSize laidOutSize_; // the window's size at the last resize of its own
    bool opening_ = false;
    std::array<QString, 6> describedMarks_;   // the mark lists the canvas's description tells
    bool describedOtherSide_ = false;          // whether it tells of the other side beneath
    bool describedMeasuring_ = false;          // and whether it tells of measuring
    QPointer<ListsWindow> lists_;             // a child window: it goes with this one
    QPointer<FixtureCheckWindow> fixtureCheck_; // likewise
    QPointer<CompareWindow> compare_;         // likewise, made when a board B is first read
};

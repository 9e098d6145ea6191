// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/view_transform.h"
#include "display/window_layout.h"
#include "interaction/keys.h"
#include "interaction/mouse.h"
#include "lists/lists_window.h"
#include "platform/canvas_widget.h"
#include "platform/tool_window.h"
#include "platform/twips.h"
#include "window/form1.h"
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QStatusBar>
#include <QWindow>

void Form1::WireCanvas()
{
    // A press or a move pans, draws the band or keeps the press picture: it never changes
    // the side, the status or the marks, so only the picture needs showing again.
    Picture1->onPress = [this](int button, float x, float y) {
        RunOnPicture([=](Viewer& v) { CanvasMouseDown(v, button, x, y); });
    };
    Picture1->onMove = [this](int buttons, float x, float y) {
        RunOnPicture([=](Viewer& v) { CanvasMouseMove(v, buttons, x, y); });
    };
    Picture1->onRelease = [this](int button, float x, float y) {
        Run([=](Viewer& v) { CanvasMouseUp(v, button, x, y); });
    };
    Picture1->onDoubleClick = [this] { Run([](Viewer& v) { CanvasDoubleClick(v); }); };
}

bool Form1::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

// Key preview: every key pressed in this window reaches the key handler first, whatever
// control has the focus, and then goes on to that control. It is taken where the platform
// hands it to the window, before Qt passes it to the focus widget and up its parents: a
// find opened by the key moves the focus and gives it back late, and the same event
// seen again on its way up must not start a second find.
bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // Keys typed in a tool window docked here are that window's own.
    if (event->type() == QEvent::KeyPress && watched == windowHandle() && !InToolWindow(QApplication::focusWidget())) {
        const int code = VirtualKeyCode(*static_cast<QKeyEvent*>(event));
        Run([code](Viewer& v) { FormKeyDown(v, code); });
        // A key that opened a tool window docked here, the keys now in it, is not typed there.
        if (InToolWindow(QApplication::focusWidget()))
            return true;
    }
    // A tool window docked or taken away changes the room for the canvas, not the window:
    // what was in the middle of the canvas stays there. The window's own resizes come
    // here first, before its size is noted.
    if (event->type() == QEvent::Resize && watched == centralWidget() && size() == laidOutSize_) {
        const int before = Picture1->width();
        Form_Resize();
        const int change = Picture1->width() - before;
        if (change != 0 && viewer_.commandsEnabled) {
            const float twipsPerPixel = float(1440.0 / dpi_);
            Run([=](Viewer& v) { PanBy(v, float(change) * twipsPerPixel / 2, 0); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    laidOutSize_ = size();
    Form_Resize();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program: the net list goes with it, nothing is asked.
    if (viewer_.NailDetailWindow)
        viewer_.NailDetailWindow->close();
    if (lists_)
        lists_->close();
    event->accept();
    QCoreApplication::quit();
}

QRect Form1::PixelRect(const ControlGeometry& place) const
{
    return TwipsRect(place.left, place.top, place.width, place.height, dpi_);
}

void Form1::Form_Resize()
{
    const double twipsPerPixel = 1440.0 / dpi_;
    const double statusHeight = statusBar()->height() * twipsPerPixel;
    // The layout's arithmetic allows 650 twips for the title and menu bars above the
    // client area; handing it the client area plus that allowance makes the canvas fill
    // exactly the room between its top and the status bar on every platform.
    const double outerWidth = centralWidget()->width() * twipsPerPixel;
    const double outerHeight = centralWidget()->height() * twipsPerPixel + statusHeight + 650;
    // Until a board is shown the navigator is hidden and the canvas holds only the logo,
    // so every resize lays them out as the first did: a window that the system maximizes
    // after its first layout still gets a navigator to the scale of its canvas and the
    // logo in the middle.
    if (!viewer_.commandsEnabled)
        navigatorPlace_ = DesignedNavigator;
    const WindowLayout layout = LayoutWindow(outerWidth, outerHeight, statusHeight, canvasPlace_, navigatorPlace_);
    canvasPlace_ = layout.canvas;
    navigatorPlace_ = layout.navigator;

    const QRect canvasRect = PixelRect(canvasPlace_);
    Picture1->setGeometry(canvasRect);
    // A widget not yet shown gets its resize event later; the surface must have its size
    // now, before the logo is painted into it.
    canvasSurface_.SetDevicePixelRatio(devicePixelRatioF());
    canvasSurface_.SetPixelSize(canvasRect.width(), canvasRect.height());
    const QRect navigatorRect = PixelRect(navigatorPlace_);
    picNavigate->setGeometry(navigatorRect);
    navigatorSurface_.SetDevicePixelRatio(devicePixelRatioF());
    navigatorSurface_.SetPixelSize(navigatorRect.width(), navigatorRect.height());
    if (layout.paintLogo) {
        canvasSurface_.ClearDrawing();
        PaintLogo(canvasSurface_, logo_);
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/canvas_widget.h"
#include "platform/image_surface.h"
#include <QMouseEvent>
#include <QPainter>

// Shows the surface's picture and hands mouse input to whichever callbacks are set. Drawing on the
// surface triggers update(), and the paint event that follows presents the picture, which also
// lets the surface report its next change. Size and pixel ratio go the other way, from widget to
// surface. The surface is held by reference and must outlive the widget.
CanvasWidget::CanvasWidget(ImageSurface& surface, double dpi, QWidget* parent)
    : QWidget(parent), surface_(surface), dpi_(dpi)
{
    // Qt then skips erasing the background before a paint, as Present covers the widget's whole
    // area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button still tell where the pointer is (a double click zooms there).
    setMouseTracking(true);
    surface_.SetChangeCallback([this] { update(); });
}

CanvasWidget::~CanvasWidget()
{
    // The callback captured this widget, so a surface drawn on later would call into a destroyed
    // object.
    surface_.SetChangeCallback({});
}

int CanvasWidget::ButtonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code += 1;
    if (buttons & Qt::RightButton)
        code += 2;
    if (buttons & Qt::MiddleButton)
        code += 4;
    return code;
}

bool CanvasWidget::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    bool screenChange = event->type() == QEvent::ScreenChangeInternal;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    screenChange = screenChange || event->type() == QEvent::DevicePixelRatioChange;
#endif
    // A window dragged to a screen of another scale gets no resize; the picture would
    // stay at the old screen's resolution.
    if (screenChange && devicePixelRatioF() != surface_.DevicePixelRatio()) {
        surface_.SetDevicePixelRatio(devicePixelRatioF());
        if (onDevicePixelRatioChange)
            onDevicePixelRatioChange();
    }
    return handled;
}

void CanvasWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    surface_.Present(painter);
}

void CanvasWidget::resizeEvent(QResizeEvent* event)
{
    surface_.SetDevicePixelRatio(devicePixelRatioF());
    surface_.SetPixelSize(event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}

void CanvasWidget::mousePressEvent(QMouseEvent* event)
{
    const int button = ButtonCode(event->button());
    // Code 0 means a button other than the three, such as a side button, and is dropped.
    if (button != 0 && onPress)
        onPress(button, ToTwips(event->position().x()), ToTwips(event->position().y()));
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Unlike a press, a move is sent with code 0 too; left and middle held give 1 + 4 = 5.
    if (onMove)
        onMove(ButtonCode(event->buttons()), ToTwips(event->position().x()), ToTwips(event->position().y()));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const int button = ButtonCode(event->button());
    if (button != 0 && onRelease)
        onRelease(button, ToTwips(event->position().x()), ToTwips(event->position().y()));
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (ButtonCode(event->button()) != 0 && onDoubleClick)
        onDoubleClick();
}

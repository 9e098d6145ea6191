// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The widget that shows a drawing surface (the canvas, the navigator) and hands its
// pointer events on in twips with button codes 1 left, 2 right, 4 middle. The surface
// follows the widget's size.
#include <QWidget>
#include <functional>

class ImageSurface;

class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    CanvasWidget(ImageSurface& surface, double dpi, QWidget* parent = nullptr);
    ~CanvasWidget() override;

    // Press and release carry the button; a move carries the sum of the buttons held.
    // A double click arrives in place of the second press: press, release, double
    // click, release.
    std::function<void(int button, float x, float y)> onPress;
    std::function<void(int buttons, float x, float y)> onMove;
    std::function<void(int button, float x, float y)> onRelease;
    std::function<void()> onDoubleClick;
    // The widget moved to a screen of another pixel ratio; the surface already follows it
    // and its picture waits to be drawn again at the new resolution.
    std::function<void()> onDevicePixelRatioChange;

    static int ButtonCode(Qt::MouseButtons buttons);
    float ToTwips(double pixels) const { return float(pixels * 1440.0 / dpi_); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ImageSurface& surface_;
    double dpi_;
};

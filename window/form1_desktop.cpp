// SPDX-License-Identifier: GPL-3.0-or-later
// The main window at home on the desktop: files dropped on it, names and descriptions
// that screen readers read, screens of different scales.
#include "display/renderer.h"
#include "platform/canvas_widget.h"
#include "window/caption.h"
#include "window/form1.h"
#include "window/marked_description.h"
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

namespace {
// The first local file among the urls dragged; empty when there is none.
QString FirstLocalFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}
} // namespace

void Form1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!FirstLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event)
{
    const QString path = FirstLocalFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over: the file manager that sent it must not wait on our
    // message boxes.
    QMetaObject::invokeMethod(
        this, [this, path] { OpenChosenFile(path); }, Qt::QueuedConnection);
}

void Form1::NameForAssistiveTools()
{
    centralWidget()->setAccessibleName(QStringLiteral("Board viewer"));
    Picture1->setAccessibleName(QStringLiteral("Board view"));
    picNavigate->setAccessibleName(QStringLiteral("Navigator"));
    picNavigate->setAccessibleDescription(QStringLiteral("Where the board view lies on the whole board"));
    chkShowPartName->setAccessibleName(QStringLiteral("Show part names"));
    chkEnableRightMouse->setAccessibleName(QStringLiteral("Enable right mouse functions"));
    Label1->setAccessibleName(QStringLiteral("View"));
    Image1->setAccessibleName(QStringLiteral("Quillon logo"));
    menuBar()->setAccessibleName(QStringLiteral("Menu bar"));
    statusBar()->setAccessibleName(QStringLiteral("Status bar"));
    DescribeForAssistiveTools();
}

void Form1::SetCaption(const QString& caption)
{
    setWindowTitle(CaptionFor(caption));
    // The caption is a path, or "No Image": the name says whose window it is.
    setAccessibleName(QStringLiteral("Quillon: ") + caption);
}

// Runs after every command, where the side, the status and the marks may change (the
// pointer's moves change none of them): only what changed is set, so screen readers hear
// of real changes alone.
void Form1::DescribeForAssistiveTools()
{
    const auto name = [](QWidget* control, const QString& text) {
        if (control->accessibleName() != text)
            control->setAccessibleName(text);
    };
    name(lblTB, QStringLiteral("Side shown: ") + lblTB->text());
    name(stbPanel1, stbPanel1->text().isEmpty() ? QStringLiteral("Status")
                                                : QStringLiteral("Status: ") + stbPanel1->text());

    const BoardModel& m = viewer_.model;
    const std::array<QString, 6> marks{m.TopPinMarks,     m.BottomPinMarks, m.TopPartMarks,
                                       m.BottomPartMarks, m.TopNailMarks,   m.BottomNailMarks};
    const bool measuring = viewer_.measure.active;
    if (Picture1->accessibleDescription().isEmpty() || marks != describedMarks_ ||
        viewer_.showOtherSide != describedOtherSide_ || measuring != describedMeasuring_) {
        describedMarks_ = marks;
        describedOtherSide_ = viewer_.showOtherSide;
        describedMeasuring_ = measuring;
        QString description = MarkedDescription(m);
        if (viewer_.showOtherSide)
            description += QStringLiteral(". The other side is shown dimmed beneath");
        if (measuring)
            description += QStringLiteral("; measuring: left clicks pick two points, Esc ends");
        Picture1->setAccessibleDescription(description);
    }
}

void Form1::FollowScreenScale()
{
    const auto redraw = [this] {
        // Lays the surfaces out at the new ratio, and paints the logo while no board is shown.
        Form_Resize();
        if (viewer_.commandsEnabled)
            Run([](Viewer& v) { RedrawBoard(v); });
    };
    Picture1->onDevicePixelRatioChange = redraw;
    picNavigate->onDevicePixelRatioChange = redraw;
}

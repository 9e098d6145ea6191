// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_place.h"

#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

namespace {
// The first of `length` that fits between `low` and `high` (inclusive) nearest `wanted`.
int Clamped(int wanted, int length, int low, int high)
{
    return std::max(low, std::min(wanted, high - length + 1));
}

QMargins FrameOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry(), client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}
} // namespace

QRect ModelessWindowFrame(const QRect& ownerFrame, const QRect& menuBar, QSize frameSize, const QRect& screen,
                          const std::optional<QRect>& kept)
{
    // Only the part of the menu bar on the screen can be covered.
    const QRect bar = menuBar & screen;
    if (kept && screen.contains(*kept) && !kept->intersects(bar))
        return *kept;

    const int width = std::min(frameSize.width(), screen.width());
    int height = std::min(frameSize.height(), screen.height());
    const int besideTop = Clamped(ownerFrame.top(), height, screen.top(), screen.bottom());
    if (ownerFrame.right() + width <= screen.right())
        return {QPoint(ownerFrame.right() + 1, besideTop), QSize(width, height)};
    if (ownerFrame.left() - width >= screen.left())
        return {QPoint(ownerFrame.left() - width, besideTop), QSize(width, height)};

    // Over the owner: in the band of the screen below its menu bar, or above it when the
    // bar sits so low that the band above is the larger.
    int top = screen.top(), bottom = screen.bottom();
    if (!bar.isEmpty()) {
        if (bottom - bar.bottom() >= bar.top() - top)
            top = bar.bottom() + 1;
        else
            bottom = bar.top() - 1;
    }
    height = std::min(height, bottom - top + 1);
    const QRect band(QPoint(screen.left(), top), QPoint(screen.right(), bottom));
    const QRect over = (ownerFrame & band).isEmpty() ? band : ownerFrame & band;
    return {QPoint(Clamped(over.left() + (over.width() - width) / 2, width, screen.left(), screen.right()),
                   Clamped(over.top() + (over.height() - height) / 2, height, top, bottom)),
            QSize(width, height)};
}

void PlaceModelessWindow(QWidget& window)
{
    QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible() || !owner->screen())
        return;
    QRect menuBar;
    if (const auto* main = qobject_cast<QMainWindow*>(owner)) {
        if (const QWidget* bar = main->menuWidget(); bar && bar->isVisible())
            menuBar = QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    }
    // A window shown before has a frame of its own and a place the user may have chosen.
    const bool shownBefore = window.testAttribute(Qt::WA_Moved);
    const QMargins frame = shownBefore ? FrameOf(window) : FrameOf(*owner);
    const std::optional<QRect> kept = shownBefore ? std::optional(window.frameGeometry()) : std::nullopt;
    const QRect place = ModelessWindowFrame(owner->frameGeometry(), menuBar, window.size().grownBy(frame),
                                            owner->screen()->availableGeometry(), kept);
    window.resize(place.size().shrunkBy(frame));
    // A window's position is that of its frame.
    window.move(place.topLeft());
}

void PresentModelessWindow(QWidget& window, QWidget& focus)
{
    if (!window.isVisible())
        PlaceModelessWindow(window);
    window.show();
    window.raise();
    window.activateWindow();
    focus.setFocus();
}

void ReturnKeysToOwner(QWidget& window)
{
    if (QWidget* owner = window.parentWidget(); owner && owner->isVisible())
        owner->activateWindow();
}

QPushButton* MakeCloseButton(QWidget& window)
{
    auto* button = new QPushButton(QStringLiteral("&Close"));
    QObject::connect(button, &QPushButton::clicked, &window, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    // Only Esc pressed in the window: docked, its window is the owner's, whose Esc is its own.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, &window, &QWidget::close);
    return button;
}

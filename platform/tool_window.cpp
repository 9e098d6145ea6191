// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tool_window.h"

#include "platform/window_place.h"
#include <QApplication>
#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace {
// Enough rows to read a list by, where the table is not made shorter on purpose.
constexpr int RowsShown = 15;
} // namespace

ToolWindow::ToolWindow(const QString& title, const QString& name, QWidget* owner) : QDockWidget(title, owner)
{
    setObjectName(name);
    setAccessibleName(title);
    body_ = new QWidget;
    body_->setAccessibleName(title);
    setWidget(body_);
}

void ToolWindow::Present(QWidget& focus)
{
    if (!placed_) {
        PlaceFirstTime();
        placed_ = true;
    } else if (!isVisible() && isFloating()) {
        PlaceModelessWindow(*this);
    }
    // Its controls' access keys are looked at before any control takes the key.
    for (QWidget* control : body_->findChildren<QWidget*>())
        control->installEventFilter(this);
    show();
    raise();
    activateWindow();
    focus.setFocus();
}

void ToolWindow::PlaceFirstTime()
{
    // The body's size with every table given the room it wants.
    std::vector<std::pair<QTableView*, QSize>> minimums;
    for (QTableView* table : body_->findChildren<QTableView*>()) {
        const int rowHeight = std::max(1, table->verticalHeader()->defaultSectionSize());
        const int rows = std::clamp(table->maximumHeight() / rowHeight - 2, 1, RowsShown);
        minimums.emplace_back(table, table->minimumSize());
        table->setMinimumSize(FitTable(*table, rows));
    }
    if (body_->layout())
        body_->layout()->activate();
    const QSize wanted = body_->sizeHint().expandedTo(body_->minimumSizeHint());
    for (const auto& [table, minimum] : minimums)
        table->setMinimumSize(minimum);

    auto* main = qobject_cast<QMainWindow*>(parentWidget());
    if (!main) {
        resize(wanted);
        return;
    }
    main->addDockWidget(Qt::RightDockWidgetArea, this);
    const QRect screen = main->screen()->availableGeometry(), owner = main->frameGeometry();
    const int width = wanted.width() + (owner.width() - main->width());
    if (main->isVisible() && (owner.right() + width <= screen.right() || owner.left() - width >= screen.left())) {
        setFloating(true);
        resize(wanted);
        PlaceModelessWindow(*this);
        return;
    }
    // A main window over a part of the screen only (even one that asked to be maximised
    // where no window manager did it): at the
    // screen's edge on the side with more room, over as little of the canvas as can be.
    if (main->isVisible() && owner.width() * 3 < screen.width() * 2) {
        setFloating(true);
        const QSize size = wanted.boundedTo(screen.size());
        const bool right = screen.right() - owner.right() >= owner.left() - screen.left();
        const int top = std::clamp(owner.top(), screen.top(), screen.bottom() - size.height() + 1);
        resize(size);
        move(right ? screen.right() - size.width() + 1 : screen.left(), top);
        return;
    }
    // Docked: another tool window on that side shares its place as a tab, and the canvas
    // keeps at least a third of the width.
    for (QDockWidget* other : main->findChildren<QDockWidget*>()) {
        if (other != this && other->isVisible() && !other->isFloating() &&
            main->dockWidgetArea(other) == Qt::RightDockWidgetArea) {
            main->tabifyDockWidget(other, this);
            break;
        }
    }
    show();
    const int separator = main->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main);
    const int room = main->width() - (main->width() + 2) / 3 - separator;
    main->resizeDocks({this}, {std::min(wanted.width(), room)}, Qt::Horizontal);
    // Laid out, a table may still want a little more than the hints told: the window
    // widens by that much, within the room there is.
    QTimer::singleShot(0, this, [this, main, room] {
        int missing = 0;
        for (const QTableView* table : body_->findChildren<QTableView*>())
            if (table->isVisible())
                missing = std::max(missing, table->horizontalHeader()->length() - table->viewport()->width());
        if (missing > 0 && !isFloating())
            main->resizeDocks({this}, {std::min(this->width() + missing, room)}, Qt::Horizontal);
    });
}

void ToolWindow::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    ReturnKeysToOwner(*this);
}

bool ToolWindow::focusNextPrevChild(bool next)
{
    QWidget* current = QApplication::focusWidget();
    if (isFloating() || !current || !isAncestorOf(current))
        return QDockWidget::focusNextPrevChild(next);
    // The focus chain runs round the whole main window: the next of ours along it.
    for (QWidget* w = current;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w == current)
            return false;
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
            !w->focusProxy()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

QWidget* ToolWindow::AccessKeyTarget(const QKeyEvent& event, int* tab) const
{
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return nullptr;
    const QKeySequence key(event.key() | Qt::AltModifier);
    const auto hasKey = [&key](const QString& text) { return !text.isEmpty() && QKeySequence::mnemonic(text) == key; };
    for (QWidget* widget : body_->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy() && hasKey(label->text()))
            return label;
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && hasKey(button->text()))
            return button;
        if (auto* bar = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < bar->count(); ++i) {
                if (bar->isTabEnabled(i) && hasKey(bar->tabText(i))) {
                    *tab = i;
                    return bar;
                }
            }
        }
    }
    return nullptr;
}

bool ToolWindow::event(QEvent* event)
{
    // Taken here, the key comes as a key press instead of the main window's shortcut.
    int tab = -1;
    if (event->type() == QEvent::ShortcutOverride && AccessKeyTarget(*static_cast<QKeyEvent*>(event), &tab)) {
        event->accept();
        return true;
    }
    return QDockWidget::event(event);
}

bool ToolWindow::TakeAccessKey(const QKeyEvent& event)
{
    int tab = -1;
    QWidget* target = AccessKeyTarget(event, &tab);
    if (!target)
        return false;
    // As the access key of each kind of control does.
    if (auto* label = qobject_cast<QLabel*>(target)) {
        label->buddy()->setFocus(Qt::ShortcutFocusReason);
    } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        button->setFocus(Qt::ShortcutFocusReason);
        button->animateClick();
    } else if (auto* bar = qobject_cast<QTabBar*>(target)) {
        bar->setCurrentIndex(tab);
    }
    return true;
}

void ToolWindow::keyPressEvent(QKeyEvent* event)
{
    if (TakeAccessKey(*event))
        event->accept();
    else
        QDockWidget::keyPressEvent(event);
}

bool ToolWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The key press that follows the override is the control's with the focus first: a line
    // edit would type the letter.
    if (event->type() == QEvent::KeyPress && TakeAccessKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDockWidget::eventFilter(watched, event);
}

bool InToolWindow(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (qobject_cast<const ToolWindow*>(widget))
            return true;
    return false;
}

QSize FitTable(QTableView& table, int rows)
{
    QHeaderView* header = table.horizontalHeader();
    const int last = header->count() - 1;
    int width = 0;
    for (int column = 0; column <= last; ++column) {
        if (header->isSectionHidden(column))
            continue;
        // Read through the base, where it is public: the cells of the first thousand rows.
        const int wanted = std::max(header->sectionSizeHint(column),
                                    static_cast<const QAbstractItemView&>(table).sizeHintForColumn(column));
        if (column != last || !header->stretchLastSection())
            header->resizeSection(column, wanted);
        width += wanted;
    }
    const int frame = 2 * table.frameWidth();
    if (table.verticalHeader()->isVisible())
        width += table.verticalHeader()->sizeHint().width();
    return {width + frame + table.verticalScrollBar()->sizeHint().width(),
            header->sizeHint().height() + rows * table.verticalHeader()->defaultSectionSize() + frame};
}

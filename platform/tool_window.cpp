// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tool_window.h"

#include "platform/window_place.h"
#include <QHeaderView>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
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
    main->resizeDocks({this}, {std::min(wanted.width(), main->width() * 2 / 3)}, Qt::Horizontal);
}

void ToolWindow::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    ReturnKeysToOwner(*this);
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

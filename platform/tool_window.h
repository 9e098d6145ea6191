// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A modeless window of the main window that works beside the board. It is a dock widget:
// floating, it is a tool window the window manager keeps above its owner, minimises and
// closes with it; docked, it takes a side of the owner and the canvas keeps the rest. It
// opens beside the owner where the screen has room, docked at the owner's right where the
// owner fills the screen (never wider than two thirds of it), and otherwise at the
// screen's edge on the owner's roomier side; the user may float it, move it and dock it at any
// side, and it opens again where it was left, for as long as the program runs.
#include <QDockWidget>

class QTableView;

class ToolWindow : public QDockWidget
{
    Q_OBJECT
public:
    // Named `title` and `name` (its object name); the window of `owner` owns it.
    ToolWindow(const QString& title, const QString& name, QWidget* owner);

    // What the window shows: lay its controls out in this.
    QWidget* Body() const { return body_; }
    // Shows the window in front with the keys in `focus`. The first time, and whenever its
    // tables were refilled since, their columns are fitted to what they show.
    void Present(QWidget& focus);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Docked, Tab and Shift+Tab walk round the window's own controls, as in a window of its own.
    bool focusNextPrevChild(bool next) override;
    // Alt and a letter reach the window's own control of that access key before the main
    // window's, which a tool window or a docked one shares them with.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where it first opens, at a size that shows every column of its tables and 15 rows.
    void PlaceFirstTime();
    // The window's own control, shown, whose text gives it the access key of `event`, if any.
    QWidget* AccessKeyTarget(const QKeyEvent& event, int* tab) const;
    // Acts on the window's own access key in `event`: whether there was one.
    bool TakeAccessKey(const QKeyEvent& event);

    QWidget* body_ = nullptr;
    bool placed_ = false;
};

// Whether `widget` lies in a tool window, where the keys typed belong to it alone.
bool InToolWindow(const QWidget* widget);
// The columns of `table` widened to show their headings and cells whole, and the size of
// the table that shows every column and `rows` rows.
QSize FitTable(QTableView& table, int rows);

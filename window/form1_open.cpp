// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_loader.h"
#include "compare/compare_window.h"
#include "display/loaded_board.h"
#include "platform/canvas_widget.h"
#include "platform/dialogs.h"
#include "platform/load_error.h"
#include "window/busy_pointer.h"
#include "window/caption.h"
#include "window/form1.h"
#include "window/open_progress.h"
#include <QFileInfo>

namespace {
// Board files, and the test netlists CAD tools write, which open as boards too.
const QString BoardFilter = QStringLiteral("*.qn|*.qn|Test netlists|*.ipc;*.d356;*.356|*.*|*.*");

bool NamesExistingFile(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isFile();
}
} // namespace

void Form1::Form_Activate()
{
    QString& path = viewer_.model.CommandLinePath;
    if (opening_ || path.isEmpty() || !NamesExistingFile(path))
        return;
    // Emptied before the opening: its message boxes reactivate the window, and the board
    // must not open a second time from there.
    const QString board = std::exchange(path, QString());
    OpenBoard(board);
}

void Form1::mnuFileOpen_Click()
{
    const std::optional<QString> chosen = dialogs_.OpenFile(BoardFilter);
    if (chosen)
        OpenChosenFile(*chosen);
}

void Form1::OpenChosenFile(const QString& path)
{
    if (opening_)
        return; // a drop queued before the open began: no command runs inside an open
    if (NamesExistingFile(path))
        OpenBoard(path);
    else
        dialogs_.MessageBox(QStringLiteral("Can't find the File"), Dialogs::Icon::Error);
}

void Form1::OpenBoard(const QString& path)
{
    if (opening_)
        return;
    BusyPointer busy;
    if (!NamesExistingFile(path)) {
        dialogs_.MessageBox(QStringLiteral("Can't find the file ") + path, Dialogs::Icon::Error);
        return;
    }

    const QString previousCaption = ShownCaption(windowTitle());
    const QString previousSide = viewer_.sideLabel;
    viewer_.sideLabel = QStringLiteral("TOP");
    SetCaption(path);
    ShowViewerState();

    opening_ = true;
    QString failure;
    bool loaded = false;
    bool cancelled = false;
    try {
        OpenProgress progress(prgOpening);
        loaded = LoadBoard(viewer_.model, path, canvasSurface_.Width(), canvasSurface_.Height(), dialogs_,
                           readerLimits, [&progress](const PagesRead& pages) { progress.Watch(pages); });
    } catch (const LoadCancelled&) {
        cancelled = true;
    } catch (const LoadError& error) {
        failure = error.text();
    } catch (const std::exception& error) {
        failure = QStringLiteral("Cannot open the board file \"%1\": %2").arg(path, QString::fromLocal8Bit(error.what()));
    }
    opening_ = false;

    if (cancelled || !failure.isEmpty()) {
        // The loader leaves the previous board whole; the window goes back to showing it.
        SetCaption(previousCaption);
        viewer_.sideLabel = previousSide;
        ShowViewerState();
        busy.Restore();
        if (!cancelled)
            dialogs_.MessageBox(failure, Dialogs::Icon::Error);
        return;
    }
    if (!loaded) {
        ShowViewerState();
        return;
    }

    ShowLoadedBoard(viewer_, path);
    EnableAllControls();
    Picture1->setEnabled(true);
    Picture1->setFocus();
    ShowViewerState();
}

void Form1::mnuCompare_Click()
{
    if (opening_)
        return;
    const std::optional<QString> chosen = dialogs_.OpenFile(BoardFilter);
    if (chosen)
        CompareWith(*chosen);
}

void Form1::CompareWith(const QString& path)
{
    if (opening_)
        return;
    if (!NamesExistingFile(path)) {
        dialogs_.MessageBox(QStringLiteral("Can't find the file ") + path, Dialogs::Icon::Error);
        return;
    }
    BusyPointer busy;
    // Board B is read as board A is, into a model of its own: whatever happens, A and the
    // Compare window stay as they were until B is whole.
    auto b = std::make_unique<BoardModel>();
    opening_ = true;
    QString failure;
    bool loaded = false;
    try {
        OpenProgress progress(prgOpening);
        loaded = LoadBoard(*b, path, canvasSurface_.Width(), canvasSurface_.Height(), dialogs_, readerLimits,
                           [&progress](const PagesRead& pages) { progress.Watch(pages); });
    } catch (const LoadCancelled&) {
        loaded = false;
    } catch (const LoadError& error) {
        failure = error.text();
    } catch (const std::exception& error) {
        failure = QStringLiteral("Cannot open the board file \"%1\": %2").arg(path, QString::fromLocal8Bit(error.what()));
    }
    opening_ = false;
    if (!failure.isEmpty()) {
        busy.Restore();
        dialogs_.MessageBox(failure, Dialogs::Icon::Error);
    }
    if (!loaded)
        return;
    if (!compare_)
        compare_ = new CompareWindow(
            dialogs_, [this](const std::function<void(Viewer&)>& routine) { Run(routine); }, this);
    compare_->Compare(viewer_.model, std::move(b), path);
    compare_->Present();
}

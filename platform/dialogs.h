// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every modal window the routines open goes through this seam, so tests answer them
// from a script and no test waits on a window.
#include <QString>
#include <optional>

class QDialog;
class QWidget;

class Dialogs {
public:
    enum class Icon { Error, Information };
    struct FindFields {
        QString Text1, Text2, Text3;
    };

    virtual ~Dialogs() = default;
    // Modal message box, OK button, the application's title.
    virtual void MessageBox(const QString& text, Icon icon = Icon::Error) = 0;
    // Modal input box; the typed text, or an empty text when cancelled.
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& defaultAnswer) = 0;
    // Modal file-open dialog with a filter list such as "*.qn|*.qn|*.*|*.*"; nothing when cancelled.
    virtual std::optional<QString> OpenFile(const QString& filter) = 0;
    // Modal file-save dialog offering `suggestedName`, with a filter list as OpenFile's; the
    // path chosen (replacing a file there was confirmed), or nothing when cancelled.
    virtual std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                            const QString& suggestedName) = 0;
    // The three-field find dialog: a new one per call, fields preset to `preset`,
    // returned exactly as typed (three empty texts when closed by its close button).
    virtual FindFields FindDialog(const QString& title, const QString& prompt, const QString& preset) = 0;
    // Shows a prepared window (help, About) modally.
    virtual void RunModal(QDialog& window) = 0;

    // The window that asks for the dialogs from now on, nullptr for the main window; gives
    // back the one that asked before. DialogsAskedBy sets it for a while. Dialogs without
    // windows of their own have no use for it.
    virtual QWidget* SetAsker(QWidget* window)
    {
        (void)window;
        return nullptr;
    }
};

// While one lives, the dialogs opened through `dialogs` belong to `window`, a modeless
// window whose command asks for them (saving its list): they open over that window and,
// once closed, leave it in front with the keyboard where it was.
class DialogsAskedBy {
public:
    DialogsAskedBy(Dialogs& dialogs, QWidget* window) : dialogs_(dialogs), before_(dialogs.SetAsker(window)) {}
    ~DialogsAskedBy() { dialogs_.SetAsker(before_); }
    DialogsAskedBy(const DialogsAskedBy&) = delete;
    DialogsAskedBy& operator=(const DialogsAskedBy&) = delete;

private:
    Dialogs& dialogs_;
    QWidget* before_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every modal window the routines open goes through this seam, so tests answer them
// from a script and no test waits on a window.
#include <QString>
#include <optional>

class QDialog;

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
};

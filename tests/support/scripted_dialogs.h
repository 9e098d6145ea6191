// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialogs answered from a script. Every window shown is recorded; a dialog that needs an
// answer and finds none in the script fails the running test and answers as if cancelled.
#include "platform/dialogs.h"
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>

class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;   // "message", "input", "open", "save", "find", "modal"
        QString title;
        QString text;   // message text, prompt, filter, or the window's class name
        QString preset; // default answer, preset field text or suggested file name
        QPointer<QWidget> asker{}; // the window that asked for it; none: the main window
    };

    // Answers, consumed in order by the dialog of their kind.
    std::deque<QString> inputAnswers;
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<FindFields> findAnswers;

    // What the user does in the next windows run modally (set its controls, accept it);
    // a window with no act left stays as it was made: neither accepted nor shown.
    std::deque<std::function<void(QDialog&)>> modalActs;
    std::vector<Shown> shown;
    QStringList messages() const;   // the texts of the message boxes, in order
    std::vector<Icon> icons;        // their icons

    void MessageBox(const QString& text, Icon icon) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultAnswer) override;
    std::optional<QString> OpenFile(const QString& filter) override;
    std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                    const QString& suggestedName) override;
    FindFields FindDialog(const QString& title, const QString& prompt, const QString& preset) override;
    void RunModal(QDialog& window) override;
    QWidget* SetAsker(QWidget* window) override;

private:
    void Record(const QString& kind, const QString& title, const QString& text, const QString& preset);
    QPointer<QWidget> asker_;
};

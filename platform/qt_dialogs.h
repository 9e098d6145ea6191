// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogs as real Qt windows, over the main window once it is known.
#include "platform/dialogs.h"
#include <QPointer>
#include <QWidget>
#include <functional>

class QtDialogs : public Dialogs {
public:
    // Runs the find window over an owner and gives back its fields. The window belongs to
    // the search subsystem, and the program hands it in (RunFindDialog).
    using FindWindow = std::function<FindFields(QWidget* owner, const QString& title, const QString& prompt,
                                                const QString& preset)>;

    // Without a find window, FindDialog throws: a program that finds hands one in.
    explicit QtDialogs(FindWindow findWindow = {}) : findWindow_(std::move(findWindow)) {}
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void MessageBox(const QString& text, Icon icon = Icon::Error) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultAnswer) override;
    std::optional<QString> OpenFile(const QString& filter) override;
    std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                    const QString& suggestedName) override;
    FindFields FindDialog(const QString& title, const QString& prompt, const QString& preset) override;
    void RunModal(QDialog& window) override;
    QWidget* SetAsker(QWidget* window) override;

private:
    // The window a dialog opens over: the one that asks, else the main window.
    QWidget* Parent() const;

    FindWindow findWindow_;
    QPointer<QWidget> owner_;
    QPointer<QWidget> asker_;
};

// "Boards|*.qn|All|*.*" (description and pattern, pairs joined by bars) in Qt's form,
// "Boards (*.qn);;All (*)". "*.*" means every file, with or without a dot in its name.
QString QtFileFilter(const QString& filter);

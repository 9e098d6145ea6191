// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialogs for a program without a screen: message boxes are recorded in order and
// nothing ever waits for an answer.
#include "platform/dialogs.h"
#include <QStringList>

class ConsoleDialogs : public Dialogs
{
public:
    QStringList messages;

    void MessageBox(const QString& text, Icon icon = Icon::Error) override;
    // Nobody can answer here: every question is cancelled.
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultAnswer) override;
    std::optional<QString> OpenFile(const QString& filter) override;
    std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                    const QString& suggestedName) override;
    FindFields FindDialog(const QString& title, const QString& prompt, const QString& preset) override;
    void RunModal(QDialog& window) override;
};

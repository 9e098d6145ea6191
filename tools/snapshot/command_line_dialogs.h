// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialogs for a program without a window: messages go to stderr as they come, the input
// box answers with the one text given on the command line, everything else is cancelled.
#include "platform/dialogs.h"
#include <QDialog>
#include <cstdio>

class CommandLineDialogs : public Dialogs
{
public:
    QString answer; // what the input box returns

    void MessageBox(const QString& text, Icon) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    QString InputBox(const QString&, const QString&, const QString&) override { return answer; }
    std::optional<QString> OpenFile(const QString&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    FindFields FindDialog(const QString&, const QString&, const QString&) override { return {}; }
    void RunModal(QDialog&) override {}
};

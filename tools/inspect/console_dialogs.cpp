// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/inspect/console_dialogs.h"

// Message texts are appended to messages in call order and the icon is dropped, while the
// questions return an empty answer at once, so a board load never waits for a user.
void ConsoleDialogs::MessageBox(const QString& text, Icon)
{
    messages << text;
}

QString ConsoleDialogs::InputBox(const QString&, const QString&, const QString&)
{
    return {};
}

std::optional<QString> ConsoleDialogs::OpenFile(const QString&)
{
    return std::nullopt;
}

std::optional<QString> ConsoleDialogs::SaveFile(const QString&, const QString&, const QString&)
{
    return std::nullopt;
}

Dialogs::FindFields ConsoleDialogs::FindDialog(const QString&, const QString&, const QString&)
{
    return {};
}

void ConsoleDialogs::RunModal(QDialog&) {}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/scripted_dialogs.h"
#include <QDialog>
#include <QTest>

namespace {
// Marks the running test as failed but returns, so each caller still has to hand back an answer of
// its own. The location given is this function's, so the kind of dialog in the message is what
// leads back to the cause.
void Unexpected(const char* what)
{
    QTest::qFail(qPrintable(QStringLiteral("a %1 appeared that the test did not script").arg(what)), __FILE__,
                 __LINE__);
}
} // namespace

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    for (const Shown& s : shown)
        if (s.kind == QLatin1String("message"))
            texts << s.text;
    return texts;
}

void ScriptedDialogs::Record(const QString& kind, const QString& title, const QString& text, const QString& preset)
{
    // The asker is kept as a QPointer, so an entry whose window is destroyed later reads as null
    // instead of dangling.
    shown.push_back({kind, title, text, preset, asker_});
}

// Hands back the previous asker, so that a caller can put it back when its own window is done.
QWidget* ScriptedDialogs::SetAsker(QWidget* window)
{
    QWidget* before = asker_;
    asker_ = window;
    return before;
}

void ScriptedDialogs::MessageBox(const QString& text, Icon icon)
{
    Record(QStringLiteral("message"), QStringLiteral("Quillon"), text, {});
    // Only message boxes add an icon, so icons[i] belongs to messages()[i].
    icons.push_back(icon);
}

QString ScriptedDialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultAnswer)
{
    Record(QStringLiteral("input"), title, prompt, defaultAnswer);
    // The call is recorded before the script is looked at, so a dialog without an answer still
    // shows up in the list.
    if (inputAnswers.empty()) {
        Unexpected("input box");
        return {};
    }
    QString answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::OpenFile(const QString& filter)
{
    Record(QStringLiteral("open"), {}, filter, {});
    if (openAnswers.empty()) {
        Unexpected("file dialog");
        // The same value as a scripted cancel; only the failure recorded above tells the two
        // apart.
        return std::nullopt;
    }
    auto answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::SaveFile(const QString& title, const QString& filter,
                                                 const QString& suggestedName)
{
    Record(QStringLiteral("save"), title, filter, suggestedName);
    if (saveAnswers.empty()) {
        Unexpected("save dialog");
        return std::nullopt;
    }
    auto answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

Dialogs::FindFields ScriptedDialogs::FindDialog(const QString& title, const QString& prompt, const QString& preset)
{
    Record(QStringLiteral("find"), title, prompt, preset);
    if (findAnswers.empty()) {
        Unexpected("find dialog");
        return {};
    }
    FindFields answer = findAnswers.front();
    findAnswers.pop_front();
    return answer;
}

void ScriptedDialogs::RunModal(QDialog& window)
{
    Record(QStringLiteral("modal"), window.windowTitle(), QString::fromLatin1(window.metaObject()->className()), {});
    if (!modalActs.empty()) {
        // Taken out of the queue before it runs: an act that opens another modal window then finds
        // the next act at the front, not itself.
        const auto act = std::move(modalActs.front());
        modalActs.pop_front();
        act(window);
    }
}

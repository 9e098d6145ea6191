// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_dialogs.h"
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <stdexcept>

namespace {
const QString AppTitle = QStringLiteral("Quillon");

// The program keeps no settings, but Qt's file dialog saves its history, last folder and
// view to the user's settings whenever it closes, cancelled or not. User settings are sent
// into the read-only resource tree, where that write fails and leaves nothing. The
// platform's own dialogs (GTK, portals) keep state of their own that we cannot turn off,
// so every file dialog is Qt's own.
void KeepNoFileDialogSettings()
{
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral(":/no-settings"));
}

// Once a dialog a modeless window asked for has closed, that window is in front again with
// the keyboard where it was. Left alone, a window manager hands both to the main window,
// which owns every window of ours, and without one nothing takes them at all.
class ReturnToAsker {
public:
    explicit ReturnToAsker(QWidget* asker)
        : window_(asker ? asker->window() : nullptr), focus_(window_ ? window_->focusWidget() : nullptr)
    {
    }
    ~ReturnToAsker()
    {
        if (!window_ || !window_->isVisible())
            return;
        window_->raise();
        window_->activateWindow();
        if (focus_ && focus_->window() == window_)
            focus_->setFocus(Qt::ActiveWindowFocusReason);
    }
    ReturnToAsker(const ReturnToAsker&) = delete;
    ReturnToAsker& operator=(const ReturnToAsker&) = delete;

private:
    QPointer<QWidget> window_, focus_;
};
} // namespace

QString QtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

QWidget* QtDialogs::SetAsker(QWidget* window)
{
    QWidget* before = asker_;
    asker_ = window;
    return before;
}

QWidget* QtDialogs::Parent() const
{
    return asker_ ? asker_->window() : owner_.data();
}

void QtDialogs::MessageBox(const QString& text, Icon icon)
{
    const ReturnToAsker back(asker_);
    QMessageBox box(icon == Icon::Error ? QMessageBox::Critical : QMessageBox::Information, AppTitle, text,
                    QMessageBox::Ok, Parent());
    // Messages quote paths and board texts: never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString QtDialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultAnswer)
{
    const ReturnToAsker back(asker_);
    QInputDialog box(Parent());
    box.setWindowTitle(title);
    // The prompt quotes board texts: plain text, and since its label is the field's buddy,
    // an & doubled so that it shows as itself instead of making a shortcut.
    box.setLabelText(QString(prompt).replace(QLatin1Char('&'), QStringLiteral("&&")));
    if (auto* label = box.findChild<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    box.setTextValue(defaultAnswer);
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

std::optional<QString> QtDialogs::OpenFile(const QString& filter)
{
    KeepNoFileDialogSettings();
    const ReturnToAsker back(asker_);
    const QString path = QFileDialog::getOpenFileName(Parent(), QString(), QString(), QtFileFilter(filter),
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::SaveFile(const QString& title, const QString& filter,
                                           const QString& suggestedName)
{
    KeepNoFileDialogSettings();
    const ReturnToAsker back(asker_);
    QFileDialog box(Parent(), title, QString(), QtFileFilter(filter));
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension takes the one of the filter chosen.
    const auto suffixOf = [](const QString& entry) {
        const qsizetype dot = entry.indexOf(QStringLiteral("(*."));
        return dot < 0 ? QString()
                       : entry.mid(dot + 3).section(QRegularExpression(QStringLiteral("[ )]")), 0, 0);
    };
    QObject::connect(&box, &QFileDialog::filterSelected, &box,
                     [&box, suffixOf](const QString& entry) { box.setDefaultSuffix(suffixOf(entry)); });
    const QString suggestedSuffix = QFileInfo(suggestedName).suffix();
    for (const QString& entry : box.nameFilters())
        if (!suggestedSuffix.isEmpty() && suffixOf(entry).compare(suggestedSuffix, Qt::CaseInsensitive) == 0)
            box.selectNameFilter(entry);
    box.setDefaultSuffix(suffixOf(box.selectedNameFilter()));
    box.selectFile(suggestedName);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return std::nullopt;
    return box.selectedFiles().constFirst();
}

Dialogs::FindFields QtDialogs::FindDialog(const QString& title, const QString& prompt, const QString& preset)
{
    if (!findWindow_)
        throw std::logic_error("QtDialogs was made without a find window");
    const ReturnToAsker back(asker_);
    return findWindow_(Parent(), title, prompt, preset);
}

void QtDialogs::RunModal(QDialog& window)
{
    const ReturnToAsker back(asker_);
    window.exec();
}

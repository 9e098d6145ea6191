#include "platform/qt_dialogs.h"
#include "search/find_dialog.h"
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

namespace {
const QString AppTitle = QStringLiteral("Quillon");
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

void QtDialogs::MessageBox(const QString& text, Icon icon)
{
    QMessageBox box(icon == Icon::Error ? QMessageBox::Critical : QMessageBox::Information, AppTitle, text,
                    QMessageBox::Ok, owner_);
    box.exec();
}

QString QtDialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultAnswer)
{
    QInputDialog box(owner_);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(defaultAnswer);
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

std::optional<QString> QtDialogs::OpenFile(const QString& filter)
{
    const QString path = QFileDialog::getOpenFileName(owner_, QString(), QString(), QtFileFilter(filter));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::SaveFile(const QString& title, const QString& filter,
                                          const QString& suggestedName)
{
    QFileDialog box(owner_, title, QString(), QtFileFilter(filter));
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    box.setDefaultSuffix(QFileInfo(suggestedName).suffix());
    box.selectFile(suggestedName);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return std::nullopt;
    return box.selectedFiles().constFirst();
}

Dialogs::FindFields QtDialogs::FindDialog(const QString& title, const QString& prompt, const QString& preset)
{
    return RunFindDialog(owner_, title, prompt, preset);
}

void QtDialogs::RunModal(QDialog& window)
{
    window.exec();
}

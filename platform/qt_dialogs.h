#pragma once
// The dialogs as real Qt windows, over the main window once it is known.
#include "platform/dialogs.h"
#include <QPointer>
#include <QWidget>

class QtDialogs : public Dialogs {
public:
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void MessageBox(const QString& text, Icon icon = Icon::Error) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultAnswer) override;
    std::optional<QString> OpenFile(const QString& filter) override;
    std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                    const QString& suggestedName) override;
    FindFields FindDialog(const QString& title, const QString& prompt, const QString& preset) override;
    void RunModal(QDialog& window) override;

private:
    QPointer<QWidget> owner_;
};

// "Boards|*.qn|All|*.*" (description and pattern, pairs joined by bars) in Qt's form,
// "Boards (*.qn);;All (*)". "*.*" means every file, with or without a dot in its name.
QString QtFileFilter(const QString& filter);

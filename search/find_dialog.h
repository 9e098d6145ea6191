// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three-field find window. The caller sets the title, the prompt line and the
// presets, runs it modally and reads the fields back; a new one is made for every find.
#include "platform/dialogs.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmFind : public QDialog
{
    Q_OBJECT
public:
    explicit frmFind(QWidget* parent = nullptr);

    QLabel* lblEg = nullptr; // the prompt line with its example
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command1 = nullptr; // OK; Escape presses it too

    void SetPrompt(const QString& prompt);
    void SetFields(const QString& preset); // the same text in all three fields
    // The three fields exactly as typed; all empty once the close button was used.
    Dialogs::FindFields Fields() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool PreviewKey(QKeyEvent& event);
    bool confirmed = false;
};

// Creates a window over owner, runs it modally and returns the fields: the whole use of
// the window in one call, the find window the program hands to its Qt dialogs.
Dialogs::FindFields RunFindDialog(QWidget* owner, const QString& title, const QString& prompt,
                                  const QString& preset);

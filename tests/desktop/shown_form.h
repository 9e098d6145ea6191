// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window shown off screen at 96 DPI, with scripted dialogs and no board.
#include "tests/support/scripted_dialogs.h"
#include "platform/canvas_widget.h"
#include "platform/tool_window.h"
#include "window/form1.h"
#include <QApplication>
#include <QTest>
#include <memory>

// A key as the platform hands it to the main window, once that is the active window and,
// where a docked tool window had them, the canvas has the keys, as a click there gives them.
inline void PressOnMainWindow(Form1& form, Qt::Key key)
{
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    if (InToolWindow(QApplication::focusWidget()))
        form.Picture1->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(form.windowHandle(), key);
}

struct ShownForm {
    ScriptedDialogs dialogs;
    std::unique_ptr<Form1> form;

    ShownForm()
    {
        form = std::make_unique<Form1>(dialogs, QStringList{QStringLiteral("quillon")}, 96);
        form->resize(1000, 700);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
};

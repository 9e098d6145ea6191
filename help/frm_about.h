// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About window: the program's name, version and logo, and a way to the system's
// information tool.
#include "help/sys_info.h"
#include <QDialog>

class Dialogs;
class QLabel;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout(Dialogs& dialogs, QWidget* parent = nullptr, double dpi = 0, SysInfoServices services = {});

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Dialogs& dialogs_;
    SysInfoServices services_;
    double dpi_;
};

// "Version 1.5.0", from the project's version numbers.
QString VersionText();

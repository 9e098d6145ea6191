// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmNailDetail: the nail, its net, and every pin and nail on that net. Modeless, owned
// by the main window, kept after its first use and refilled in place.
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class frmNailDetail : public QDialog
{
    Q_OBJECT
public:
    explicit frmNailDetail(QWidget* owner = nullptr);

    QLabel* labNail = nullptr;
    QLabel* labNet = nullptr;
    QListWidget* lstDetail = nullptr;
    QPushButton* cmdClose = nullptr; // default and cancel button: Enter and Esc close

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reference card of keys and mouse actions, shown from Help > Contents and F1.
#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;

class frmHelp : public QDialog {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* parent = nullptr, double dpi = 0);

    std::vector<QLabel*> labels;   // top to bottom
    QPushButton* cmdClose = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double dpi_;
};

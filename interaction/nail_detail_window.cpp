// SPDX-License-Identifier: GPL-3.0-or-later
#include "interaction/nail_detail_window.h"

#include "platform/twips.h"
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// Builds a fixed-size, modeless dialog with two labels, a list and a Close button, all placed from
// twips at the logical DPI. The child widgets are parented to the dialog, which deletes them with
// itself. The code that shows the dialog fills in the labels and list; Esc and the button share
// one closing path.
frmNailDetail::frmNailDetail(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Nail Detail"));
    setModal(false);
    const double dpi = logicalDpiX();
    // At 96 DPI, 3975 x 5520 twips come to 265 x 368 pixels.
    setFixedSize(TwipsToPixels(3975, dpi), TwipsToPixels(5520, dpi));
    move(TwipsToPixels(1545, dpi), TwipsToPixels(1485, dpi));

    labNail = new QLabel(QStringLiteral("Label1"), this);
    labNail->setGeometry(TwipsRect(120, 120, 1095, 255, dpi));
    labNet = new QLabel(QStringLiteral("Label2"), this);
    labNet->setGeometry(TwipsRect(1440, 120, 2055, 255, dpi));
    // They show board texts, never markup.
    labNail->setTextFormat(Qt::PlainText);
    labNet->setTextFormat(Qt::PlainText);
    lstDetail = new QListWidget(this);
    lstDetail->setGeometry(TwipsRect(120, 600, 3615, 4155, dpi));
    // Rows keep the order in which they are added, which ShowNetNails relies on to list pins
    // before nails.
    lstDetail->setSortingEnabled(false);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setGeometry(TwipsRect(720, 4920, 2055, 495, dpi));
    cmdClose->setDefault(true);
    labNail->setAccessibleDescription(QStringLiteral("Nail"));
    labNet->setAccessibleDescription(QStringLiteral("Net"));
    lstDetail->setAccessibleName(QStringLiteral("Pins and nails on the net"));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

void frmNailDetail::keyPressEvent(QKeyEvent* event)
{
    // Esc presses the cancel button, which is the Close button itself.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through click() emits clicked, so Esc runs whatever the button is connected to.
        cmdClose->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

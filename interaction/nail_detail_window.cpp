#include "interaction/nail_detail_window.h"

#include "interaction/twips.h"
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

frmNailDetail::frmNailDetail(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Nail Detail"));
    setModal(false);
    setFixedSize(TwipsToPixels(*this, 3975), TwipsToPixels(*this, 5520));
    move(TwipsToPixels(*this, 1545), TwipsToPixels(*this, 1485));

    labNail = new QLabel(QStringLiteral("Label1"), this);
    labNail->setGeometry(TwipsRect(*this, 120, 120, 1095, 255));
    labNet = new QLabel(QStringLiteral("Label2"), this);
    labNet->setGeometry(TwipsRect(*this, 1440, 120, 2055, 255));
    // They show board texts, never markup.
    labNail->setTextFormat(Qt::PlainText);
    labNet->setTextFormat(Qt::PlainText);
    lstDetail = new QListWidget(this);
    lstDetail->setGeometry(TwipsRect(*this, 120, 600, 3615, 4155));
    lstDetail->setSortingEnabled(false);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setGeometry(TwipsRect(*this, 720, 4920, 2055, 495));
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
        cmdClose->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/frm_about.h"
#include "help/logo.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
const QString AppTitle = QStringLiteral("Quillon");

// Expects the place in pixels, already converted from twips. The parent owns the label and deletes
// it.
QLabel* PlacedLabel(QWidget* parent, const char* name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    return label;
}
} // namespace

QString VersionText()
{
    return QStringLiteral("Version %1.%2.%3")
        .arg(QUILLON_VERSION_MAJOR)
        .arg(QUILLON_VERSION_MINOR)
        .arg(QUILLON_VERSION_PATCH);
}

// A dpi of zero or less means the screen's own value. Places and sizes are given in twips, 1440 to
// the inch: at 96 dpi the width of 8355 becomes 557 pixels and the height of 4230 becomes 282.
frmAbout::frmAbout(Dialogs& dialogs, QWidget* parent, double dpi, SysInfoServices services)
    : QDialog(parent), dialogs_(dialogs), services_(std::move(services)), dpi_(dpi > 0 ? dpi : logicalDpiX())
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QPixmap::fromImage(QuillonIcon()));
    setFixedSize(TwipsToPixels(8355, dpi_), TwipsToPixels(4230, dpi_));
    move(TwipsToPixels(2340, dpi_), TwipsToPixels(1935, dpi_));

    const QRect iconPlace = TwipsRect(240, 120, 4260, 1950, dpi_);
    picIcon = PlacedLabel(this, "picIcon", {}, iconPlace);
    picIcon->setAlignment(Qt::AlignCenter);
    picIcon->setAccessibleName(QStringLiteral("Quillon logo"));
    // Keeping the aspect ratio fits the whole logo inside the box, and the centred alignment
    // shares out the space left over on one axis.
    picIcon->setPixmap(
        QPixmap::fromImage(QuillonLogo().scaled(iconPlace.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));

    // The title and version labels start empty and get their text at the end of the constructor.
    lblTitle = PlacedLabel(this, "lblTitle", {}, TwipsRect(4920, 360, 2325, 240, dpi_));
    lblVersion = PlacedLabel(this, "lblVersion", {}, TwipsRect(4920, 1140, 2805, 225, dpi_));
    lblDescription = PlacedLabel(this, "lblDescription",
                                 QStringLiteral("Designed for test-fixture and repair engineers"),
                                 TwipsRect(120, 2520, 7845, 210, dpi_));
    Label1 = PlacedLabel(this, "Label1", QStringLiteral("Contact: your Quillon maintainer"),
                         TwipsRect(120, 2880, 7845, 210, dpi_));
    lblDisclaimer = PlacedLabel(this, "lblDisclaimer",
                                QStringLiteral("Warning: Quillon shows what the board file holds and nothing more. "
                                               "Check the board itself before you probe, cut or solder."),
                                TwipsRect(135, 3465, 6030, 585, dpi_));
    // The warning is longer than one line of its box, which is 402 pixels wide at 96 dpi, so it
    // has to wrap.
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(6765, 3345, 1260, 345, dpi_));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(TwipsRect(6780, 3795, 1245, 345, dpi_));
    // With this as the context object, the connection ends with the dialog, so the lambda cannot
    // run on members that are gone.
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(dialogs_, services_); });

    // Filled in at load, as the window's own data.
    setWindowTitle(QStringLiteral("About ") + AppTitle);
    lblVersion->setText(VersionText());
    lblTitle->setText(AppTitle);
}

// The base class paints first, so the separator lines land on top of its background.
void frmAbout::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    // Lies beyond the window's width of 8355 twips, just as the left ends lie below zero. The
    // lines therefore run from edge to edge, and the painter clips the rest.
    const int right = TwipsToPixels(8400, dpi_);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawLine(TwipsToPixels(-30, dpi_), TwipsToPixels(3285, dpi_), right, TwipsToPixels(3285, dpi_));
    // The white line is two pixels high from its top down, so the grey one above it stays
    // in sight even where the two tops round to neighbouring pixels.
    const int top = std::max(TwipsToPixels(3300, dpi_), TwipsToPixels(3285, dpi_) + 1);
    const int left = TwipsToPixels(-15, dpi_);
    // A QRect made from two points includes both, so top to top + 1 fills two rows. At 96 dpi the
    // grey line is at 219 and the white rows are 220 and 221.
    p.fillRect(QRect(QPoint(left, top), QPoint(right, top + 1)), Qt::white);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/frm_help.h"
#include "help/logo.h"
#include "platform/twips.h"
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

namespace {
struct HelpLine {
    int top;   // twips
    const char16_t* text;
};

constexpr HelpLine Lines[] = {
    {240, u"Find Componet--------[C]"},
    {600, u"Find Nail------------------[A]"},
    {960, u"Find Pin-------------------[P]"},
    {1320, u"Find Net------------------[N]"},
    {1920, u"Zoom in -----------------[=] (Double clike left mouse)"},
    {2280, u"Zoom Out---------------[-] (Double clike left mouse)"},
    {2640, u"Zoom Perfect---------[Z]"},
    {3000, u"Zoom Customer------Right mouse drag box"},
    {3360, u"Drag View----------------Left mouse drag"},
    {3720, u"Turn ----------------------[ ](Space)"},
    {4080, u"Rotate ----------------------[R]"},
    {4680, u"Move Wiew window ---------[\u2190,\u2191,\u2192,\u2193]"},
    {5400, u"Help  --------------------[F1]"},
    {5760, u"Open/Close navigator----------[F3]"},
};

// Each separator is a dark line with a light one under it, for an engraved look: the
// tops of the two lines, in twips.
struct Separator {
    int top, shadowTop;
};
constexpr Separator Separators[] = {{1680, 1715}, {4440, 4470}, {5160, 5190}};
} // namespace

frmHelp::frmHelp(QWidget* parent, double dpi) : QDialog(parent), dpi_(dpi > 0 ? dpi : logicalDpiX())
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Help"));
    setWindowIcon(QPixmap::fromImage(QuillonIcon()));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(4935, dpi_), TwipsToPixels(6735, dpi_));
    QFont card = font();
    card.setPointSizeF(8);
    setFont(card);

    int index = 0;
    for (const HelpLine& line : Lines) {
        auto* label = new QLabel(QString::fromUtf16(line.text), this);
        label->setObjectName(QStringLiteral("Label%1").arg(index + 1));
        QRect place = TwipsRect(840, line.top, index < 4 ? 3855 : 3975, 255, dpi_);
        // Fonts here run wider than the ones the card was laid out for: a line may grow
        // to the window's edge rather than lose its end.
        const int room = width() - place.left();
        for (QFont small = label->font(); label->sizeHint().width() > room && small.pointSizeF() > 6;) {
            small.setPointSizeF(small.pointSizeF() - 0.25);
            label->setFont(small);
        }
        place.setWidth(std::clamp(label->sizeHint().width(), place.width(), room));
        label->setGeometry(place);
        labels.push_back(label);
        ++index;
    }

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(TwipsRect(1080, 6240, 2175, 375, dpi_));
    cmdClose->setDefault(true);
    // Escape rejects the dialog, which closes it just as the button does.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

void frmHelp::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    for (const Separator& separator : Separators) {
        const int y = TwipsToPixels(separator.top, dpi_);
        const int shadow = std::max(y + 1, TwipsToPixels(separator.shadowTop, dpi_));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawLine(0, y, width(), y);
        p.setPen(palette().color(QPalette::Base));
        p.drawLine(0, shadow, width(), shadow);
    }
}

void frmHelp::showEvent(QShowEvent* event)
{
    // QDialog would centre the card over the main window; it opens where the window
    // system puts new windows instead.
    QWidget::showEvent(event);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/logo.h"
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
// A little board with a row of pads and a probe touching one of them.
void PaintEmblem(QPainter& p, const QRectF& box)
{
    // Every length here is a fraction of box, so one routine serves the logo's 100 x 90 emblem and
    // icons of other sizes. At width 100 this pen is 2.5 wide and the corner radius is 10.
    p.setPen(QPen(QColor(190, 160, 60), box.width() / 40.0));
    p.setBrush(QColor(20, 90, 50));
    p.drawRoundedRect(box, box.width() / 10.0, box.width() / 10.0);

    const double pad = box.width() / 9.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 190, 90));
    for (int i = 0; i < 3; ++i) {
        // The centres fall at 0.28, 0.50 and 0.72 of the width: 58, 80 and 102 for the logo's box,
        // which starts at 30. The trace and the probe tip repeat these fractions, so they have to
        // change together.
        const QPointF centre(box.left() + box.width() * (0.28 + 0.22 * i), box.top() + box.height() * 0.68);
        p.drawEllipse(centre, pad / 2, pad / 2);
    }
    p.setPen(QPen(QColor(120, 200, 140), box.width() / 40.0));
    p.drawLine(QPointF(box.left() + box.width() * 0.28, box.top() + box.height() * 0.68),
               QPointF(box.left() + box.width() * 0.28, box.top() + box.height() * 0.3));
    p.drawLine(QPointF(box.left() + box.width() * 0.28, box.top() + box.height() * 0.3),
               QPointF(box.left() + box.width() * 0.72, box.top() + box.height() * 0.3));

    // The probe: a diamond tip on the middle pad, its shank rising to the corner.
    const QPointF tip(box.left() + box.width() * 0.5, box.top() + box.height() * 0.68);
    p.setPen(QPen(QColor(235, 235, 245), box.width() / 30.0, Qt::SolidLine, Qt::RoundCap));
    // The shank ends outside box, a tenth of its width past the right edge and a twentieth of its
    // height above the top, so a caller must leave room there.
    p.drawLine(tip, QPointF(box.right() + box.width() * 0.1, box.top() - box.height() * 0.05));
    QPainterPath diamond;
    // The pads have a radius of pad / 2, so at 0.6 the diamond's points reach just past the pad's
    // edge: 6.7 against 5.6 at width 100.
    const double d = pad * 0.6;
    diamond.moveTo(tip.x(), tip.y() - d);
    diamond.lineTo(tip.x() + d, tip.y());
    diamond.lineTo(tip.x(), tip.y() + d);
    diamond.lineTo(tip.x() - d, tip.y());
    diamond.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 245));
    p.drawPath(diamond);
}
} // namespace

QImage QuillonLogo()
{
    QImage logo(900, 133, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; this also leaves the corners outside the rounded band
    // see-through.
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient band(0, 0, 0, logo.height());
    band.setColorAt(0, QColor(24, 40, 72));
    band.setColorAt(1, QColor(10, 18, 36));
    p.setPen(QPen(QColor(190, 160, 60), 2));
    p.setBrush(band);
    // The 2 pixel pen is centred on the outline, so an inset of 1 keeps its outer half inside the
    // image.
    p.drawRoundedRect(QRectF(1, 1, logo.width() - 2, logo.height() - 2), 18, 18);

    PaintEmblem(p, QRectF(30, 22, 100, 90));

    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(84);
    title.setBold(true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(title);
    p.setPen(QColor(240, 236, 220));
    p.drawText(QRectF(170, 0, 470, logo.height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillon"));

    QFont tag(QStringLiteral("DejaVu Sans"));
    tag.setPixelSize(22);
    p.setFont(tag);
    p.setPen(QColor(190, 160, 60));
    p.drawText(QRectF(620, 0, 260, logo.height()), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("boards\nand their nails"));
    return logo;
}

QImage QuillonIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // The box stops at 0.80 of the size, and the overhanging shank ends near 0.87 across and 0.12
    // down, still inside the icon.
    PaintEmblem(p, QRectF(size * 0.08, size * 0.16, size * 0.72, size * 0.72));
    return icon;
}

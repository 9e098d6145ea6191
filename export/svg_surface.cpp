// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/svg_surface.h"
#include "export/canvas_bounds.h"
#include <QFontInfo>
#include <QFontMetricsF>
#include <charconv>
#include <cmath>

namespace {

// The shortest text that reads back as the same float.
QString Number(float v)
{
    char buffer[32];
    // to_chars ignores the locale, so the decimal mark is a point, and it adds no terminator, so
    // the length comes from the returned pointer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString Colour(QRgb rgb)
{
    // The mask drops the alpha byte, and the padding keeps six digits: pure blue is "#0000ff", not
    // "#ff".
    return QStringLiteral("#%1").arg(rgb & 0xffffffu, 6, 16, QLatin1Char('0'));
}

// Board texts may hold characters an XML document cannot carry (controls, unpaired
// surrogates); written raw they would make the whole file unreadable.
QString XmlSafe(const QString& text)
{
    QString safe = text;
    for (qsizetype i = 0; i < safe.size(); ++i) {
        const char16_t c = safe[i].unicode();
        bool allowed = c >= 0x20 ? c != 0xfffe && c != 0xffff : c == 0x9 || c == 0xa || c == 0xd;
        if (QChar::isHighSurrogate(c)) {
            allowed = i + 1 < safe.size() && safe[i + 1].isLowSurrogate();
            if (allowed) {
                // Steps over the low half of a valid pair, so a low surrogate met at the top of
                // the loop is known to be unpaired.
                ++i;
                continue;
            }
        } else if (QChar::isLowSurrogate(c)) {
            allowed = false;
        }
        // One unit replaces one unit, so the length and the index stay valid.
        if (!allowed)
            safe[i] = QChar::ReplacementCharacter;
    }
    return safe;
}

} // namespace

SvgSurface::SvgSurface(QIODevice& device, float width, float height, float twipsPerPixel, int boardScale,
                       const PictureLook& look)
    : FileSurface(width, height, twipsPerPixel), xml_(&device), look_(look)
{
    // The canvas sizes its font in whole pixels and puts the baseline a whole ascent
    // below the label's top; the file does the same in twips.
    pixelFont_ = look.font;
    // A font sized in pixels reports a point size of -1; 12 is used then.
    const double points = look.font.pointSizeF() > 0 ? look.font.pointSizeF() : 12;
    // Points to twips to canvas pixels: 12 points are 240 twips, which at 15 twips per pixel make
    // 16 pixels. At least 1, because Qt rejects a pixel size of zero.
    pixelFont_.setPixelSize(std::max(1, int(std::lround(points * 1440.0 / twipsPerPixel / 72.0))));
    ascent_ = float(QFontMetrics(pixelFont_).ascent() * twipsPerPixel);

    xml_.setAutoFormatting(true);
    xml_.setAutoFormattingIndent(1);
    xml_.writeStartDocument();
    xml_.writeStartElement(QStringLiteral("svg"));
    xml_.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml_.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    // The size is in pixels while the viewBox is in twips, so 12000 twips at 15 per pixel show 800
    // pixels wide and shapes can be written in twips unscaled.
    xml_.writeAttribute(QStringLiteral("width"), QString::number(std::lround(width / twipsPerPixel)));
    xml_.writeAttribute(QStringLiteral("height"), QString::number(std::lround(height / twipsPerPixel)));
    xml_.writeAttribute(QStringLiteral("viewBox"),
                        QStringLiteral("0 0 %1 %2").arg(Number(width), Number(height)));
    xml_.writeAttribute(QStringLiteral("data-board-scale"), QString::number(boardScale));

    xml_.writeEmptyElement(QStringLiteral("rect"));
    xml_.writeAttribute(QStringLiteral("id"), QStringLiteral("background"));
    xml_.writeAttribute(QStringLiteral("width"), Number(width));
    xml_.writeAttribute(QStringLiteral("height"), Number(height));
    xml_.writeAttribute(QStringLiteral("fill"), Colour(look.background));
}

bool SvgSurface::Off(double x1, double y1, double x2, double y2) const
{
    return OffCanvas(x1, y1, x2, y2, width_, height_, twipsPerPixel_);
}

void SvgSurface::ClearDrawing()
{
    // Writes out the waiting lines and returns to the origin; what is already in the document
    // stays there.
    EndChain();
    currentX_ = currentY_ = 0;
}

void SvgSurface::BeginLayer(const QString& name)
{
    // Closes the previous group first, so layers stand side by side and never nest.
    EndLayer();
    xml_.writeStartElement(QStringLiteral("g"));
    xml_.writeAttribute(QStringLiteral("id"), name);
    // Shapes in the group inherit the missing fill and the line width of one canvas pixel, so each
    // writes only its own stroke.
    xml_.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
    xml_.writeAttribute(QStringLiteral("stroke-width"), Number(twipsPerPixel_));
    layerOpen_ = true;
}

void SvgSurface::EndLayer()
{
    // The waiting lines belong to the open group, so they must be written before its end tag.
    EndChain();
    if (layerOpen_)
        xml_.writeEndElement();
    layerOpen_ = false;
}

void SvgSurface::DrawLine(float x1, float y1, float x2, float y2, QRgb colour)
{
    // The join needs exactly equal coordinates and the same colour. A chain that is not empty
    // holds at least two points here, so looking back two values is in range.
    const bool runsOn =
        !chain_.empty() && colour == chainColour_ && chain_[chain_.size() - 2] == x1 && chain_.back() == y1;
    if (!runsOn) {
        EndChain();
        chain_ = {x1, y1};
        chainColour_ = colour;
    }
    // Each line adds one point: three sides make 8 values, a four-sided diamond 10.
    chain_.insert(chain_.end(), {x2, y2});
    // Closed after three sides or more: one polygon (a nail's diamond).
    if (chain_.size() >= 8 && chain_[0] == x2 && chain_[1] == y2)
        EndChain();
    // Later text is placed here, so the position moves even when the shape itself is left out.
    currentX_ = x2;
    currentY_ = y2;
}

void SvgSurface::EndChain()
{
    if (chain_.empty())
        return;
    const size_t n = chain_.size();
    const bool closed = n >= 8 && chain_[0] == chain_[n - 2] && chain_[1] == chain_[n - 1];
    // A polygon closes itself, so the repeated last point is dropped: a diamond's 10 values become
    // 8, its four corners.
    const size_t kept = closed ? n - 2 : n;
    // The bounds cover the whole chain, so it is kept or left out as one piece.
    double left = chain_[0], right = left, top = chain_[1], bottom = top;
    QString points;
    points.reserve(qsizetype(kept) * 8);
    for (size_t i = 0; i < kept; i += 2) {
        left = std::min(left, double(chain_[i]));
        right = std::max(right, double(chain_[i]));
        top = std::min(top, double(chain_[i + 1]));
        bottom = std::max(bottom, double(chain_[i + 1]));
        if (i)
            points += QLatin1Char(' ');
        points += Number(chain_[i]) + QLatin1Char(',') + Number(chain_[i + 1]);
    }
    // Emptied before the test below, so a chain that is left out cannot be continued by the next
    // line.
    chain_.clear();
    if (Off(left, top, right, bottom))
        return;
    xml_.writeEmptyElement(closed ? QStringLiteral("polygon") : QStringLiteral("polyline"));
    xml_.writeAttribute(QStringLiteral("points"), points);
    xml_.writeAttribute(QStringLiteral("stroke"), Colour(chainColour_));
}

void SvgSurface::DrawBox(float x1, float y1, float x2, float y2, std::optional<QRgb> colour)
{
    // SVG paints in document order, so earlier lines have to be written before this box.
    EndChain();
    currentX_ = x2;
    currentY_ = y2;
    if (Off(x1, y1, x2, y2))
        return;
    xml_.writeEmptyElement(QStringLiteral("rect"));
    // The corners may come in either order, but SVG allows no negative width or height, hence the
    // smaller corner and the absolute differences.
    xml_.writeAttribute(QStringLiteral("x"), Number(std::min(x1, x2)));
    xml_.writeAttribute(QStringLiteral("y"), Number(std::min(y1, y2)));
    xml_.writeAttribute(QStringLiteral("width"), Number(std::fabs(x2 - x1)));
    xml_.writeAttribute(QStringLiteral("height"), Number(std::fabs(y2 - y1)));
    xml_.writeAttribute(QStringLiteral("stroke"), Colour(colour.value_or(look_.fore)));
}

void SvgSurface::DrawCircle(float x, float y, float radius, QRgb colour)
{
    EndChain();
    currentX_ = x;
    currentY_ = y;
    // A negative radius would turn the bounds inside out and is an error in SVG.
    const double r = std::fabs(radius);
    if (Off(x - r, y - r, x + r, y + r))
        return;
    xml_.writeEmptyElement(QStringLiteral("circle"));
    xml_.writeAttribute(QStringLiteral("cx"), Number(x));
    xml_.writeAttribute(QStringLiteral("cy"), Number(y));
    xml_.writeAttribute(QStringLiteral("r"), Number(float(r)));
    xml_.writeAttribute(QStringLiteral("stroke"), Colour(colour));
}

// Labels wait for their own group, written last so that they read over every layer.
void SvgSurface::DrawText(const QString& text)
{
    EndChain();
    if (text.isEmpty())
        return;
    // The font is measured in canvas pixels; the factor brings the label's extent to twips for the
    // test.
    const double w = QFontMetricsF(pixelFont_).horizontalAdvance(text) * twipsPerPixel_;
    const double h = QFontMetricsF(pixelFont_).height() * twipsPerPixel_;
    if (Off(currentX_, currentY_, currentX_ + w, currentY_ + h))
        return;
    // Keeps a copy of the position, since later shapes move it.
    labels_.push_back({currentX_, currentY_, text});
}

// Has to be the last call: until then the labels exist only in memory and the root element is
// open.
void SvgSurface::Finish()
{
    EndLayer();
    xml_.writeStartElement(QStringLiteral("g"));
    xml_.writeAttribute(QStringLiteral("id"), QStringLiteral("labels"));
    xml_.writeAttribute(QStringLiteral("fill"), Colour(look_.fore));
    // The font asked for, the one Qt found in its place, then a generic fallback; the loop skips
    // empty and repeated names.
    const QStringList families{look_.font.family(), QFontInfo(pixelFont_).family(),
                               QStringLiteral("sans-serif")};
    QStringList names;
    for (const QString& family : families)
        if (!family.isEmpty() && !names.contains(family))
            names << family;
    xml_.writeAttribute(QStringLiteral("font-family"), names.join(QStringLiteral(", ")));
    xml_.writeAttribute(QStringLiteral("font-size"), Number(float(pixelFont_.pixelSize() * twipsPerPixel_)));
    xml_.writeAttribute(QStringLiteral("font-weight"),
                        look_.font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"));
    xml_.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    for (const Label& label : labels_) {
        xml_.writeStartElement(QStringLiteral("text"));
        xml_.writeAttribute(QStringLiteral("x"), Number(label.x));
        // SVG places text by its baseline while the label holds its top, so the ascent is added.
        xml_.writeAttribute(QStringLiteral("y"), Number(label.y + ascent_));
        xml_.writeCharacters(XmlSafe(label.text));
        xml_.writeEndElement();
    }
    xml_.writeEndElement();
    // Also closes the svg element opened in the constructor.
    xml_.writeEndDocument();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Names written from kept glyph coverage must leave exactly the pixels Qt's own text
// drawing leaves: in every size up to the largest Qt keeps glyphs for, cut by the
// picture's edges and by the bands a picture is drawn in, over any background, drawn
// again from the kept layout. What the glyph runs cannot draw goes to Qt.
#include "platform/label_cache.h"
#include <QPainter>
#include <QTest>

namespace {

// Every channel varies from pixel to pixel, so a blend that differs anywhere shows.
QImage Pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 & 255, y * 13 & 255, (x + y) * 3 & 255));
    return image;
}

QFont Font(const QString& family, int pixelSize, bool bold, bool italic)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Where the label's top-left corner goes: inside, cut by each edge, twice on one spot.
QList<QPoint> Places(const QImage& image, int pixelSize)
{
    return {{5, 5},
            {-pixelSize, image.height() / 3},
            {image.width() / 2, image.height() - pixelSize / 2},
            {image.width() / 3, -pixelSize / 2},
            {image.width() - 2 * pixelSize, image.height() / 2},
            {5, 5}};
}

constexpr QRgb Colours[] = {qRgb(255, 255, 255), qRgb(255, 255, 0), qRgb(0, 160, 255)};

} // namespace

class LabelCacheTest : public QObject {
    Q_OBJECT
private slots:
    void sameAsQtDrawing_data();
    void sameAsQtDrawing();
    void otherPaintersLeftToQt_data();
    void otherPaintersLeftToQt();
};

void LabelCacheTest::sameAsQtDrawing_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("byGlyphs");
    QTest::addColumn<bool>("cacheWrites");
    const QString names = QStringLiteral("U7.3 R12 TP-3 GND <B> a&b AV Wa fi ffl 0Ol1");
    for (const int size : {9, 12, 16, 21, 32, 48, 64})
        QTest::addRow("canvas font, %d px", size) << Font(QStringLiteral("MS Sans Serif"), size, true, false)
                                                   << names << true << true;
    QTest::newRow("italic serif, glyphs reaching past their advance")
        << Font(QStringLiteral("DejaVu Serif"), 23, false, true) << QStringLiteral("Vy/Tj f) jf W.") << true
        << true;
    QTest::newRow("Greek, Cyrillic and accents")
        << Font(QStringLiteral("DejaVu Sans"), 17, true, false) << QStringLiteral("Ωμέγα Жук ÉÅç") << true << true;
    QTest::newRow("right to left: Qt's")
        << Font(QStringLiteral("DejaVu Sans"), 17, true, false) << QStringLiteral("שלום U7") << false << true;
    QTest::newRow("a glyph of another font: Qt's")
        << Font(QStringLiteral("DejaVu Sans"), 17, true, false) << QStringLiteral("U7 漢字") << false << true;
    // Qt fills a larger name as one outline, where two glyphs' edges in one pixel
    // blend otherwise than glyph after glyph.
    for (const int size : {65, 110})
        QTest::addRow("canvas font, %d px: Qt's", size)
            << Font(QStringLiteral("MS Sans Serif"), size, true, false) << names << false << false;
}

// Drawn by the cache in two bands of rows, each a painter on its rows moved up by the rows
// above, against Qt drawing the whole picture. What is left to Qt is drawn whole: Qt's
// outline filling of a large name can differ by one level in a few pixels of a band's
// first row.
void LabelCacheTest::sameAsQtDrawing()
{
    QFETCH(QFont, font);
    QFETCH(QString, text);
    QFETCH(bool, byGlyphs);
    QFETCH(bool, cacheWrites);
    LabelCache labels;
    labels.Reset(font);
    QCOMPARE(labels.WritesGlyphs(), cacheWrites);
    const int ascent = QFontMetrics(font).ascent();
    QImage expected = Pattern(QFontMetrics(font).horizontalAdvance(text) + 3 * font.pixelSize(),
                              4 * font.pixelSize());
    QImage drawn = expected.copy();
    const int split = byGlyphs ? drawn.height() / 2 + 1 : drawn.height();
    QImage bands[] = {
        QImage(drawn.bits(), drawn.width(), split, drawn.bytesPerLine(), drawn.format()),
        split < drawn.height() ? QImage(drawn.scanLine(split), drawn.width(), drawn.height() - split,
                                        drawn.bytesPerLine(), drawn.format())
                               : QImage()};
    const int bandTops[] = {0, split};
    for (const QRgb colour : Colours) {
        for (const QPoint at : Places(expected, font.pixelSize())) {
            QPainter qt(&expected);
            qt.setFont(font);
            qt.setPen(QColor(colour));
            qt.drawText(QPoint(at.x(), at.y() + ascent), text);
            for (int band = 0; band < 2 && !bands[band].isNull(); ++band) {
                QPainter ours(&bands[band]);
                ours.translate(0, -bandTops[band]);
                ours.setPen(QColor(colour));
                QCOMPARE(labels.Draw(ours, at, text), byGlyphs);
            }
        }
    }
    QCOMPARE(drawn, expected);
}

void LabelCacheTest::otherPaintersLeftToQt_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<bool>("clipped");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<bool>("byGlyphs");
    QTest::newRow("moved by whole pixels") << QTransform::fromTranslate(7, -3) << false << 1.0 << true;
    QTest::newRow("moved by half a pixel") << QTransform::fromTranslate(0.5, 0) << false << 1.0 << false;
    QTest::newRow("scaled") << QTransform::fromScale(2, 2) << false << 1.0 << false;
    QTest::newRow("clipped") << QTransform() << true << 1.0 << false;
    QTest::newRow("translucent") << QTransform() << false << 0.5 << false;
}

// A painter whose text would not land as the glyph runs write it is left to Qt, and the
// pixels come out as Qt's all the same.
void LabelCacheTest::otherPaintersLeftToQt()
{
    QFETCH(QTransform, transform);
    QFETCH(bool, clipped);
    QFETCH(double, opacity);
    QFETCH(bool, byGlyphs);
    const QFont font = Font(QStringLiteral("MS Sans Serif"), 16, true, false);
    const QString text = QStringLiteral("U7.3 GND");
    LabelCache labels;
    labels.Reset(font);
    QImage expected = Pattern(200, 60);
    QImage drawn = expected.copy();
    const auto prepare = [&](QPainter& p) {
        p.setTransform(transform);
        if (clipped)
            p.setClipRect(QRect(10, 0, 40, 60));
        p.setOpacity(opacity);
        p.setPen(QColor(Colours[1]));
    };
    QPainter qt(&expected);
    prepare(qt);
    qt.setFont(font);
    qt.drawText(QPoint(10, 20 + QFontMetrics(font).ascent()), text);
    qt.end();
    QPainter ours(&drawn);
    prepare(ours);
    QCOMPARE(labels.Draw(ours, QPoint(10, 20), text), byGlyphs);
    ours.end();
    QCOMPARE(drawn, expected);
}

QTEST_MAIN(LabelCacheTest)
#include "label_cache_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG writer: what it writes reads back as the same pixels and resolution whatever
// the picture and however its rows are split for compressing, and a write that fails
// says so.
#include "export/png_writer.h"
#include "platform/thread_pool.h"
#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>

namespace {

// A board-like picture: background with sparse marks, and a block of noise that no
// compressor can shrink.
QImage Picture(int width, int height, bool noise)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (noise && y < height / 2)
                image.setPixel(x, y, random.generate() | 0xff000000u);
            else if ((x * 7 + y * 3) % 29 == 0)
                image.setPixel(x, y, qRgb(255, 255, 0));
        }
    image.setPixel(width - 1, height - 1, qRgb(1, 2, 3)); // the last byte of the last row
    image.setDotsPerMeterX(3780 * 4);
    image.setDotsPerMeterY(3780 * 2);
    return image;
}

} // namespace

class PngWriterTest : public QObject
{
    Q_OBJECT
private slots:
    void readsBackAsWritten_data();
    void readsBackAsWritten();
    void failedWriteSaysWhy();

private:
    ThreadPool threads_{3};
};

void PngWriterTest::readsBackAsWritten_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("noise");
    QTest::addColumn<int>("bands");
    QTest::newRow("one pixel") << 1 << 1 << false << 0;
    QTest::newRow("one pixel, more bands than rows") << 1 << 1 << false << 4;
    QTest::newRow("odd size, whole") << 593 << 409 << false << 1;
    QTest::newRow("odd size, bands of unequal rows") << 593 << 409 << false << 5;
    QTest::newRow("a band per row") << 31 << 9 << true << 9;
    QTest::newRow("noise, one per thread") << 640 << 480 << true << 0;
    QTest::newRow("noise, three bands") << 640 << 480 << true << 3;
}

void PngWriterTest::readsBackAsWritten()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, noise);
    QFETCH(int, bands);
    const QImage picture = Picture(width, height, noise);
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QCOMPARE(WritePngFile(file, picture, threads_, bands), QString());
    file.close();

    file.open(QIODevice::ReadOnly);
    QImageReader reader(&file, "png");
    const QImage read = reader.read();
    QVERIFY2(!read.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), picture);
    QCOMPARE(read.dotsPerMeterX(), picture.dotsPerMeterX());
    QCOMPARE(read.dotsPerMeterY(), picture.dotsPerMeterY());
}

void PngWriterTest::failedWriteSaysWhy()
{
    QBuffer closed; // never opened: every write fails
    QVERIFY(!WritePngFile(closed, Picture(64, 200, false), threads_).isEmpty());
}

QTEST_GUILESS_MAIN(PngWriterTest)
#include "png_writer_test.moc"

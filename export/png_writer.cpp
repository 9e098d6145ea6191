// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/png_writer.h"
#include "platform/thread_pool.h"
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <vector>
#include <zlib.h>

namespace {

void AppendBigEndian(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

bool WriteChunk(QIODevice& device, const char type[4], const QByteArray& data)
{
    QByteArray head;
    AppendBigEndian(head, quint32(data.size()));
    head.append(type, 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data.constData()), size_t(data.size()));
    QByteArray tail;
    AppendBigEndian(tail, quint32(crc));
    return device.write(head) == head.size() && device.write(data) == data.size() &&
           device.write(tail) == tail.size();
}

// One band of rows as raw deflate data that the next band's data may follow: it ends on
// a byte boundary (a sync flush), or closes the stream when it is the last.
struct Band {
    QByteArray deflated;
    uLong adler = 1;
    size_t length = 0; // bytes of filtered rows
    bool ok = true;
};

Band DeflateRows(const QImage& image, int firstRow, int endRow, bool last)
{
    Band band;
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        band.ok = false;
        return band;
    }
    const int width = image.width();
    std::vector<Bytef> row(1 + size_t(width) * 3); // filter type 0 (none), then R, G, B
    band.deflated.resize(qsizetype(deflateBound(&z, uLong(row.size()) * uLong(endRow - firstRow))) + 64);
    z.next_out = reinterpret_cast<Bytef*>(band.deflated.data());
    z.avail_out = uInt(band.deflated.size());
    for (int y = firstRow; y < endRow && band.ok; ++y) {
        const QRgb* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        Bytef* out = row.data() + 1;
        for (int x = 0; x < width; ++x) {
            *out++ = Bytef(qRed(pixels[x]));
            *out++ = Bytef(qGreen(pixels[x]));
            *out++ = Bytef(qBlue(pixels[x]));
        }
        band.adler = adler32_z(band.adler, row.data(), row.size());
        band.length += row.size();
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        const bool lastRow = y + 1 == endRow;
        const int flush = !lastRow ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        const int result = deflate(&z, flush);
        band.ok = z.avail_in == 0 && (result == Z_OK || result == Z_STREAM_END);
    }
    band.deflated.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return band;
}

} // namespace

QString WritePngFile(QIODevice& device, const QImage& picture, ThreadPool& threads, int bands)
{
    if (picture.isNull())
        return QStringLiteral("the picture is empty");
    const QImage image = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                             ? picture
                             : picture.convertToFormat(QImage::Format_RGB32);
    // Bands of at least 64 rows, one per thread: a small picture stays whole.
    if (bands <= 0)
        bands = std::clamp(image.height() / 64, 1, threads.Size());
    bands = std::min(bands, image.height());
    std::vector<Band> done(static_cast<size_t>(bands));
    threads.Run(bands, [&](int i) {
        const int first = int(qint64(image.height()) * i / bands);
        const int end = int(qint64(image.height()) * (i + 1) / bands);
        done[size_t(i)] = DeflateRows(image, first, end, i + 1 == bands);
    });

    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (device.write(signature, 8) != 8)
        return device.errorString();
    QByteArray header;
    AppendBigEndian(header, quint32(image.width()));
    AppendBigEndian(header, quint32(image.height()));
    header.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter choice, no interlace
    bool ok = WriteChunk(device, "IHDR", header);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray resolution;
        AppendBigEndian(resolution, quint32(image.dotsPerMeterX()));
        AppendBigEndian(resolution, quint32(image.dotsPerMeterY()));
        resolution.append('\x01'); // per metre
        ok = ok && WriteChunk(device, "pHYs", resolution);
    }
    // The bands' raw data in turn make one zlib stream: its header first, the checksum of
    // all the rows last.
    uLong adler = 1;
    for (size_t i = 0; i < done.size() && ok; ++i) {
        if (!done[i].ok)
            return QStringLiteral("the picture could not be compressed");
        QByteArray data;
        if (i == 0)
            data.append("\x78\x01", 2); // deflate, 32 KB window, fastest level
        data.append(done[i].deflated);
        adler = adler32_combine(adler, done[i].adler, z_off_t(done[i].length));
        if (i + 1 == done.size())
            AppendBigEndian(data, quint32(adler));
        ok = WriteChunk(device, "IDAT", data);
    }
    ok = ok && WriteChunk(device, "IEND", QByteArray());
    return ok ? QString() : device.errorString();
}

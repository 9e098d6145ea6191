// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An opaque picture written as an 8-bit RGB PNG, quickly: rows unfiltered, deflated at
// zlib's fastest level, in bands on the pool's threads at once. A board's picture is mostly
// background, which the fastest level packs nearly as small as the slow ones.
#include <QImage>
#include <QString>

class QIODevice;
class ThreadPool;

// The image's resolution goes with it. bands: how many parts of the rows are compressed
// apart, 0 for one per thread of the pool. Returns the reason when it could not be
// written, an empty text when it was.
QString WritePngFile(QIODevice& device, const QImage& image, ThreadPool& threads, int bands = 0);

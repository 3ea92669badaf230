/*
 * Fills a square with random pixels from a fixed seed and encodes it to PNG in memory, so one seed
 * gives one picture.
 */
#include "bench/BenchPicture.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

namespace BenchPicture {

QByteArray picture(int side, quint32 seed, bool translucent)
{
    QImage image(side, side, translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // An opaque picture gets its top byte forced to 0xff, as RGB32 requires. A translucent one
        // keeps a random alpha as well.
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | (translucent ? 0 : 0xff000000);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// At side 820 this is 672 400 pixels, about 2 MB at three bytes a pixel.
QByteArray twoMegabytePicture()
{
    return picture(820, 5);
}

} // namespace BenchPicture

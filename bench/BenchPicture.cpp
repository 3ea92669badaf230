#include "bench/BenchPicture.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

namespace BenchPicture {

QByteArray twoMegabytePicture()
{
    QImage image(820, 820, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xff000000;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace BenchPicture

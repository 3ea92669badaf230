#include "support/TestPictures.h"

#include <QBuffer>
#include <QImage>

namespace TestPictures {

QByteArray encoded(const char *format, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray animatedGif(int frames, bool loopForever)
{
    QByteArray gif("GIF89a");
    gif.append("\x01\x00\x01\x00\x80\x00\x00", 7); // 1 × 1 with a global table of two colours
    gif.append("\x00\x00\x00\xff\xff\xff", 6);
    if (loopForever)
        gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int frame = 0; frame < frames; ++frame) {
        gif.append("\x21\xf9\x04\x00\x05\x00\x00\x00", 8); // 5 hundredths of a second
        gif.append("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        // LZW data of one pixel of colour 0 or 1.
        gif.append(frame % 2 == 0 ? "\x02\x02\x44\x01\x00" : "\x02\x02\x4c\x01\x00", 5);
    }
    gif.append('\x3b');
    return gif;
}

} // namespace TestPictures

#include "appearance/Skin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace Skin {

namespace {

// A skin's suffix never names its format, so its content must; but asking the picture plugins in
// turn whether they can read it loads each of them with its libraries, a good part of start-up.
// The formats skins come in are told by their first bytes; only others go round the plugins.
QByteArray formatByContent(QIODevice &file)
{
    const QByteArray head = file.peek(8);
    if (head.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("jpeg");
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    return {};
}

} // namespace

QImage read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&file);
    if (const QByteArray format = formatByContent(file); !format.isEmpty()) {
        // Told a format, the reader still asks every plugin first unless it may not guess.
        reader.setAutoDetectImageFormat(false);
        reader.setFormat(format);
    } else {
        reader.setDecideFormatFromContent(true);
    }
    return reader.read();
}

QString denserPath(const QString &path)
{
    const QFileInfo file(path);
    QString name = file.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    name.insert(dot < 0 ? name.size() : dot, QStringLiteral("@2x"));
    return file.dir().filePath(name);
}

QImage readSharpest(const QString &path, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1) {
        QImage denser = read(denserPath(path));
        if (!denser.isNull()) {
            denser.setDevicePixelRatio(2);
            return denser;
        }
    }
    return read(path);
}

QImage compose(const QImage &picture, const QSize &windowSize, const QColor &fill)
{
    const qreal ratio = picture.devicePixelRatio();
    // An opaque picture of the window's size is already what the window shows: a copy would only
    // hold the same pixels twice, a book window's 2.5 MB.
    if (picture.size() == windowSize * ratio && picture.format() == QImage::Format_RGB32)
        return picture;
    QImage drawn(windowSize * ratio, QImage::Format_RGB32);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(fill);
    QPainter painter(&drawn);
    painter.drawImage(QPoint(0, 0), picture);
    return drawn;
}

} // namespace Skin

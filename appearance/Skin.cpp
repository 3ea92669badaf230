#include "appearance/Skin.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace Skin {

QImage read(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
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
    QImage drawn(windowSize * ratio, QImage::Format_RGB32);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(fill);
    QPainter painter(&drawn);
    painter.drawImage(QPoint(0, 0), picture);
    return drawn;
}

} // namespace Skin

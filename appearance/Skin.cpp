#include "appearance/Skin.h"

#include <QImageReader>
#include <QPainter>

namespace Skin {

QImage read(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QImage compose(const QImage &picture, const QSize &windowSize, const QColor &fill)
{
    QImage drawn(windowSize, QImage::Format_RGB32);
    drawn.fill(fill);
    QPainter painter(&drawn);
    painter.drawImage(QPoint(0, 0), picture);
    return drawn;
}

} // namespace Skin

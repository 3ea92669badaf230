/*
 * Checks which of JPEG and GIF no installed image plugin reads, matching each name against Qt's
 * list of supported formats.
 */
#include "app/ImageComponents.h"

#include <QImageReader>

using namespace Qt::Literals::StringLiterals;

namespace ImageComponents {

QStringList missing()
{
    const QList<QByteArray> available = QImageReader::supportedImageFormats();
    QStringList absent;
    for (const QString &format : { u"jpeg"_s, u"gif"_s }) {
        if (!available.contains(format.toLatin1()))
            absent += format;
    }
    return absent;
}

} // namespace ImageComponents

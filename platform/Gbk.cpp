/*
 * Converts text to and from GBK with Qt's string codecs, and shortens GBK bytes without splitting
 * a character.
 */
#include "platform/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Gbk {

QByteArray encode(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

QByteArray truncated(const QByteArray &bytes, qsizetype maxBytes)
{
    if (bytes.size() <= maxBytes)
        return bytes;
    qsizetype end = 0;
    // Walks from the start, character by character, because a GBK trail byte may fall in the lead
    // range and cannot be told apart in the middle of the bytes.
    while (end < maxBytes) {
        // A lead byte of 0x81..0xFE starts a two-byte character.
        const auto byte = static_cast<unsigned char>(bytes[end]);
        const qsizetype width = byte >= 0x81 && byte <= 0xFE ? 2 : 1;
        // For example, with maxBytes 2 and a lead byte at index 1, the walk stops at 1 rather than
        // keeping half a character.
        if (end + width > maxBytes)
            break;
        end += width;
    }
    return bytes.left(end);
}

} // namespace Gbk

/*
 * Wraps Qt's string converters for GBK and for decoders picked by Windows code page, and truncates
 * GBK bytes without splitting a two-byte character.
 */
#include "format/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <utility>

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

std::optional<QString> decodeWhole(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK");
    QString text = decoder.decode(bytes);
    // Checking hasError once the whole input is decoded rejects bytes that are not valid GBK
    // anywhere in them.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QByteArray truncated(const QByteArray &bytes, qsizetype maxBytes)
{
    if (bytes.size() <= maxBytes)
        return bytes;
    qsizetype end = 0;
    while (end < maxBytes) {
        // A lead byte of 0x81..0xFE starts a two-byte character.
        const auto byte = static_cast<unsigned char>(bytes[end]);
        // Only lead bytes are tested; stepping by the width skips the trail byte whatever its
        // value. With "a" then a two-byte character and maxBytes 2, end reaches 1 and the
        // character, which needs 3, is left out.
        const qsizetype width = byte >= 0x81 && byte <= 0xFE ? 2 : 1;
        if (end + width > maxBytes)
            break;
        end += width;
    }
    return bytes.left(end);
}

QStringDecoder decoderForCodePage(int codePage)
{
    static constexpr std::pair<int, const char *> names[] = {
        { 936, "GBK" },
        { 950, "Big5" },
        { 932, "Shift_JIS" },
        { 949, "windows-949" },
        { 874, "windows-874" },
        { 437, "IBM437" },
        { 850, "IBM850" },
        { 10000, "macintosh" },
        { 65001, "UTF-8" },
    };
    for (const auto &[number, name] : names) {
        if (number == codePage)
            return QStringDecoder(name);
    }
    // Code pages 1250 to 1258 map by name, so 1252 gives "windows-1252"; any other unlisted number
    // gives a decoder that is not valid.
    if (codePage >= 1250 && codePage <= 1258)
        return QStringDecoder(QByteArray("windows-" + QByteArray::number(codePage)).constData());
    return QStringDecoder();
}

} // namespace Gbk

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <optional>

// The one place that converts between the program's text and the GBK bytes of the settings file
// and of RTF code page 936, and that picks the decoder for RTF's other code pages.
namespace Gbk {

QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);
// Nothing when the bytes are not GBK text throughout.
std::optional<QString> decodeWhole(const QByteArray &bytes);

// The longest prefix of at most maxBytes bytes that does not split a double-byte character.
QByteArray truncated(const QByteArray &bytes, qsizetype maxBytes);

// A decoder for a Windows code page (936, 1252, 950, …); an invalid decoder for unknown ones.
QStringDecoder decoderForCodePage(int codePage);

} // namespace Gbk

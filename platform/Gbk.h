#pragma once

#include <QByteArray>
#include <QString>

// The one place that converts between the program's text and the GBK bytes of the settings file
// and of RTF code page 936.
namespace Gbk {

QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);

// The longest prefix of at most maxBytes bytes that does not split a double-byte character.
QByteArray truncated(const QByteArray &bytes, qsizetype maxBytes);

} // namespace Gbk
